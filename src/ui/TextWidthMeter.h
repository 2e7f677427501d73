#pragma once

#include <cstdint>

namespace fw {
class BitmapFont;
}

namespace velmar {

// Measures a line of text one character at a time, giving after each the
// same width a glyph layout of the whole text so far would give, without
// laying the text out again (which makes breaking a long word quadratic).
// Only for fonts without colour markup.
class TextWidthMeter {
 public:
  explicit TextWidthMeter(fw::BitmapFont& font) : font_(font) {}

  // Appends a code point; returns the width of everything appended.
  float add(uint32_t codePoint);
  float width() const { return width_; }
  void reset();

 private:
  fw::BitmapFont& font_;
  float pen_ = 0;
  float width_ = 0;
  uint32_t previous_ = 0;
  bool hasPrevious_ = false;
};

}  // namespace velmar
