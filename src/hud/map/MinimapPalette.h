#pragma once

#include <cstdint>

namespace velmar {

// The twelve colours of explored tiles, as 0xRRGGBBAA. Index 0 (black) is
// also the unexplored background and the colour of any unknown index.
class MinimapPalette {
 public:
  static constexpr int kSize = 12;
  static uint32_t colour(int index);
  static bool isPainted(int index) { return index >= 1 && index < kSize; }
};

}  // namespace velmar
