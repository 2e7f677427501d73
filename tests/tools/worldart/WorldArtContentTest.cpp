/*
 * Writes the generated art packs to a folder, reads them back through the client's own loaders and
 * checks that the two sides agree. SetUp writes first and loads afterwards, so each test starts
 * with filled loaders and a list of the ids that were written. The tests then compare ids, look up
 * what the local world sends to clients, check sprite sizes and write the content a second time to
 * compare bytes and version.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "LoaderFixture.h"
#include "LocalMap.h"
#include "LocalNpc.h"
#include "LocalOutfitShop.h"
#include "LocalPlayerKit.h"
#include "LocalTradePartner.h"
#include "WorldArtIds.h"
#include "WorldArtWriter.h"
#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/TileLoader.h"
#include "core/ClientUtils.h"
#include "framework/core/Log.h"

namespace velmar::test {
namespace {

using localworld::LocalMap;
using localworld::LocalOutfit;
using localworld::LocalOutfitShop;
using localworld::LocalPlayerKit;
using worldart::WorldArtWriter;

// Reduces a loader's map to its ids, so that it can be compared with the set the writer reports.
template <typename Map>
std::set<int> keys(const Map& map) {
  std::set<int> out;
  for (const auto& [id, value] : map) out.insert(id);
  return out;
}

// The content as a client has it after the download, read by every loader.
class WorldArtContentTest : public LoaderFixture {
 protected:
  static constexpr int kTile = worldart::kTile;

  // The packs must be on disk before the first load() call. Each test writes and loads anew.
  void SetUp() override {
    written_ = WorldArtWriter::write(data());
    tiles_.load();
    items_.load();
    icons_.load();
    lights_.load();
    effects_.load();
    mobs_.load();
    outfits_.load();
    auras_.load();
  }

  // The ids actually written, grouped by section name; these are the expected side of the
  // comparisons.
  WorldArtWriter::Written written_;
  TileLoader tiles_{assets_, base()};
  ItemLoader items_{assets_, base()};
  IconLoader icons_{assets_, base()};
  LightLoader lights_{assets_, base()};
  EffectLoader effects_{assets_, base()};
  MobLoader mobs_{assets_, base(), kTile};
  OutfitLoader outfits_{assets_, base(), kTile, kTile};
  AuraLoader auras_{base()};
};

// Everything the world lets a client see of a layered figure: the shop's
// offers, what the player starts in and the townsfolk's own.
std::vector<LocalOutfit> outfitsHandedOut() {
  // Begins with three whole outfits and then adds one for each part of each list. Such a part goes
  // into `body` whatever list it comes from, which is enough because the test below treats the
  // four fields alike.
  std::vector<LocalOutfit> out{LocalOutfitShop().outfit(), localworld::LocalNpc::kOutfit,
                               localworld::LocalTradePartner::kOutfit};
  for (int list = 0; list < worldart::outfit::kLists; ++list) {
    for (int i = 0; i < LocalOutfitShop::kPartsPerList; ++i) {
      LocalOutfit o = LocalOutfitShop().outfit();
      o.body = LocalOutfitShop::partSprite(list, i);
      out.push_back(o);
    }
  }
  return out;
}

TEST_F(WorldArtContentTest, EveryLoaderReadsEverySectionWithoutAnError) {
  // The loader may hold an aura that getAura() doesn't return, so the ids are filtered by what a
  // caller can really get.
  std::set<int> usableAuras;
  for (const auto& [id, aura] : auras_.auras()) {
    if (auras_.getAura(id) != nullptr) usableAuras.insert(id);
  }

  // Equal sets work in both directions: an id that was written but not loaded fails, and so does
  // one loaded without having been written.
  EXPECT_EQ(keys(tiles_.sprites()), written_.ids["statics"]);
  EXPECT_EQ(keys(items_.items()), written_.ids["items"]);
  EXPECT_EQ(keys(icons_.icons()), written_.ids["icons"]);
  EXPECT_EQ(keys(lights_.lightSources()), written_.ids["lightsources"]);
  EXPECT_EQ(keys(effects_.effects()), written_.ids["effects"]);
  EXPECT_EQ(keys(mobs_.sets()), written_.ids["creatures"]);
  EXPECT_EQ(keys(outfits_.outfits()), written_.ids["outfits"]);
  EXPECT_EQ(usableAuras, written_.ids["auras"]);
  // A loader can log a problem and carry on, so matching ids alone would not show it.
  for (const fw::LogRecord& record : log_.sink().records()) {
    EXPECT_NE(record.level, fw::LogLevel::Error) << record.tag << ": " << record.text << " " << record.failure;
  }
}

TEST_F(WorldArtContentTest, EveryIdTheLocalWorldHandsOutIsDefined) {
  for (int id : LocalMap::standard().spriteIds()) EXPECT_NE(tiles_.getTileSprite(id), nullptr) << "ground or object " << id;
  for (const auto& [id, tile] : tiles_.sprites()) {
    // An id of 0 or less isn't looked up, since such a tile names no light source.
    if (tile.getLightSourceId() > 0) {
      EXPECT_NE(lights_.getLightSource(tile.getLightSourceId()), nullptr) << id;
    }
  }
  const LocalPlayerKit kit;
  for (int slot = 0; slot < LocalPlayerKit::kSlotCount; ++slot) {
    EXPECT_NE(items_.getItem(kit.slot(slot).itemId), nullptr) << "slot " << slot;
  }
  for (int n = 0; n < worldart::item::kCount; ++n) EXPECT_NE(items_.getItem(LocalPlayerKit::itemId(n)), nullptr) << n;
  EXPECT_NE(icons_.getIcon(LocalPlayerKit::kSkillId), nullptr) << "the skill's picture";
  // The HUD's portrait by look type, the map markers and the game menu's rows.
  for (int icon : {ClientUtils::lookTypeIconId("", 1, worldart::outfit::kLayeredLook), 529, 530, 531, 593, 594, 596, 606,
                   616, 617, 618}) {
    EXPECT_NE(icons_.getIcon(icon), nullptr) << "icon " << icon;
  }

  const int sheep = worldart::id(worldart::creature::kSheep);
  ASSERT_TRUE(ClientUtils::isSingleSpriteLook(sheep)) << "the sheep is drawn as one sprite";
  // The set must exist before the loop below asks it for its animations.
  ASSERT_NE(mobs_.getAnimationSet(sheep), nullptr);
  for (int key = 1; key <= 13; ++key) EXPECT_TRUE(mobs_.getAnimationSet(sheep)->hasAnimation(key)) << key;

  // Every layered look the world sends: its parts stand and walk in all
  // four directions, and act.
  ASSERT_FALSE(ClientUtils::isSingleSpriteLook(worldart::outfit::kLayeredLook));
  // Each part is looked up on its own, so a failure names the part and the animation key that is
  // missing. Parts shared by several outfits are simply checked again.
  for (const LocalOutfit& o : outfitsHandedOut()) {
    for (int part : {o.hair, o.skin, o.body, o.misc}) {
      if (part == 0) continue;  // no such part
      const OutfitDefinition* definition = outfits_.getOutfit(part);
      ASSERT_NE(definition, nullptr) << "outfit " << part;
      for (int key = 1; key <= 13; ++key) EXPECT_TRUE(definition->hasAnimation(key)) << part << " key " << key;
    }
  }
}

// The world pass draws grounds, objects and ground items at their own size
// from the tile's corner: anything but the tile size would sit in a corner
// of its tile or spill into the next.
TEST_F(WorldArtContentTest, EverySpriteDrawnOnATileIsTheTileSize) {
  // Size and offset belong together: a region of the right size still leaves its tile if it is
  // drawn with an offset.
  auto expectTile = [](const fw::TextureRegion& region, int offsetX, int offsetY, const std::string& what) {
    EXPECT_EQ(region.getRegionWidth(), kTile) << what;
    EXPECT_EQ(region.getRegionHeight(), kTile) << what;
    EXPECT_EQ(offsetX, 0) << what;
    EXPECT_EQ(offsetY, 0) << what;
  };
  for (const auto& [id, tile] : tiles_.sprites()) {
    // Without a frame the loop below would have nothing to check and the tile would pass.
    ASSERT_GT(tile.frames().frameCount(), 0u) << id;
    for (const auto& f : tile.frames().frames()) expectTile(f.region, f.offsetX, f.offsetY, "tile " + std::to_string(id));
  }
  for (const auto& [id, item] : items_.items()) {
    for (const auto& f : item.frames().frames()) expectTile(f.region, f.offsetX, f.offsetY, "item " + std::to_string(id));
  }
  for (const auto& [id, set] : mobs_.sets()) {
    for (const auto& [key, animation] : set.animations()) {
      for (const auto& f : animation.frames()) {
        expectTile(f.region, static_cast<int>(f.offset.x), static_cast<int>(f.offset.y), "creature " + std::to_string(id));
      }
    }
  }
  for (const auto& [id, definition] : outfits_.outfits()) {
    // An outfit has one more level than a creature: each frame is made of layers, and a single
    // layer of the wrong size would already spill out of the tile.
    for (const auto& [key, animation] : definition.animations()) {
      for (size_t frame = 0; frame < animation.frameCount(); ++frame) {
        for (const auto& layer : animation.frame(frame)) {
          expectTile(layer.region, static_cast<int>(layer.offset.x), static_cast<int>(layer.offset.y),
                     "outfit " + std::to_string(id) + " animation " + std::to_string(key));
        }
      }
    }
  }
}

// The local world serves packs only when their version changed: the same
// content must give the same version, and a version the pack list can carry.
TEST_F(WorldArtContentTest, TheSameContentIsWrittenByteForByteWithItsVersion) {
  // Reads in binary mode so that no byte is changed on the way. A file that can't be opened gives
  // an empty string.
  auto bytes = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The second copy goes into a folder beside the first, so both exist at once and neither write
  // replaces the other's files.
  const std::filesystem::path again = data().parent_path() / "again";
  const WorldArtWriter::Written second = WorldArtWriter::write(again);
  EXPECT_EQ(second.version, written_.version);
  EXPECT_GT(written_.version, 0);
  // 65535 is the largest number that fits into an unsigned 16-bit field.
  EXPECT_LE(written_.version, 65535);
  for (const char* file : {"pack10/10.xml", "pack10/ground.png", "pack10/figures.png", "pack2/2.xml", "pack46/46.xml"}) {
    EXPECT_EQ(bytes(data() / file), bytes(again / file)) << file;
    // Two missing files would both read as empty and so compare as equal; this line rules that
    // out.
    EXPECT_FALSE(bytes(again / file).empty()) << file;
  }
  // The version file holds the decimal number and one line break, nothing else. It is read from
  // the second copy but compared with the first version, which ties the two together once more.
  EXPECT_EQ(bytes(again / WorldArtWriter::kVersionFile), std::to_string(written_.version) + "\n");
}

}  // namespace
}  // namespace velmar::test
