/*
 * Turns the shop's state, offers and picks into text; nothing is written here, so the caller
 * decides where the lines go. The methods that return several lines give one string per line
 * without line ends, the others a single line for one cell or pick. Packed colours go through
 * OutfitShopState::resolveColour before rgb prints them. No method keeps anything between calls or
 * changes the state it reads.
 */
#include "windows/OutfitShopDump.h"

#include <cstdint>
#include <cstdio>

#include "windows/OutfitShopState.h"

namespace velmar {

namespace {

const std::string kBanner(47, '=');

std::string triples(const std::vector<int>& list) {
  std::string out;
  // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty list from wrapping
  // round. An incomplete last triple is left out: 7 values print two entries.
  for (size_t i = 0; i + 2 < list.size(); i += 3) {
    out += "{serverId=" + std::to_string(list[i]) + " unk=" + std::to_string(list[i + 1]) +
           " visualId=0x" + OutfitShopDump::hex(list[i + 2]) + "} ";
  }
  return out;
}

}  // namespace

std::string OutfitShopDump::hex(int value) {
  char text[16];
  // A 32-bit value needs at most 8 digits and the terminator. The cast prints a negative value as
  // its bit pattern: -1 gives FFFFFFFF, 26 gives 1A.
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
  return text;
}

std::string OutfitShopDump::rgb(int colour) {
  char text[16];
  // The mask drops the top byte, so exactly six digits come out: 0xFF0000FF prints as 0000FF.
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour) & 0xFFFFFFu);
  return text;
}

std::vector<std::string> OutfitShopDump::opening(const std::string& title, const OutfitShopState& s) {
  std::vector<std::string> lines{kBanner, "SHOP OPENED: " + title};
  const auto& o = s.outfit();
  // Index 0 is the sub-outfit and index 1 the look type, printed here in the opposite order.
  lines.push_back("  lookType=" + std::to_string(o[1]) + "  subOutfit=" + std::to_string(o[0]));
  lines.push_back("  hair=0x" + hex(o[2]) + "  skin=0x" + hex(o[3]) + "  body=0x" + hex(o[4]) + "  misc=0x" + hex(o[5]));
  lines.push_back("  hairColor=0x" + hex(o[6]) + "  skinColor=0x" + hex(o[7]) + "  bodyColor1=0x" + hex(o[8]) +
                  "  bodyColor2=0x" + hex(o[9]) + "  miscColor=0x" + hex(o[10]));
  if (s.hasPartLists()) {
    static const char* const labels[] = {"slot0(hair)", "slot1(skin)", "slot2(body)", "slot3(misc)"};
    lines.push_back("  --- RAW outfitParts (before reorder) ---");
    for (size_t i = 0; i < s.partLists().size(); ++i) {
      lines.push_back("  outfitParts[" + std::to_string(i) + "]: " + triples(s.partLists()[i]));
    }
    lines.push_back("  --- REORDERED outfitParts ---");
    // The second bound keeps j inside the four labels when there are more lists.
    for (size_t j = 0; j < s.partLists().size() && j < 4; ++j) {
      lines.push_back("  reordered[" + std::to_string(j) + "] " + labels[j] + ": " + triples(s.partLists()[j]));
    }
  }
  if (s.hasColourLists()) {
    lines.push_back("  --- RAW colorParts (before reorder) ---");
    for (size_t i = 0; i < s.colourLists().size(); ++i) {
      const std::vector<int>& list = s.colourLists()[i];
      std::string line = "  colorParts[" + std::to_string(i) + "]: ";
      // Each pair shows the colour as packed and as resolved; an odd last value is skipped.
      for (size_t k = 0; k + 1 < list.size(); k += 2) {
        line += "{serverId=" + std::to_string(list[k]) + " packed=0x" + hex(list[k + 1]) + " rgb=#" +
                rgb(OutfitShopState::resolveColour(list[k + 1])) + "} ";
      }
      lines.push_back(line);
    }
  }
  lines.push_back(kBanner);
  return lines;
}

// A null list stands for a slot without offers. Only the chosen branch of the conditional is
// evaluated, so null is not dereferenced; 12 values count as 4 items.
std::vector<std::string> OutfitShopDump::partsTab(int slot, const std::vector<int>* offers) {
  return {"--- showOutfitPartsTab slot=" + std::to_string(slot) + " (" + OutfitShopState::partName(slot) + ") ---",
          offers != nullptr ? "  itemCount=" + std::to_string(offers->size() / 3) : "  (no items for this slot)"};
}

// Colour offers are pairs, so here 12 values count as 6 colours.
std::vector<std::string> OutfitShopDump::colourTab(int slot, bool returnToParts, const std::vector<int>* offers) {
  return {"--- showColorTab slot=" + std::to_string(slot) + " (" + OutfitShopState::colourName(slot) +
              ") returnToPartsAfter=" + (returnToParts ? "true" : "false") + " ---",
          offers != nullptr ? "  colorCount=" + std::to_string(offers->size() / 2) : "  (no colors for this slot)"};
}

std::string OutfitShopDump::partCell(size_t index, int serverId, int visualId) {
  return "  PART[" + std::to_string(index) + "] serverId=" + std::to_string(serverId) + " visualId=0x" + hex(visualId) +
         " (" + std::to_string(visualId) + ")";
}

std::string OutfitShopDump::colourCell(size_t index, int serverId, int packed) {
  return "  COLOR[" + std::to_string(index) + "] serverId=" + std::to_string(serverId) + " packed=0x" + hex(packed) +
         " resolved=#" + rgb(OutfitShopState::resolveColour(packed));
}

// The part after NOW is read from the state, so the pick must already be stored there for the line
// to show it.
std::string OutfitShopDump::pickedPart(int slot, int serverId, int visualId, const OutfitShopState& s) {
  return ">>> CLICKED PART slot=" + std::to_string(slot) + " (" + OutfitShopState::partName(slot) +
         ") serverId=" + std::to_string(serverId) + " visualId=0x" + hex(visualId) + " | NOW: hair=0x" +
         hex(s.part(0)) + " skin=0x" + hex(s.part(1)) + " body=0x" + hex(s.part(2)) + " misc=0x" + hex(s.part(3));
}

// Expects a resolved colour, unlike colourCell, which takes the packed one and resolves it itself.
std::string OutfitShopDump::pickedColour(int slot, int serverId, int colour, const OutfitShopState& s) {
  return ">>> CLICKED COLOR slot=" + std::to_string(slot) + " (" + OutfitShopState::colourName(slot) +
         ") serverId=" + std::to_string(serverId) + " rgb=#" + rgb(colour) + " | NOW: hairC=#" + rgb(s.colour(0)) +
         " skinC=#" + rgb(s.colour(1)) + " bodyC1=#" + rgb(s.colour(2)) + " bodyC2=#" + rgb(s.colour(3)) +
         " miscC=#" + rgb(s.colour(4));
}

// Lists what the outfit looks like and, separately, the server ids; an id of 0 means that no offer
// was matched or picked for that slot.
std::vector<std::string> OutfitShopDump::saving(const OutfitShopState& s) {
  return {kBanner,
          "SAVING OUTFIT:",
          "  parts:  hair=0x" + hex(s.part(0)) + "  skin=0x" + hex(s.part(1)) + "  body=0x" + hex(s.part(2)) +
              "  misc=0x" + hex(s.part(3)),
          "  colors: hairC=#" + rgb(s.colour(0)) + "  skinC=#" + rgb(s.colour(1)) + "  bodyC1=#" + rgb(s.colour(2)) +
              "  bodyC2=#" + rgb(s.colour(3)) + "  miscC=#" + rgb(s.colour(4)),
          "  serverIds: hairId=" + std::to_string(s.partId(0)) + " skinId=" + std::to_string(s.partId(1)) +
              " bodyId=" + std::to_string(s.partId(2)) + " miscId=" + std::to_string(s.partId(3)),
          "  colorServerIds: hairCId=" + std::to_string(s.colourId(0)) + " skinCId=" + std::to_string(s.colourId(1)) +
              " bodyC1Id=" + std::to_string(s.colourId(2)) + " bodyC2Id=" + std::to_string(s.colourId(3)) +
              " miscCId=" + std::to_string(s.colourId(4)),
          kBanner};
}

}  // namespace velmar
