#pragma once

namespace fw {

// Alignment bits as the toolkit stores them: a combination of one
// horizontal and one vertical bit, or center alone.
struct Align {
  static constexpr int center = 1;
  static constexpr int top = 2;
  static constexpr int bottom = 4;
  static constexpr int left = 8;
  static constexpr int right = 16;
  static constexpr int topLeft = top | left;
  static constexpr int topRight = top | right;
  static constexpr int bottomLeft = bottom | left;
  static constexpr int bottomRight = bottom | right;

  static constexpr bool isLeft(int align) { return (align & left) != 0; }
  static constexpr bool isRight(int align) { return (align & right) != 0; }
  static constexpr bool isTop(int align) { return (align & top) != 0; }
  static constexpr bool isBottom(int align) { return (align & bottom) != 0; }
  static constexpr bool isCenterHorizontal(int align) { return (align & (left | right)) == 0; }
  static constexpr bool isCenterVertical(int align) { return (align & (top | bottom)) == 0; }
};

}  // namespace fw
