#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

class ClientSettings;

// What one visit of the outfit shop edits: the outfit (sub-outfit, look
// type, hair, skin, body and misc part, then hair, skin, body 1, body 2 and
// misc colour), the offers it may choose from and the server ids chosen.
// Part offers are four lists of (server id, printed number, visual id)
// triples, colour offers five lists of (server id, packed colour) pairs.
// Render thread.
class OutfitShopState {
 public:
  static constexpr int kPartSlots = 4;
  static constexpr int kColourSlots = 5;
  static constexpr int kFirstPart = 2;
  static constexpr int kFirstColour = 6;

  OutfitShopState(const ClientSettings& settings, const std::array<int, 11>& outfit,
                  std::vector<std::vector<int>> partOffers, std::vector<std::vector<int>> colourOffers);

  // The colour of a packed offer: red, green, blue from its second, third
  // and fourth byte (from the lowest); else its low 24 bits; else white.
  static int resolveColour(int packed);
  static const char* partName(int slot);
  static const char* colourName(int slot);

  // The first offer matching the outfit's current value of each slot.
  void initialSelection();
  // A slot's offers, or null when there are none.
  const std::vector<int>* partOffers(int slot) const;
  const std::vector<int>* colourOffers(int slot) const;
  bool hasPartLists() const { return !partLists_.empty(); }
  bool hasColourLists() const { return !colourLists_.empty(); }
  const std::vector<std::vector<int>>& partLists() const { return partLists_; }
  const std::vector<std::vector<int>>& colourLists() const { return colourLists_; }

  void pickPart(int slot, int serverId, int visualId);
  void pickColour(int slot, int serverId, int colour);
  // The outfit with one part or colour replaced.
  std::array<int, 11> withPart(int slot, int visualId) const;
  std::array<int, 11> withColour(int slot, int colour) const;
  // Hair, skin, body, misc part ids, then the five colour ids (0: none).
  std::array<int, 9> savedIds() const;

  const ClientSettings& settings() const { return settings_; }
  const std::array<int, 11>& outfit() const { return outfit_; }
  int part(int slot) const { return outfit_[static_cast<size_t>(kFirstPart + slot)]; }
  int colour(int slot) const { return outfit_[static_cast<size_t>(kFirstColour + slot)]; }
  int partId(int slot) const { return partIds_[static_cast<size_t>(slot)]; }
  int colourId(int slot) const { return colourIds_[static_cast<size_t>(slot)]; }
  int currentSlot = 0;

 private:
  const ClientSettings& settings_;
  std::array<int, 11> outfit_;
  std::vector<std::vector<int>> partLists_;
  std::vector<std::vector<int>> colourLists_;
  std::array<int, kPartSlots> partIds_{};
  std::array<int, kColourSlots> colourIds_{};
};

}  // namespace velmar
