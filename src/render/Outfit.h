#pragma once

#include <array>

namespace velmar {

// A figure's look: the eleven outfit values in the order every caller
// passes them. The four parts are outfit definition ids (0 = none), the
// colours 0xRRGGBB.
struct Outfit {
  int subOutfit = 0;
  int lookType = 0;
  int hair = 0;
  int skin = 0;
  int body = 0;
  int misc = 0;
  int hairColor = 0;
  int skinColor = 0;
  int bodyColor1 = 0;
  int bodyColor2 = 0;
  int miscColor = 0;

  static Outfit fromValues(const std::array<int, 11>& v) {
    return Outfit{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
  }
  bool operator==(const Outfit&) const = default;
};

}  // namespace velmar
