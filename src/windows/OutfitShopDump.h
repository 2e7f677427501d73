#pragma once

#include <string>
#include <vector>

namespace velmar {

class OutfitShopState;

// The outfit shop's diagnostic lines (written to the standard output):
// what the server offered, each tab and cell made, each pick and the save.
class OutfitShopDump {
 public:
  OutfitShopDump() = delete;

  // Upper-case hexadecimal without leading zeros.
  static std::string hex(int value);
  // Six upper-case hexadecimal digits.
  static std::string rgb(int colour);

  static std::vector<std::string> opening(const std::string& title, const OutfitShopState& state);
  static std::vector<std::string> partsTab(int slot, const std::vector<int>* offers);
  static std::vector<std::string> colourTab(int slot, bool returnToParts, const std::vector<int>* offers);
  static std::string partCell(size_t index, int serverId, int visualId);
  static std::string colourCell(size_t index, int serverId, int packed);
  static std::string pickedPart(int slot, int serverId, int visualId, const OutfitShopState& state);
  static std::string pickedColour(int slot, int serverId, int colour, const OutfitShopState& state);
  static std::vector<std::string> saving(const OutfitShopState& state);
};

}  // namespace velmar
