#include "LocalOutfitShop.h"

#include "LocalMap.h"
#include "mapgen/ServerMessages.h"
#include "net/PacketReader.h"

namespace velmar::localworld {

namespace {

// Server ids of the shop's entries: list * 16 + index, so a choice names
// its list and entry without a table.
int serverId(int list, int index) { return list * 16 + index; }

constexpr int kPlayerLook = 128;

}  // namespace

int LocalOutfitShop::partSprite(int list, int index) {
  return LocalMap::kOutfitPack * 256 + list * kPartsPerList + index;
}

int LocalOutfitShop::colourValue(int list, int index) {
  static const int kColours[] = {0xE0C080, 0x603010, 0x2050A0, 0xA02020, 0x208040, 0xF0F0F0};
  return kColours[(list + index * 2) % 6];
}

bool LocalOutfitShop::onMessage(const std::vector<uint8_t>& payload, const std::function<bool(int, int)>& isShopAt,
                                const LocalReply& reply) {
  if (payload.empty()) return false;
  switch (payload[0]) {
    case 160: {
      if (payload.size() < 3 || !isShopAt(payload[1], payload[2])) return false;
      mapgen::MessageBytes m;
      m.u8(184).text("Tailor").u8(0).u16(kPlayerLook);
      for (int p : parts_) m.u16(p);
      for (int c : colours_) m.colour(c);
      for (int list = 0; list < 4; ++list) {
        m.u8(kPartsPerList);
        for (int i = 0; i < kPartsPerList; ++i) m.u16(serverId(list, i)).u8(i * 10).u16(partSprite(list, i));
      }
      for (int list = 0; list < 5; ++list) {
        m.u8(kColoursPerList);
        for (int i = 0; i < kColoursPerList; ++i) m.u16(serverId(list, i)).i32(colourValue(list, i));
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
        if (id / 16 == list && id % 16 < kPartsPerList) parts_[static_cast<size_t>(list)] = partSprite(list, id % 16);
      }
      for (int list = 0; list < 5; ++list) {
        int id = reader.readU16();
        if (id / 16 == list && id % 16 < kColoursPerList) {
          colours_[static_cast<size_t>(list)] = colourValue(list, id % 16);
        }
      }
      mapgen::MessageBytes m;
      m.u8(160).u8(0).u16(kPlayerLook);
      for (int p : parts_) m.u16(p);
      for (int c : colours_) m.colour(c);
      reply(m);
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
