/*
 * Round-trips generated packs: PackGenerator writes sheets and XML below data(), the real loaders
 * read them back, and the ids they hold are compared with the PackManifest that write() returned.
 * Options are filled in before a generator is built, and the packs must be on disk before load()
 * runs. Further tests look at clip shape, at byte-for-byte repeatability for one seed, and at how
 * much survives when some files are broken on purpose.
 */
#include <fstream>
#include <iterator>

#include "LoaderFixture.h"
#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/SubOutfitLoader.h"
#include "assets/TileLoader.h"

namespace velmar::test {
namespace {

using packgen::PackFault;
using packgen::PackGenerator;
using packgen::PackGenOptions;
using packgen::PackManifest;

// Copies the ids into an ordered set, so a comparison with the manifest doesn't depend on the map
// type a loader uses or on its iteration order.
template <typename Map>
std::set<int> keys(const Map& map) {
  std::set<int> out;
  for (const auto& [id, value] : map) out.insert(id);
  return out;
}

// Binary mode keeps line endings as they are on disk, so PNG and XML files compare byte for byte.
// A file that can't be opened gives an empty string.
std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GeneratedPacksTest : public LoaderFixture {
 protected:
  struct Loaded {
    std::set<int> statics, items, icons, lights, effects, creatures, outfits, subOutfits, auras;
  };
  // Runs the loaders one after another over the shared assets_. They are locals that end with this
  // call, so just the ids are handed back and no pointer into a loader escapes. The packs must be
  // written first.
  Loaded loadAll() {
    Loaded out;
    TileLoader tiles(assets_, base());
    tiles.load();
    out.statics = keys(tiles.sprites());
    ItemLoader items(assets_, base());
    items.load();
    out.items = keys(items.items());
    IconLoader icons(assets_, base());
    icons.load();
    out.icons = keys(icons.icons());
    LightLoader lights(assets_, base());
    lights.load();
    out.lights = keys(lights.lightSources());
    EffectLoader effects(assets_, base());
    effects.load();
    out.effects = keys(effects.effects());
    MobLoader mobs(assets_, base(), 64);
    mobs.load();
    out.creatures = keys(mobs.sets());
    OutfitLoader outfits(assets_, base(), 64, 64);
    outfits.load();
    out.outfits = keys(outfits.outfits());
    SubOutfitLoader subs(assets_, base());
    subs.load();
    out.subOutfits = keys(subs.subOutfits());
    AuraLoader auras(base());
    auras.load();
    // An id counts here when getAura() also finds it, so this set checks the lookup as well as the
    // map's keys.
    for (const auto& [id, aura] : auras.auras()) {
      if (auras.getAura(id) != nullptr) out.auras.insert(id);
    }
    return out;
  }
};

TEST_F(GeneratedPacksTest, EveryLoaderReadsWhatWasWritten) {
  PackGenOptions options;
  options.packs = {10, 11, 12};
  options.spritesPerSection = 5;
  PackManifest manifest = PackGenerator(options).write(data());
  Loaded loaded = loadAll();
  EXPECT_EQ(loaded.statics, manifest.ids["statics"]);
  EXPECT_EQ(loaded.items, manifest.ids["items"]);
  EXPECT_EQ(loaded.icons, manifest.ids["icons"]);
  EXPECT_EQ(loaded.lights, manifest.ids["lightsources"]);
  EXPECT_EQ(loaded.effects, manifest.ids["effects"]);
  EXPECT_EQ(loaded.creatures, manifest.ids["creatures"]);
  EXPECT_EQ(loaded.outfits, manifest.ids["outfits"]);
  EXPECT_EQ(loaded.subOutfits, manifest.ids["suboutfits"]);
  EXPECT_EQ(loaded.auras, manifest.ids["auras"]);
  // Three packs with five sprites per section give 15; 15 times 8 plus 3 is 123.
  EXPECT_EQ(manifest.spriteCount(), 3u * 5u * 8u + 3u);
  // A loader logs a file it can't parse instead of throwing out of load(), so the log has to be
  // searched for errors even when the id sets match.
  for (const auto& r : log_.sink().records()) {
    EXPECT_NE(r.level, fw::LogLevel::Error) << r.tag << ": " << r.text << " " << r.failure;
  }
}

TEST_F(GeneratedPacksTest, GeneratedClipsHaveTheirShape) {
  PackGenOptions options;
  options.packs = {10};
  options.framesPerSprite = 4;
  PackGenerator(options).write(data());
  MobLoader mobs(assets_, base(), 64);
  mobs.load();
  // Ids are pack * 256 + sprite index, so sprite 1 of pack 10 is 2561.
  const OutfitAnimationSet* set = mobs.getAnimationSet(10 * 256 + 1);
  ASSERT_NE(set, nullptr);
  // Asserting 2 to 9 here stops the test before animations 7 and 9 are dereferenced below.
  for (int anim = 2; anim <= 9; ++anim) ASSERT_TRUE(set->hasAnimation(anim)) << anim;
  EXPECT_EQ(set->animation(7)->frames().size(), 4u);
  EXPECT_TRUE(set->animation(9)->frames()[0].region.isFlipX()) << "left walks are mirrored right walks";
  OutfitLoader outfits(assets_, base(), 64, 64);
  outfits.load();
  const OutfitAnimation* walk = outfits.getOutfit(10 * 256 + 1)->getAnimation(3);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->frameCount(), 4u);
  // A vector, not a set, because the order of the layers is under test: mo 1 has to come before mo
  // 2.
  std::vector<int> moValues;
  for (const auto& layer : walk->getLayersAt(0)) moValues.push_back(layer.mo);
  EXPECT_EQ(moValues, (std::vector<int>{1, 2})) << "body under head";
}

TEST_F(GeneratedPacksTest, SameSeedSameBytesOtherSeedOtherSheets) {
  test::TempDir other("velmar-packgen");
  PackGenOptions options;
  // Faults are switched on so that the deliberately broken files are held to the same
  // repeatability as the good ones.
  options.faults = {PackFault::MalformedXml, PackFault::NonNumeric};
  PackManifest first = PackGenerator(options).write(data());
  PackManifest second = PackGenerator(options).write(other.path() / "VELMAR");
  // Both runs must list the same files in the same order; after that, walking the first list
  // covers both folders.
  ASSERT_EQ(first.files, second.files);
  for (const auto& file : first.files) {
    EXPECT_EQ(bytesOf(data() / file), bytesOf(other.path() / "VELMAR" / file)) << file;
  }
  // The earlier runs used the default seed. A new generator is built from the changed options, and
  // one sheet that differs is enough to show that the seed reaches the pixels.
  options.seed = 2;
  test::TempDir third("velmar-packgen");
  PackGenerator(options).write(third.path() / "VELMAR");
  EXPECT_NE(bytesOf(data() / "pack10/items.png"), bytesOf(third.path() / "VELMAR/pack10/items.png"));
}

TEST_F(GeneratedPacksTest, BrokenFilesFailAloneAndKeepWhatCameBefore) {
  PackGenOptions options;
  options.packs = {10, 11};
  options.faults = {PackFault::MalformedXml, PackFault::MissingAttribute, PackFault::NonNumeric,
                    PackFault::HugeRectangle, PackFault::UndecodableSheet, PackFault::MissingSheet,
                    PackFault::EscapingSheetPath, PackFault::ByteOrderMark};
  PackManifest manifest = PackGenerator(options).write(data());
  Loaded loaded = loadAll();
  EXPECT_EQ(loaded.items, manifest.ids["items"]);
  EXPECT_EQ(loaded.icons, manifest.ids["icons"]) << "the other sections are untouched";
  EXPECT_EQ(loaded.outfits, manifest.ids["outfits"]);
  // The manifest names an item that stands ahead of the fault in its file. It must still be there,
  // since a parse failure ends the file but doesn't undo what was already read.
  for (const auto& [fault, id] : manifest.itemBeforeFault) EXPECT_TRUE(loaded.items.count(id)) << static_cast<int>(fault);
  // The check works both ways: a broken file must be logged, while one that merely starts with a
  // byte order mark must parse without a log entry.
  for (const auto& [fault, file] : manifest.brokenFiles) {
    bool logged = log_.contains("ItemLoader", "Erro ao parsear " + (data() / file).string());
    EXPECT_EQ(logged, fault != PackFault::ByteOrderMark) << file;
  }
}

}  // namespace
}  // namespace velmar::test
