#pragma once

#include <array>

#include "net/menus/CreatureIconSpec.h"

namespace velmar {

// A figure's look: the eleven outfit values in the order every caller
// passes them (the menus' creature icons are the same record). The four
// parts are outfit definition ids (0 = none), the colours 0xRRGGBB.
using Outfit = CreatureIconSpec;

inline Outfit outfitFromValues(const std::array<int, 11>& v) {
  return Outfit{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
}

}  // namespace velmar
