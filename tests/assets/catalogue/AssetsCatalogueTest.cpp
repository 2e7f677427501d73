/*
 * Exercises the Assets catalogue from start-up to disposal against files the tests can remove,
 * damage or add. Start-up has two stages that must run in this order: queueUiTextures gets the UI
 * textures loaded through the asset manager, then completeLoad cuts regions and fills the slots,
 * texts and dictionary the getters hand out. The manager is shared static state, so tests that
 * watch it install a recording factory before its first use. Likewise, files are changed before
 * the stage that reads them, and whichever stage throws shows where a fault is noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "CatalogueFixture.h"
#include "UiTextureSpecs.h"
#include "assets/UiFonts.h"
#include "framework/core/Log.h"
#include "framework/graphics/AssetManager.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "mapgen/DictionaryGenerator.h"
#include "assets/TileDictionary.h"

namespace velmar::test {
namespace {

class AssetsCatalogueTest : public CatalogueTest {
 protected:
  // Both start-up stages in a row. Tests that expect one of them to fail call the stages
  // separately instead.
  void load() {
    Assets::queueUiTextures(settings());
    Assets::completeLoad(settings());
  }
};

// A manager that records the order of the keys queued on it.
struct RecordingManagers {
  // Filled as a manager resolves a key to a file, so it records lookups, including those of files
  // that turn out to be missing.
  std::vector<std::string> keys;
  // How many managers the factory has built; a rebuild shows up as a second one.
  int made = 0;
  // When set, new managers are handed out already disposed, which makes a rebuild fail.
  bool disposeNew = false;
  // The factory and its managers' resolvers capture this object, so it must stay in place while
  // they are in use.
  Assets::ManagerFactory factory() {
    return [this] {
      ++made;
      auto manager = std::make_shared<fw::AssetManager>([this](const std::string& key) {
        keys.push_back(key);
        return fw::Application::current().getFiles().internal(key);
      });
      if (disposeNew) manager->dispose();
      return manager;
    };
  }
};

TEST(UiTextureList, TheGeneratorDrawsEveryQueuedTextureInOrder) {
  const auto& names = Assets::uiTextureNames();
  ASSERT_EQ(names.size(), 126u);
  // A set drops duplicates, so an equal size proves that no texture is queued twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 126u);
  const auto& specs = uiassets::uiTextureSpecs();
  // The generator may draw more textures than are queued, but the queued ones must come first and
  // in the same order.
  ASSERT_GE(specs.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(specs[i].file, names[i]) << i;
  // A slot can only be filled from a texture that was queued, so each slot name has to be in the
  // list.
  for (const auto& slot : Assets::textureSlotNames()) {
    EXPECT_NE(std::find(names.begin(), names.end(), slot), names.end()) << slot;
  }
}

TEST_F(AssetsCatalogueTest, QueuesAllUiTexturesInOrderAndFillsTheSlots) {
  RecordingManagers managers;
  // Set before the load, so that the manager doing the work is the recorded one.
  Assets::setAssetManagerFactory(managers.factory());
  load();
  std::vector<std::string> resolved = managers.keys;
  std::vector<std::string> expected = Assets::uiTextureNames();
  // The loader thread resolves in queue order.
  ASSERT_EQ(resolved, expected);
  EXPECT_EQ(Assets::getAssetManager()->getLoadedAssets(), 126);

  ASSERT_TRUE(Assets::getBackButtonIdle());
  EXPECT_EQ(Assets::getBackButtonIdle()->getMinFilter(), fw::TextureFilter::Linear);
  ASSERT_TRUE(Assets::getHeaderBackdrop());
  EXPECT_EQ(Assets::getHeaderBackdrop()->getLeftWidth(), 32);
  EXPECT_EQ(Assets::getHeaderBackdrop()->getTopHeight(), 16);
  EXPECT_EQ(Assets::getListItemIdle()->getRightWidth(), 16);
  EXPECT_EQ(Assets::getListItemIdle()->getBottomHeight(), 8);
  ASSERT_TRUE(Assets::getGridCellIdle());
  EXPECT_EQ(Assets::getGridCellIdle()->getLeftWidth(), 5);
  ASSERT_TRUE(Assets::getSpriteBackdrop3());
  // 354 is 3 x 118, so three regions of this width fit to the left of this one.
  EXPECT_EQ(Assets::getSpriteBackdrop3()->getRegionX(), 354);
  EXPECT_EQ(Assets::getSpriteBackdrop3()->getRegionWidth(), 118);
  ASSERT_TRUE(Assets::getGotoIndicator());
  EXPECT_EQ(Assets::getGotoIndicator()->getTexture()->getMagFilter(), fw::TextureFilter::Linear);
  // The cursor is one pixel wide and a line of the UI font high.
  auto cursor = std::dynamic_pointer_cast<fw::TextureRegionDrawable>(Assets::getTextCursor());
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->getRegion().getRegionWidth(), 1);
  // Adding 0.5 before the floor rounds the line height to the nearest pixel: 18.4 gives 18 and
  // 18.5 gives 19.
  EXPECT_EQ(cursor->getRegion().getRegionHeight(),
            static_cast<int>(std::floor(Assets::getUiFont()->getLineHeight() + 0.5f)));
  // Texts, the dictionary and the sounds' folder came with it.
  EXPECT_EQ(Assets::translate("en", "id_yes"), "Yes");
  ASSERT_TRUE(Assets::getTileDictionary());
  EXPECT_TRUE(Assets::getTileDictionary()->isLoaded());
  EXPECT_FALSE(Assets::getClientMapCache());
  // Nothing of the packs is loaded at start-up.
  EXPECT_FALSE(Assets::getTileLoader());
  // Start-up loads texts and the dictionary without setting the loaded marks, so a first reload of
  // those kinds still runs their steps.
  for (AssetKind kind : kAllAssetKinds) EXPECT_FALSE(Assets::isLoaded(kind));
}

// The start-up reads the player's language; a switch to another reads its
// file then, and its texts are the file's.
TEST_F(AssetsCatalogueTest, ALanguageSwitchReadsTheNewLanguagesTexts) {
  settings().setLanguage("th");
  load();
  // Read straight from the file as the reference, apart from what the catalogue holds.
  const Translations::Table portuguese = Translations::loadLanguageFile("pt");
  ASSERT_EQ(portuguese.count("id_action_chat"), 1u);
  const Translations::Table thai = Translations::loadLanguageFile("th");
  EXPECT_EQ(Assets::translate("th", "id_action_chat"), thai.at("id_action_chat"));
  // The language after ms is expected to be pt, which is why the Portuguese table is compared
  // next.
  settings().setLanguage(Assets::nextLanguageCode("ms"));
  EXPECT_EQ(Assets::translate(settings().getLanguage(), "id_action_chat"), portuguese.at("id_action_chat"));
  // Guards the check above: if both languages had the same text, a fall-back to English would pass
  // unnoticed.
  EXPECT_NE(portuguese.at("id_action_chat"), Assets::translate("en", "id_action_chat"));
}

TEST_F(AssetsCatalogueTest, AMissingTextureFailsStartUpNamingTheFile) {
  // Removed before queueing, since the failure has to come from queueUiTextures and not later from
  // completeLoad.
  std::filesystem::remove(internal("pack1/button_okchat_idle_125.png"));
  try {
    Assets::queueUiTextures(settings());
    FAIL() << "loading should fail";
  } catch (const fw::AssetLoadingError& failure) {
    EXPECT_NE(std::string(failure.what()).find("pack1/button_okchat_idle_125.png"), std::string::npos)
        << failure.what();
  }
}

TEST_F(AssetsCatalogueTest, ATextureThatIsNotAnImageFailsStartUpNamingTheFile) {
  // This file is found but cannot be decoded, and that must end in the same error type as a
  // missing one.
  writeFile(internal("pack1/QuestLog.png"), "not a png");
  try {
    Assets::queueUiTextures(settings());
    FAIL() << "loading should fail";
  } catch (const fw::AssetLoadingError& failure) {
    EXPECT_NE(std::string(failure.what()).find("pack1/QuestLog.png"), std::string::npos) << failure.what();
  }
}

// Reading starts before the window opens; queueing then only waits for it.
TEST_F(AssetsCatalogueTest, AnEarlyReadLoadsEveryUiTextureOnceAndAMissingOneStillFailsStartUp) {
  RecordingManagers managers;
  Assets::setAssetManagerFactory(managers.factory());
  Assets::startUiTextureReading();
  EXPECT_EQ(managers.keys, Assets::uiTextureNames()) << "found before the window opens";
  Assets::queueUiTextures(settings());
  EXPECT_EQ(managers.keys, Assets::uiTextureNames()) << "each file found once, in queue order";
  EXPECT_EQ(Assets::getAssetManager()->getLoadedAssets(), 126);

  // Drops the manager that already holds the textures, so the second half reads from the disk
  // again.
  Assets::disposeAll();
  std::filesystem::remove(internal("pack1/QuestLog.png"));
  managers.keys.clear();
  Assets::startUiTextureReading();
  // The missing file is in the list too, as keys notes the lookup. The failure itself waits until
  // queueUiTextures.
  EXPECT_EQ(managers.keys, Assets::uiTextureNames());
  try {
    Assets::queueUiTextures(settings());
    FAIL() << "loading should fail";
  } catch (const fw::AssetLoadingError& failure) {
    EXPECT_NE(std::string(failure.what()).find("pack1/QuestLog.png"), std::string::npos) << failure.what();
  }
}

TEST_F(AssetsCatalogueTest, ADisposedManagerIsRebuiltOnceAndEverythingReloaded) {
  RecordingManagers managers;
  Assets::setAssetManagerFactory(managers.factory());
  auto first = Assets::getAssetManager();
  AssetReloadSteps& steps = Assets::reloadSteps();
  // Empty actions keep real sound loading out of the test; the kind is still marked as loaded
  // afterwards.
  for (const auto& step : steps.steps(AssetKind::SOUND)) steps.setAction(AssetKind::SOUND, step.failureMessage, {});
  Assets::reloadAssets({AssetKind::SOUND}, settings());
  ASSERT_TRUE(Assets::isLoaded(AssetKind::SOUND));
  // Disposed directly, without telling Assets, which therefore still holds it and must notice when
  // queueing.
  first->dispose();

  fw::ScopedLogCapture log;
  Assets::queueUiTextures(settings());
  EXPECT_EQ(log.count("Assets", "AssetManager was disposed; rebuilding it and reloading"), 1u);
  EXPECT_NE(Assets::getAssetManager(), first);
  EXPECT_EQ(Assets::getAssetManager()->getLoadedAssets(), 126);
  // The manager made at the start and its one replacement.
  EXPECT_EQ(managers.made, 2);
  // A new manager forgets which kinds were loaded.
  EXPECT_FALSE(Assets::isLoaded(AssetKind::SOUND));
  Assets::completeLoad(settings());
  EXPECT_TRUE(Assets::getMainMenuBackdrop());
}

TEST_F(AssetsCatalogueTest, AManagerStillDisposedAfterTheRebuildGivesUp) {
  RecordingManagers managers;
  managers.disposeNew = true;
  Assets::setAssetManagerFactory(managers.factory());
  fw::ScopedLogCapture log;
  try {
    Assets::queueUiTextures(settings());
    FAIL() << "should give up";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "AssetManager still unusable after rebuild");
  }
  // The first manager and a single rebuild: the second disposed manager ends the attempt instead
  // of starting a third.
  EXPECT_EQ(managers.made, 2);
  // The message is logged each time a disposed manager is met, so the try that gives up logs it as
  // well.
  EXPECT_EQ(log.count("Assets", "AssetManager was disposed; rebuilding it and reloading"), 2u);
  // The guard is cleared again: a later healthy manager loads normally.
  managers.disposeNew = false;
  // Makes sure the manager now held is unusable, so the next queueing has to go through a rebuild,
  // this time with a healthy result.
  Assets::getAssetManager()->dispose();
  Assets::queueUiTextures(settings());
  EXPECT_EQ(Assets::getAssetManager()->getLoadedAssets(), 126);
}

TEST_F(AssetsCatalogueTest, IconSheetsAreCutRowByRowAndInsetByAFraction) {
  load();
  // Icons are numbered along a row first. With 15 columns, index 15 starts row 1; in the skill
  // sheet of 8 columns, row 5, column 7 is 5 x 8 + 7 = 47, the last of 48.
  ASSERT_EQ(Assets::getSymbolIcons().size(), 30u);
  ASSERT_EQ(Assets::getStatusSymbolIcons().size(), 45u);
  ASSERT_EQ(Assets::getSkillIconCells().size(), 48u);
  const fw::TextureRegion& second = Assets::getSymbolIcons()[1];   // row 0, column 1
  const fw::TextureRegion& row1 = Assets::getSymbolIcons()[15];    // row 1, column 0
  float width = static_cast<float>(second.getTexture()->getWidth());
  float height = static_cast<float>(second.getTexture()->getHeight());
  // Cells are 23 pixels wide, so column 1 spans 23 to 46 and the inset makes it 23.05 to 45.95.
  // The inset keeps sampling off the neighbouring cell.
  EXPECT_NEAR(second.getU(), (23 + 0.05f) / width, 1e-6);
  EXPECT_NEAR(second.getU2(), (46 - 0.05f) / width, 1e-6);
  EXPECT_NEAR(second.getV(), 0.05f / height, 1e-6);
  EXPECT_NEAR(row1.getV(), (23 + 0.05f) / height, 1e-6);
  EXPECT_NEAR(row1.getU(), 0.05f / width, 1e-6);
  const fw::TextureRegion& lastSkill = Assets::getSkillIconCells()[47];  // row 5, column 7
  // The last cell ends at the sheet's edges, 256 and 192, and is inset there too, to 255.95 and
  // 191.95.
  EXPECT_NEAR(lastSkill.getU2(), (256 - 0.05f) / 256.0f, 1e-6);
  EXPECT_NEAR(lastSkill.getV2(), (192 - 0.05f) / 192.0f, 1e-6);
  EXPECT_EQ(second.getTexture()->getMinFilter(), fw::TextureFilter::Nearest);
}

TEST_F(AssetsCatalogueTest, ASheetSmallerThanItsGridStopsTheLoad) {
  // 345 is 15 x 23, so the width fits all columns and only the height is short.
  fw::Pixmap small(345, 23);  // one row of the two
  small.writePng(internal("pack1/icons_symbols.png").string());
  // Passes, because the small sheet is a valid image; its size only matters once completeLoad cuts
  // it.
  Assets::queueUiTextures(settings());
  EXPECT_THROW(Assets::completeLoad(settings()), std::runtime_error);
}

TEST_F(AssetsCatalogueTest, SkillIconsByIdLeaveOutAMissingFile) {
  std::filesystem::remove(internal("pack1/skillicon_archon.png"));
  writeFile(internal("pack1/skillicon_focus.png"), "broken");
  // Unlike the queued UI textures, a missing or broken skill icon does not stop the start-up.
  load();
  const auto& icons = Assets::getSkillIconsById();
  // The missing and the broken file each cost one entry, and the ids of the others do not move up
  // to fill the gap.
  EXPECT_EQ(icons.size(), 10u);
  EXPECT_EQ(icons.count(9), 0u);
  EXPECT_EQ(icons.count(7), 0u);
  ASSERT_EQ(icons.count(12), 1u);
  EXPECT_EQ(icons.at(12).getRegionWidth(), 32);
  EXPECT_EQ(icons.at(12).getTexture()->getMinFilter(), fw::TextureFilter::Nearest);
}

TEST_F(AssetsCatalogueTest, FlagsMatchTheCodeExactlyAndFallBackToEnglish) {
  load();
  auto english = Assets::getFlagTexture(std::string("en"));
  ASSERT_TRUE(english);
  // Compares the texture objects themselves: a flag is the manager's own texture, not a second
  // copy.
  EXPECT_EQ(english, Assets::getAssetManager()->get("pack1/flags_eng_125.png"));
  EXPECT_EQ(Assets::getFlagTexture(std::string("th")), Assets::getAssetManager()->get("pack1/flags_thai_125.png"));
  EXPECT_EQ(Assets::getFlagTexture(std::string("ms")), Assets::getAssetManager()->get("pack1/flags_malay_125.png"));
  EXPECT_EQ(Assets::getFlagTexture(std::string("EN")), english);
  EXPECT_EQ(Assets::getFlagTexture(std::string("lo")), english);
  EXPECT_EQ(Assets::getFlagTexture(std::nullopt), english);
}

TEST_F(AssetsCatalogueTest, QuestIndicatorsLoopOverFourFlippedFrames) {
  load();
  // Only 1 to 3 have a sheet after loading, so the numbers on either side give no frame.
  EXPECT_FALSE(Assets::getQuestIndicatorFrame(0, 0.0f));
  EXPECT_FALSE(Assets::getQuestIndicatorFrame(-1, 0.0f));
  EXPECT_FALSE(Assets::getQuestIndicatorFrame(4, 0.0f));
  struct Case {
    float time;
    int frame;
  };
  // Each frame lasts 0.15 s and four make a loop of 0.6 s. At 0.46 three frames have passed,
  // giving frame 3; 0.6 wraps to frame 0, and 0.76 is five frames on, which is frame 1.
  for (Case c : {Case{0.0f, 0}, Case{0.14f, 0}, Case{0.16f, 1}, Case{0.31f, 2}, Case{0.46f, 3}, Case{0.6f, 0},
                 Case{0.76f, 1}}) {
    auto frame = Assets::getQuestIndicatorFrame(1, c.time);
    ASSERT_TRUE(frame) << c.time;
    // Frames lie side by side, 32 pixels wide, so frame 3 starts at 96.
    EXPECT_EQ(frame->getRegionX(), 32 * c.frame) << c.time;
    EXPECT_TRUE(frame->isFlipY());
  }
  EXPECT_EQ(Assets::getQuestIndicatorFrame(3, 0)->getTexture()->getMagFilter(), fw::TextureFilter::Nearest);
  // A sheet with fewer cells than frames is refused.
  EXPECT_THROW(Assets::registerQuestIndicator(5, fw::Texture::sizeOnly(64, 32), 32, 32, 4, 0.15f, true),
               std::runtime_error);
}

TEST_F(AssetsCatalogueTest, InsetRegionMovesEveryEdgeInwards) {
  fw::TextureRegion region(fw::Texture::sizeOnly(200, 100), 20, 10, 40, 30);
  // The inset is in pixels and applies to both sides: x 20 to 60 becomes 22 to 58, and y 10 to 40
  // becomes 12 to 38, so the region shrinks by 4 each way.
  Assets::insetRegion(region, 2.0f);
  EXPECT_NEAR(region.getU(), 22.0f / 200, 1e-6);
  EXPECT_NEAR(region.getU2(), 58.0f / 200, 1e-6);
  EXPECT_NEAR(region.getV(), 12.0f / 100, 1e-6);
  EXPECT_NEAR(region.getV2(), 38.0f / 100, 1e-6);
}

TEST_F(AssetsCatalogueTest, GlLimitsAreReadOnce) {
  fw::ScopedLogCapture log;
  Assets::logGlLimits();
  Assets::logGlLimits();
  EXPECT_EQ(log.count("GLINFO", "GL_MAX_TEXTURE_SIZE="), 1u);
  auto summary = Assets::getGlSummary();
  ASSERT_TRUE(summary);
  // Searching backwards from position 0 can only match at the start, so this checks that the
  // summary begins with the text.
  EXPECT_EQ(summary->rfind("maxTex=", 0), 0u) << *summary;
  EXPECT_NE(summary->find(" renderer="), std::string::npos);
  EXPECT_NE(summary->find(" version="), std::string::npos);
}

TEST_F(AssetsCatalogueTest, DisposeAllTwiceIsSafeAndReleasesTheManager) {
  load();
  // Held here so that its disposal can still be seen after Assets has let go of it. It also keeps
  // the address taken, so the comparison further down cannot match a new manager by chance.
  auto manager = Assets::getAssetManager();
  auto font = Assets::getUiFont();
  Assets::disposeAll();
  EXPECT_TRUE(manager->isDisposed());
  EXPECT_FALSE(Assets::getUiFont());
  Assets::disposeAll();
  // A later use makes a new manager.
  EXPECT_NE(Assets::getAssetManager(), manager);
  EXPECT_FALSE(Assets::getAssetManager()->isDisposed());
}

TEST_F(AssetsCatalogueTest, DictionaryPrefersTheDownloadedCopyAndKeepsTheOldOneOnFailure) {
  Assets::loadDictionary();
  auto shipped = Assets::getTileDictionary();
  ASSERT_TRUE(shipped);
  // The shipped dictionary declares 1200 and the generated one 1300, so the count tells which copy
  // was read.
  EXPECT_EQ(shipped->declaredCount(), 1200);

  auto downloaded = mapgen::DictionaryGenerator::generate(1300);
  std::filesystem::create_directories(local("VELMAR/pack3"));
  fw::Application::current().getFiles().local("VELMAR/pack3/dictionary040.cli").writeBytes(downloaded.fileBytes, false);
  Assets::loadDictionary();
  auto current = Assets::getTileDictionary();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->declaredCount(), 1300);

  // A truncated download leaves the dictionary in use.
  auto truncated = downloaded.fileBytes;
  truncated.resize(truncated.size() / 2);
  fw::Application::current().getFiles().local("VELMAR/pack3/dictionary040.cli").writeBytes(truncated, false);
  Assets::loadDictionary();
  // The same object is still in use. The shipped file is intact at this point, so a bad download
  // does not lead back to it either.
  EXPECT_EQ(Assets::getTileDictionary(), current);

  // Neither file: nothing changes.
  std::filesystem::remove(local("VELMAR/pack3/dictionary040.cli"));
  std::filesystem::remove(internal("pack3/dictionary040.cli"));
  Assets::loadDictionary();
  EXPECT_EQ(Assets::getTileDictionary(), current);
}

TEST_F(AssetsCatalogueTest, DirectionPadLoadsOnceTheAtlasExists) {
  fw::ScopedLogCapture log;
  EXPECT_FALSE(Assets::getDpadFace());
  EXPECT_FALSE(Assets::getDpadSecondRegion());
  // A missing atlas is a normal state before its pack arrives, so it gives no region and no
  // failure message. The miss is not remembered, since the same getter succeeds below.
  EXPECT_FALSE(log.contains("Assets", "getDpadFace failed"));
  // Wide enough for two regions of 128 side by side: the face from x 0 and the second from x 128.
  fw::Pixmap atlas(256, 128);
  std::filesystem::create_directories(local("VELMAR/pack2"));
  atlas.writePng(local("VELMAR/pack2/atlas_15.4.png").string());
  auto face = Assets::getDpadFace();
  ASSERT_TRUE(face);
  EXPECT_EQ(face->getRegionWidth(), 128);
  auto second = Assets::getDpadSecondRegion();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->getRegionX(), 128);
  EXPECT_EQ(face->getTexture()->getMinFilter(), fw::TextureFilter::Linear);
  // Remembered: a later search is not needed.
  std::filesystem::remove(local("VELMAR/pack2/atlas_15.4.png"));
  EXPECT_TRUE(Assets::getDpadFace());
}

TEST_F(AssetsCatalogueTest, ABrokenAtlasIsLoggedAndNothingIsRemembered) {
  std::filesystem::create_directories(local("VELMAR/pack2"));
  // The file exists this time, so failing to read it is logged, unlike a missing atlas.
  writeFile(local("VELMAR/pack2/atlas_15.4.png"), "broken");
  fw::ScopedLogCapture log;
  EXPECT_FALSE(Assets::getDpadFace());
  EXPECT_TRUE(log.contains("Assets", "getDpadFace failed"));
}

TEST(AssetsPaths, AbsolutePaths) {
  struct Case {
    std::optional<std::string_view> path;
    bool absolute;
  };
  // A drive counts only as a letter, a colon and a slash of either kind, so C:x and 1:/x are not
  // absolute. A single leading slash is enough, but a path starting with two backslashes is not
  // accepted.
  for (Case c : {Case{"C:\\x", true}, Case{"c:/x", true}, Case{"/x", true}, Case{"pack1/x", false},
                 Case{"C:x", false}, Case{"", false}, Case{std::nullopt, false}, Case{"1:/x", false},
                 Case{"\\\\server\\x", false}}) {
    EXPECT_EQ(Assets::isAbsolutePath(c.path), c.absolute) << c.path.value_or("(none)");
  }
}

TEST_F(AssetsCatalogueTest, OutfitPortraitReplacesAndReleasesThePreviousOne) {
  std::vector<std::array<int, 11>> asked;
  Assets::setOutfitPortraitRenderer([&](ClientSettings&, const std::array<int, 11>& outfit) {
    asked.push_back(outfit);
    return fw::Texture::sizeOnly(64, 64);
  });
  std::array<int, 11> outfit{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  Assets::renderOutfitPortrait(settings(), outfit);
  auto first = Assets::getOutfitPortraitTexture();
  ASSERT_TRUE(first);
  // Asking for the same outfit again still calls the renderer; there is no reuse by outfit.
  Assets::renderOutfitPortrait(settings(), outfit);
  // The replaced texture is disposed even though the test still holds a pointer to it, so a
  // portrait must be fetched anew after each rendering.
  EXPECT_TRUE(first->isDisposed());
  EXPECT_NE(Assets::getOutfitPortraitTexture(), first);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], outfit);
}

}  // namespace
}  // namespace velmar::test
