#include <functional>

#include "LoaderFixture.h"
#include "LoaderSnapshot.h"
#include "assets/PackAssetResolver.h"
#include "assets/PackDefinitionSet.h"
#include "assets/PackFileResolver.h"

namespace velmar::test {
namespace {

using packgen::PackFault;
using packgen::PackGenOptions;

// The loaders reading one shared set of parsed definition files must end
// up exactly where each loader reading the files on its own does: same
// records, same regions, same log lines, broken files included.
class SharedDefinitionsTest : public LoaderFixture {
 protected:
  struct Outcome {
    std::string records;
    std::string logs;
  };

  // Every loader, in reload order, each loaded through `load`; a fresh asset
  // manager and resolver index, so sheet loading logs the same each time.
  Outcome loadAll(const std::function<void(std::function<void(PackDefinitionSet*)>)>& each) {
    PackFileResolver::clearIndexes();
    log_.sink().clear();
    fw::AssetManager assets([](const std::string& key) { return PackAssetResolver().resolve(key); });
    LoaderSnapshot snapshot;
    IconLoader icons(assets, base());
    EffectLoader effects(assets, base());
    LightLoader lights(assets, base());
    AuraLoader auras(base());
    TileLoader tiles(assets, base());
    ItemLoader items(assets, base());
    MobLoader mobs(assets, base(), 64);
    SubOutfitLoader subs(assets, base());
    OutfitLoader outfits(assets, base(), 64, 64);
    auto run = [&](auto& loader) {
      each([&](PackDefinitionSet* set) { set ? loader.load(*set) : loader.load(); });
      snapshot.add(loader);
    };
    run(icons);
    run(effects);
    run(lights);
    run(auras);
    run(tiles);
    run(items);
    run(mobs);
    run(subs);
    run(outfits);
    Outcome out{snapshot.text(), {}};
    for (const auto& r : log_.sink().records()) {
      out.logs += std::to_string(static_cast<int>(r.level)) + " " + r.tag + ": " + r.text + " / " + r.failure + "\n";
    }
    return out;
  }
  Outcome loadAlone() {
    return loadAll([](const std::function<void(PackDefinitionSet*)>& load) { load(nullptr); });
  }
  Outcome loadShared(PackDefinitionSet& set) {
    return loadAll([&](const std::function<void(PackDefinitionSet*)>& load) { load(&set); });
  }
};

TEST_F(SharedDefinitionsTest, SharedParsesGiveWhatSeparateParsesGave) {
  struct Case {
    const char* name;
    std::vector<int> packs;
    int sprites;
    std::set<PackFault> faults;
  };
  const std::vector<Case> cases = {
      {"one pack", {10}, 3, {}},
      // Folders out of number order: effects and sub-outfits read them sorted.
      {"several packs listed unsorted", {40, 12, 10, 11}, 6, {}},
      {"every broken file",
       {10, 11},
       4,
       {PackFault::MalformedXml, PackFault::MissingAttribute, PackFault::NonNumeric, PackFault::HugeRectangle,
        PackFault::UndecodableSheet, PackFault::MissingSheet, PackFault::EscapingSheetPath, PackFault::ByteOrderMark}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(data());
    PackGenOptions options;
    options.packs = c.packs;
    options.spritesPerSection = c.sprites;
    options.faults = c.faults;
    packgen::PackGenerator(options).write(data());

    Outcome alone = loadAlone();
    ASSERT_FALSE(alone.records.empty());
    PackDefinitionSet set(base());
    Outcome shared = loadShared(set);
    EXPECT_EQ(shared.records, alone.records);
    EXPECT_EQ(shared.logs, alone.logs);
    // The aura file is one of the listed files: nothing was parsed twice.
    EXPECT_EQ(set.parsedCount(), set.files().size());
    // A second pass over the same documents: no loader changed them.
    EXPECT_EQ(loadShared(set).records, alone.records);
  }
}

// Sheet lookups are shared within one load only: the next load looks
// again, so a sheet that appeared or went away since is seen.
TEST_F(SharedDefinitionsTest, EachLoadLooksItsSheetsUpAnew) {
  PackGenOptions options;
  options.packs = {10};
  options.spritesPerSection = 2;
  options.faults = {PackFault::MissingSheet};
  packgen::PackGenerator(options).write(data());
  PackDefinitionSet first(base());
  Outcome before = loadShared(first);
  EXPECT_NE(before.logs.find("nowhere.png"), std::string::npos);

  packgen::PackGenerator::writeSheet(data() / "pack10" / "nowhere.png", 2, 1, 16, 1);
  std::filesystem::remove(data() / "pack10" / "icons.png");
  PackDefinitionSet second(base());
  Outcome after = loadShared(second);
  Outcome alone = loadAlone();
  EXPECT_EQ(after.records, alone.records);
  EXPECT_EQ(after.logs, alone.logs);
  EXPECT_EQ(after.logs.find("nowhere.png"), std::string::npos) << after.logs;
  EXPECT_NE(after.logs.find("icons.png"), std::string::npos) << after.logs;
  EXPECT_EQ(after.records.find("icon "), std::string::npos) << "no icon sheet, no icons";
  EXPECT_NE(before.records.find("icon "), std::string::npos);
}

// A file named two ways (as listed, through "." or a doubled slash) is one
// document, read once; a broken one fails alike under every name.
TEST_F(SharedDefinitionsTest, OneFileUnderTwoSpellingsIsOneDocument) {
  write("pack10/10.xml", "<pack><tiles/></pack>");
  write("pack10/11.xml", "<pack><tiles>");
  PackDefinitionSet set(base());
  auto handle = [&](const std::string& path) { return fw::FileHandle(base() + path, fw::FileType::Absolute, {}); };
  const PackDocument& listed = set.document(handle("/pack10/10.xml"));
  for (const char* other : {"/pack10/./10.xml", "//pack10/10.xml", "/pack11/../pack10/10.xml", "/pack10/10.xml"}) {
    EXPECT_EQ(&set.document(handle(other)), &listed) << other;
  }
  std::string failure;
  for (const char* broken : {"/pack10/11.xml", "/./pack10/11.xml", "/pack10/11.xml"}) {
    try {
      set.document(handle(broken));
      ADD_FAILURE() << broken << " parsed";
    } catch (const std::exception& e) {
      if (failure.empty()) failure = e.what();
      EXPECT_EQ(e.what(), failure) << broken;
    }
  }
  EXPECT_EQ(set.parsedCount(), 2u);
}

}  // namespace
}  // namespace velmar::test
