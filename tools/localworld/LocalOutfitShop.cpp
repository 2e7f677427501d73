#include "LocalOutfitShop.h"

#include "mapgen/ServerMessages.h"
#include "net/wire/PacketReader.h"

namespace velmar::localworld {

namespace {

// Server ids of the shop's entries: list * 16 + index, so a choice names
// its list and entry without a table.
int serverId(int list, int index) { return list * 16 + index; }

}  // namespace

int LocalOutfitShop::partSprite(int list, int index) {
  return worldart::id(worldart::outfit::shopPart(list, index));
}

int LocalOutfitShop::colourValue(int list, int index) {
  static const int kColours[5][kColoursPerList] = {
      {0x5A3A1E, 0xE0C068, 0x2A2A2E},  // hair: brown, fair, black
      {0xF2C6A0, 0xC98E62, 0x8A5A3C},  // skin
      {0x3A64B4, 0x3C8C4A, 0xA8343A},  // body: blue, green, red
      {0x6E4A2C, 0x8C8C96, 0xD0A040},  // belt and boots: leather, iron, gold
      {0x808080, 0x604080, 0x206060},
  };
  return kColours[list][index];
}

int32_t LocalOutfitShop::packedColour(int rgb) {
  const uint32_t r = (static_cast<uint32_t>(rgb) >> 16) & 0xFF, g = (static_cast<uint32_t>(rgb) >> 8) & 0xFF,
                 b = static_cast<uint32_t>(rgb) & 0xFF;
  return static_cast<int32_t>((b << 24) | (g << 16) | (r << 8) | 0xFFu);
}

LocalOutfit LocalOutfitShop::initial() {
  return LocalOutfit{partSprite(0, 0),  partSprite(1, 0),  partSprite(2, 0),  partSprite(3, 0), colourValue(0, 0),
                     colourValue(1, 0), colourValue(2, 0), colourValue(3, 0), colourValue(4, 0)};
}

int& LocalOutfitShop::part(int list) {
  switch (list) {
    case 0: return outfit_.hair;
    case 1: return outfit_.skin;
    case 2: return outfit_.body;
    default: return outfit_.misc;
  }
}

int& LocalOutfitShop::colour(int list) {
  switch (list) {
    case 0: return outfit_.hairColour;
    case 1: return outfit_.skinColour;
    case 2: return outfit_.bodyColour1;
    case 3: return outfit_.bodyColour2;
    default: return outfit_.miscColour;
  }
}

void LocalOutfitShop::sendPlayerOutfit(const LocalReply& reply) const {
  mapgen::MessageBytes m;
  m.u8(160).u8(0);
  outfit_.writeLook(m);
  reply(m);
}

bool LocalOutfitShop::onMessage(const std::vector<uint8_t>& payload, const std::function<bool(int, int)>& isShopAt,
                                const LocalReply& reply) {
  if (payload.empty()) return false;
  switch (payload[0]) {
    case 160: {
      if (payload.size() < 3 || !isShopAt(payload[1], payload[2])) return false;
      // The shop's own message names the parts and colours in the
      // listeners' order.
      mapgen::MessageBytes m;
      m.u8(184).text("Tailor").u8(0).u16(worldart::outfit::kLayeredLook);
      for (int list = 0; list < 4; ++list) m.u16(part(list));
      for (int list = 0; list < 5; ++list) m.colour(colour(list));
      for (int list = 0; list < 4; ++list) {
        m.u8(kPartsPerList);
        for (int i = 0; i < kPartsPerList; ++i) m.u16(serverId(list, i)).u8(i * 10).u16(partSprite(list, i));
      }
      for (int list = 0; list < 5; ++list) {
        m.u8(kColoursPerList);
        for (int i = 0; i < kColoursPerList; ++i) m.u16(serverId(list, i)).i32(packedColour(colourValue(list, i)));
      }
      reply(m);
      return true;
    }
    case 170: {
      // Four part entries then five colour entries, by server id; an id the
      // shop does not offer leaves that part as it is.
      PacketReader reader(payload, 1);
      for (int list = 0; list < 4; ++list) {
        int id = reader.readU16();
        if (id / 16 == list && id % 16 < kPartsPerList) part(list) = partSprite(list, id % 16);
      }
      for (int list = 0; list < 5; ++list) {
        int id = reader.readU16();
        if (id / 16 == list && id % 16 < kColoursPerList) colour(list) = colourValue(list, id % 16);
      }
      sendPlayerOutfit(reply);
      return true;
    }
    case 161:
      reply(mapgen::MessageBytes().u8(176));
      return true;
    default:
      return false;
  }
}

}  // namespace velmar::localworld
