/*
 * Keeps the outfit being edited beside the server ids of the offers chosen for it.
 * initialSelection finds the ids for the outfit as it arrived, the pick methods then change value
 * and id together, and savedIds gathers the ids for saving. withPart and withColour work on
 * copies, for previews. Slots count from 0 and are shifted by kFirstPart or kFirstColour to reach
 * the outfit array.
 */
#include "windows/OutfitShopState.h"

namespace velmar {

OutfitShopState::OutfitShopState(const ClientSettings& settings, const std::array<int, 11>& outfit,
                                 std::vector<std::vector<int>> partOffers, std::vector<std::vector<int>> colourOffers)
    : settings_(settings),
      outfit_(outfit),
      partLists_(std::move(partOffers)),
      colourLists_(std::move(colourOffers)) {}

int OutfitShopState::resolveColour(int packed) {
  const uint32_t bits = static_cast<uint32_t>(packed);
  // 0x11223344 gives red 0x33, green 0x22 and blue 0x11, so 0x332211. When those three bytes are
  // zero only the lowest can be left: 0xFF gives 0x0000FF, and 0 gives white.
  const uint32_t rgb = ((bits >> 8) & 0xFF) << 16 | ((bits >> 16) & 0xFF) << 8 | ((bits >> 24) & 0xFF);
  if (rgb != 0) return static_cast<int>(rgb);
  const uint32_t low = bits & 0xFFFFFF;
  return low != 0 ? static_cast<int>(low) : 0xFFFFFF;
}

const char* OutfitShopState::partName(int slot) {
  static const char* const names[] = {"hair", "skin", "body", "misc"};
  return slot >= 0 && slot < kPartSlots ? names[slot] : "?";
}

const char* OutfitShopState::colourName(int slot) {
  static const char* const names[] = {"hair", "skin", "body1", "body2", "misc"};
  return slot >= 0 && slot < kColourSlots ? names[slot] : "?";
}

const std::vector<int>* OutfitShopState::partOffers(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= partLists_.size()) return nullptr;
  const std::vector<int>& list = partLists_[static_cast<size_t>(slot)];
  // A list too short for one whole triple counts as no offers, so a caller can read the first one
  // unchecked.
  return list.size() >= 3 ? &list : nullptr;
}

const std::vector<int>* OutfitShopState::colourOffers(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= colourLists_.size()) return nullptr;
  const std::vector<int>& list = colourLists_[static_cast<size_t>(slot)];
  return list.size() >= 2 ? &list : nullptr;
}

void OutfitShopState::initialSelection() {
  for (int s = 0; s < kPartSlots; ++s) {
    const std::vector<int>* offers = partOffers(s);
    if (offers == nullptr) continue;
    for (size_t i = 0; i + 2 < offers->size(); i += 3) {
      // The first of several matches wins; without a match the id keeps its value, 0 in a new
      // state.
      if ((*offers)[i + 2] == part(s)) {
        partIds_[static_cast<size_t>(s)] = (*offers)[i];
        break;
      }
    }
  }
  for (int c = 0; c < kColourSlots; ++c) {
    const std::vector<int>* offers = colourOffers(c);
    if (offers == nullptr) continue;
    for (size_t i = 0; i + 1 < offers->size(); i += 2) {
      // The offer is resolved before comparing, while the outfit's colour is taken as it stands.
      if (resolveColour((*offers)[i + 1]) == colour(c)) {
        colourIds_[static_cast<size_t>(c)] = (*offers)[i];
        break;
      }
    }
  }
}

void OutfitShopState::pickPart(int slot, int serverId, int visualId) {
  if (slot < 0 || slot >= kPartSlots) return;
  // Value and id change together, so the ids saved belong to the outfit shown.
  outfit_[static_cast<size_t>(kFirstPart + slot)] = visualId;
  partIds_[static_cast<size_t>(slot)] = serverId;
}

void OutfitShopState::pickColour(int slot, int serverId, int colour) {
  if (slot < 0 || slot >= kColourSlots) return;
  // The colour is stored as given, so the caller resolves it first.
  outfit_[static_cast<size_t>(kFirstColour + slot)] = colour;
  colourIds_[static_cast<size_t>(slot)] = serverId;
}

std::array<int, 11> OutfitShopState::withPart(int slot, int visualId) const {
  std::array<int, 11> changed = outfit_;
  if (slot >= 0 && slot < kPartSlots) changed[static_cast<size_t>(kFirstPart + slot)] = visualId;
  return changed;
}

std::array<int, 11> OutfitShopState::withColour(int slot, int colour) const {
  std::array<int, 11> changed = outfit_;
  if (slot >= 0 && slot < kColourSlots) changed[static_cast<size_t>(kFirstColour + slot)] = colour;
  return changed;
}

std::array<int, 9> OutfitShopState::savedIds() const {
  return {partIds_[0], partIds_[1], partIds_[2], partIds_[3], colourIds_[0],
          colourIds_[1], colourIds_[2], colourIds_[3], colourIds_[4]};
}

}  // namespace velmar
