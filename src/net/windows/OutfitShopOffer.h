#pragma once

#include <array>
#include <string>
#include <vector>

namespace velmar {

// What message 184 opens the outfit shop with: the current outfit in wire
// order (sub-outfit, look type, hair, skin, body, misc, hair colour, skin
// colour, body colour 1, body colour 2, misc colour), then four part lists
// of (server id, value, visual id) triples and five colour lists of
// (server id, packed colour) pairs.
struct OutfitShopOffer {
  std::string title;
  std::array<int, 11> outfit{};
  std::vector<std::vector<int>> partLists;
  std::vector<std::vector<int>> colourLists;
};

}  // namespace velmar
