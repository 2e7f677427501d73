/*
 * Drives asset reloading with each step's real action swapped for a recorder, then checks which
 * steps ran, in what order, and which kinds count as loaded afterwards. A reload passes every step
 * a context; the recorder notes the step's message and base folder, and throws for the one message
 * a test has picked. Loaded marks decide whether a kind runs again, so the order of reload, mark
 * and clear calls within a test matters. The later tests clear the downloaded data folder on disk,
 * and the last one runs the unreplaced steps.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "framework/core/Log.h"
#include "assets/AssetReloadTask.h"
#include "assets/TileDictionary.h"

namespace velmar::test {
namespace {

// A step's failure message is also the key setAction finds it by, so these texts must match the
// table exactly. The order counts too, as whole lists are compared.
const std::vector<std::string> kGraphicsMessages = {
    "IconLoader falhou", "EffectLoader falhou", "LightLoader falhou",     "AuraLoader failed",
    "SpellFx failed",    "TileLoader falhou",   "ItemLoader falhou",      "MobLoader falhou",
    "SubOutfitLoader falhou", "OutfitLoader falhou"};

// Replaces every action with one that records its message, so a reload can
// be followed step by step.
class AssetReloadTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    for (AssetKind kind : kAllAssetKinds) {
      for (const auto& step : Assets::reloadSteps().steps(kind)) {
        // Copied, because the recorder runs long after this loop's step variable has gone.
        std::string message = step.failureMessage;
        Assets::reloadSteps().setAction(kind, message, [this, message](const ReloadContext& context) {
          ran.push_back(message);
          base = context.baseFolder;
          // The step is recorded before it throws, so a failing step still shows up in ran.
          if (message == failing) throw std::runtime_error("broken pack definition");
        });
      }
    }
  }
  // Messages in the order the steps ran, across kinds; a test clears it between reloads to see
  // only the later ones.
  std::vector<std::string> ran;
  std::string base;
  // Message of the step that should throw. It is read when the step runs, so it has to be set
  // before the reload.
  std::string failing;
};

// Uses a table of its own rather than the shared one, so it sees the standard steps whatever
// recorders other tests install.
TEST(AssetReloadStepsTable, GraphicsHasTenActionsInOrder) {
  AssetReloadSteps steps;
  std::vector<std::string> messages;
  for (const auto& step : steps.steps(AssetKind::GRAPHICS)) messages.push_back(step.failureMessage);
  EXPECT_EQ(messages, kGraphicsMessages);
  EXPECT_TRUE(steps.steps(AssetKind::UI).empty());
  EXPECT_EQ(steps.steps(AssetKind::DICTIONARY).at(0).failureMessage, "loadDictionary falhou");
  EXPECT_EQ(steps.steps(AssetKind::LANGUAGE).at(0).failureMessage, "loadLanguage falhou");
  EXPECT_EQ(steps.steps(AssetKind::SOUND).at(0).failureMessage, "Audio reload falhou");
  EXPECT_EQ(steps.steps(AssetKind::MAP).at(0).failureMessage, "loadClientMap falhou");
  // UI has no steps, so there is nothing to replace and setAction reports false.
  EXPECT_FALSE(steps.setAction(AssetKind::UI, "anything", {}));
}

TEST_F(AssetReloadTest, AKindListedTwiceRunsOnceAndStaysLoaded) {
  Assets::reloadAssets({AssetKind::GRAPHICS, AssetKind::GRAPHICS}, settings());
  // Ten messages, not twenty: the second mention of the kind finds it already handled.
  EXPECT_EQ(ran, kGraphicsMessages);
  EXPECT_TRUE(Assets::isLoaded(AssetKind::GRAPHICS));
  ran.clear();
  Assets::reloadAssets({AssetKind::GRAPHICS}, settings());
  EXPECT_TRUE(ran.empty());
  // Marked again, all ten actions run again.
  Assets::markForReload({AssetKind::GRAPHICS});
  Assets::reloadAssets({AssetKind::GRAPHICS}, settings());
  EXPECT_EQ(ran, kGraphicsMessages);
  // The loaders get the absolute local data folder, which now exists.
  EXPECT_TRUE(std::filesystem::is_directory(base));
  // Every recorder overwrites base, so this is the folder given to the last step that ran.
  EXPECT_EQ(std::filesystem::path(base), std::filesystem::absolute(local("VELMAR")));
}

TEST_F(AssetReloadTest, UiOnlyMarksItselfLoaded) {
  // A kind without steps runs nothing but still gets its loaded mark, and leaves the marks of
  // other kinds alone.
  Assets::reloadAssets({AssetKind::UI}, settings());
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(Assets::isLoaded(AssetKind::UI));
  EXPECT_FALSE(Assets::isLoaded(AssetKind::GRAPHICS));
}

TEST_F(AssetReloadTest, AFailingLoaderIsLoggedAndTheRestStillRuns) {
  failing = "TileLoader falhou";
  fw::ScopedLogCapture log;
  Assets::reloadAssets({AssetKind::GRAPHICS, AssetKind::DICTIONARY}, settings());
  // Ten graphics steps plus one dictionary step make 11. The throwing step is the sixth, so the
  // four after it and the next kind must have run as well.
  EXPECT_EQ(ran.size(), kGraphicsMessages.size() + 1);
  EXPECT_EQ(ran.back(), "loadDictionary falhou");
  auto records = log.sink().records();
  auto failure = std::find_if(records.begin(), records.end(),
                              [](const fw::LogRecord& r) { return r.tag == "Assets.reload"; });
  ASSERT_NE(failure, records.end());
  EXPECT_NE(failure->text.find("TileLoader falhou"), std::string::npos);
  // The log record keeps the step's message in its text and the exception's own message in a
  // separate field.
  EXPECT_NE(failure->failure.find("broken pack definition"), std::string::npos);
  EXPECT_EQ(log.count("Assets.reload", ""), 1u);
  EXPECT_TRUE(Assets::isLoaded(AssetKind::GRAPHICS));  // loaded even though a step failed
}

TEST_F(AssetReloadTest, ThePackTransferTaskReloadsWhatWasNotLoaded) {
  // First transfer after start-up: everything runs although nothing came.
  Assets::runReloadTask(AssetReloadTask(false, AssetReloadTask::packKinds()), settings());
  std::vector<std::string> first = ran;
  // The ten graphics steps plus three from the other pack kinds, 13 in all.
  EXPECT_EQ(first.size(), kGraphicsMessages.size() + 3);
  // A later transfer without downloads rebuilds nothing...
  ran.clear();
  // The same task again without downloads: the kinds now carry their loaded marks, so no step is
  // due.
  Assets::runReloadTask(AssetReloadTask(false, AssetReloadTask::packKinds()), settings());
  EXPECT_TRUE(ran.empty());
  // ...and one with downloads rebuilds every kind again.
  Assets::runReloadTask(AssetReloadTask(true, AssetReloadTask::packKinds()), settings());
  EXPECT_EQ(ran, first);
}

TEST_F(AssetReloadTest, ClearDownloadedDataKeepsMapsSoundsAndLegacySettings) {
  for (const char* folder : {"VELMAR/map", "VELMAR/pack5", "VELMAR/pack3/sub", "VELMAR/pack10"}) {
    std::filesystem::create_directories(local(folder));
  }
  writeFile(local("VELMAR/map/minimap_1.bin"), "m");
  writeFile(local("VELMAR/pack5/soundfx.xml"), "<x/>");
  writeFile(local("VELMAR/settings.xml"), "<settings/>");
  writeFile(local("VELMAR/packs.properties"), "pack3=2");
  writeFile(local("VELMAR/pack3/sub/dictionary040.cli"), "d");
  writeFile(local("VELMAR/Map"), "not the kept folder: names match exactly");
  // Loaded first, so that the check at the end sees the clear take the mark away.
  Assets::reloadAssets({AssetKind::MAP}, settings());
  ASSERT_TRUE(Assets::isLoaded(AssetKind::MAP));

  Assets::clearDownloadedData();
  EXPECT_TRUE(std::filesystem::exists(local("VELMAR/map/minimap_1.bin")));
  EXPECT_TRUE(std::filesystem::exists(local("VELMAR/pack5/soundfx.xml")));
  EXPECT_TRUE(std::filesystem::exists(local("VELMAR/settings.xml")));
  EXPECT_FALSE(std::filesystem::exists(local("VELMAR/packs.properties")));
  // The folder goes with its nested content, while pack5 above stays although its name has the
  // same form.
  EXPECT_FALSE(std::filesystem::exists(local("VELMAR/pack3")));
  EXPECT_FALSE(std::filesystem::exists(local("VELMAR/pack10")));
  EXPECT_FALSE(std::filesystem::exists(local("VELMAR/Map")));
  EXPECT_FALSE(Assets::isLoaded(AssetKind::MAP));
}

TEST_F(AssetReloadTest, ClearDownloadedDataDoesNotFollowLinksOutOfTheDataFolder) {
  TempDir outside;
  writeFile(outside / "precious.txt", "keep me");
  std::filesystem::create_directories(local("VELMAR"));
  std::filesystem::create_directory_symlink(outside.path(), local("VELMAR/pack7"));
  // The link itself is removed as an entry of the data folder; its target must not be entered, or
  // the file outside would be deleted.
  Assets::clearDownloadedData();
  EXPECT_FALSE(std::filesystem::exists(local("VELMAR/pack7")));
  EXPECT_TRUE(std::filesystem::exists(outside / "precious.txt"));
}

TEST_F(AssetReloadTest, ClearDownloadedDataWithoutADataFolderChangesNothing) {
  Assets::reloadAssets({AssetKind::UI}, settings());
  // Removed after the reload, so the clear finds no folder. It then stops before dropping the
  // loaded marks, unlike a clear that had a folder to work on.
  std::filesystem::remove_all(local("VELMAR"));
  Assets::clearDownloadedData();
  EXPECT_TRUE(Assets::isLoaded(AssetKind::UI));
  // Now the path exists but is not a folder, and the outcome has to be the same.
  writeFile(local("VELMAR"), "a file, not a folder");
  Assets::clearDownloadedData();
  EXPECT_TRUE(Assets::isLoaded(AssetKind::UI));
}

// The standard steps, not the recorded ones: the language step rebuilds the
// tables and the dictionary step reads the shipped dictionary.
TEST_F(CatalogueTest, StandardStepsReloadTextsAndDictionary) {
  Assets::reloadAssets({AssetKind::LANGUAGE, AssetKind::DICTIONARY, AssetKind::MAP, AssetKind::GRAPHICS}, settings());
  EXPECT_EQ(Assets::translate("pt", "id_yes"), "Sim");
  ASSERT_TRUE(Assets::getTileDictionary());
  EXPECT_TRUE(Assets::getTileDictionary()->isLoaded());
}

}  // namespace
}  // namespace velmar::test
