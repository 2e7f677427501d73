/*
 * Checks the client settings: initial values, limits, view size and zoom, the choice of a device
 * identifier, and saving from two threads. A save shows in the stored document, so tests remove
 * the document or put a marker in its place, act, and look at it again. The device identifier
 * tests also set an override that belongs to the class and not to one settings object, so it has
 * to be in place before the identifier is asked for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <set>
#include <thread>

#include "SettingsFixture.h"
#include "framework/core/Log.h"
#include "framework/core/XmlReader.h"

namespace velmar::test {
namespace {

class ClientSettingsTest : public SettingsFixture {};

TEST_F(ClientSettingsTest, InitialValues) {
  auto s = newSettings();
  EXPECT_EQ(s->getLanguage(), "en");
  EXPECT_EQ(s->getProxyRegion(), "AUTO");
  EXPECT_EQ(s->getMobileZoomPercent(), 150);
  EXPECT_EQ(s->getWindowWidth(), 1468);
  EXPECT_EQ(s->getWindowHeight(), 918);
  EXPECT_FLOAT_EQ(s->getMasterVolume(), 0.35f);
  EXPECT_EQ(s->getTileSize(), 64);
  EXPECT_TRUE(s->isCircleBarsEnabled());
  EXPECT_TRUE(s->isQuestIndicatorEnabled());
  EXPECT_EQ(s->getDefaultWorldNumber(), 200);
  EXPECT_EQ(s->getGameHost(), "localhost");
  EXPECT_EQ(s->getGamePort(), 9191);
  // The starting view of 29 x 21 is also what the table of view sizes below expects for a desktop
  // window of 1468 x 918 with tile size 64 and margin 3.
  EXPECT_EQ(s->getViewWidthTiles(), 29);
  EXPECT_EQ(s->getViewHeightTiles(), 21);
  EXPECT_FLOAT_EQ(s->getZoomFactor(), 1.4f);
  EXPECT_EQ(s->getLoginHost(), "127.0.0.1");
  EXPECT_EQ(s->getLoginPort(), 9090);
  EXPECT_EQ(s->getLoginTlsPort(), 9443);
  EXPECT_EQ(s->getGameTlsPort(), 9444);
  EXPECT_FALSE(s->isTlsEnabled());
  EXPECT_EQ(s->getClientName(), "velmar_client");
  EXPECT_EQ(s->getClientRevision(), 22);
  EXPECT_EQ(s->getProtocolVersion(), 17);
  EXPECT_EQ(s->getDictionaryVersion(), 40);
  EXPECT_EQ(s->getCreateRequestPairCount(), 14);
  EXPECT_EQ(std::string(ClientSettings::kDeviceIdPlaceholder).size(), 15u);
}

// Which setters write the document at once and which only change memory.
TEST_F(ClientSettingsTest, SavingAndNonSavingSetters) {
  auto s = newSettings();
  // One settings object goes through the rows in order, so values set by earlier rows remain.
  // Clearing the characters thus follows a row that added one.
  struct Row {
    const char* name;
    std::function<void(ClientSettings&)> set;
    bool saves;
  } rows[] = {
      {"lastMessageOfTheDayNumber", [](ClientSettings& c) { c.setLastMessageOfTheDayNumber(4); }, true},
      {"language", [](ClientSettings& c) { c.setLanguage("pt"); }, true},
      {"landscapeMode", [](ClientSettings& c) { c.setLandscapeMode(true); }, true},
      {"mobileZoomPercent", [](ClientSettings& c) { c.setMobileZoomPercent(120); }, true},
      {"hpMpShowPercent", [](ClientSettings& c) { c.setHpMpShownAsPercent(true); }, true},
      {"showFps", [](ClientSettings& c) { c.setShowFps(true); }, true},
      {"proxyRegion", [](ClientSettings& c) { c.setProxyRegion("EU"); }, true},
      {"window width", [](ClientSettings& c) { c.setWindowWidth(1000); }, true},
      {"window height", [](ClientSettings& c) { c.setWindowHeight(700); }, true},
      {"add character", [](ClientSettings& c) { c.addSavedCharacter(SavedCharacter("1.6", "A", "", 1, 1, "0", "", "", "")); }, true},
      {"clear characters", [](ClientSettings& c) { c.clearSavedCharacters(); }, true},
      {"device id", [](ClientSettings& c) { c.setDeviceId("pc-1"); }, true},
      {"circleBarsEnabled", [](ClientSettings& c) { c.setCircleBarsEnabled(false); }, false},
      {"questIndicatorEnabled", [](ClientSettings& c) { c.setQuestIndicatorEnabled(false); }, false},
      {"showCreatureLevels", [](ClientSettings& c) { c.setShowCreatureLevels(true); }, false},
      {"landscapeHudMirrored", [](ClientSettings& c) { c.setLandscapeHudMirrored(true); }, false},
      {"joystickOutsideHud", [](ClientSettings& c) { c.setJoystickOutsideHud(true); }, false},
      {"sound", [](ClientSettings& c) { c.setMasterVolume(0.5f); }, false},
      {"soundSfx", [](ClientSettings& c) { c.setSfxVolume(0.5f); }, false},
      {"soundMusic", [](ClientSettings& c) { c.setMusicVolume(0.5f); }, false},
      {"res", [](ClientSettings& c) { c.setTileSize(32); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With the document removed, its presence after the setter means that this very setter wrote
    // it.
    prefs().remove(ConfigManager::kSettingsKey);
    row.set(*s);
    EXPECT_EQ(storedDocument().has_value(), row.saves);
  }
}

TEST_F(ClientSettingsTest, Clamps) {
  auto s = newSettings();
  s->setMobileZoomPercent(250);
  EXPECT_EQ(s->getMobileZoomPercent(), 200);
  // The document holds 200 and not the 250 asked for, so the limit is applied before the save.
  EXPECT_NE(storedDocument()->find("<mobileZoomPercent>200</mobileZoomPercent>"), std::string::npos);
  s->setMobileZoomPercent(50);
  EXPECT_EQ(s->getMobileZoomPercent(), 100);
  // Volumes are held between 0 and 1: 1.7 becomes 1 and -0.2 becomes 0.
  s->setSfxVolume(1.7f);
  EXPECT_FLOAT_EQ(s->getSfxVolume(), 1.0f);
  s->setSfxVolume(-0.2f);
  EXPECT_FLOAT_EQ(s->getSfxVolume(), 0.0f);
  s->setMusicVolume(3);
  EXPECT_FLOAT_EQ(s->getMusicVolume(), 1.0f);
  s->setMasterVolume(-1);
  EXPECT_FLOAT_EQ(s->getMasterVolume(), 0.0f);
  // No region at all is stored as "DIRECT", which differs from the initial "AUTO".
  s->setProxyRegion(std::nullopt);
  EXPECT_EQ(s->getProxyRegion(), "DIRECT");
}

TEST_F(ClientSettingsTest, LanguageAppliesTheFontBeforeSaving) {
  auto s = newSettings();
  // Empty means that the hook did not run; otherwise it tells whether a document existed at that
  // moment. A plain bool could not tell a hook that was not called from one called before the
  // save.
  std::optional<bool> savedWhenFontApplied;
  s->setLanguageFontHook([&](const std::string& code) {
    EXPECT_EQ(code, "es");
    savedWhenFontApplied = storedDocument().has_value();
  });
  s->setLanguage("es");
  ASSERT_TRUE(savedWhenFontApplied.has_value());
  EXPECT_FALSE(*savedWhenFontApplied);
  EXPECT_NE(storedDocument()->find("<language>es</language>"), std::string::npos);
}

// One row of the table: the application type, the screen in pixels, tile size and margin, whether
// the view is locked, and the expected columns and rows.
struct ViewCase {
  fw::ApplicationType type;
  int width, height, tile, margin;
  bool locked;
  int columns, rows;
};

class ViewSizeTest : public SettingsFixture, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewSizeTest, ComputeViewSize) {
  const ViewCase& c = GetParam();
  // Phones and desktops follow different rules, so the type is set before the settings are created
  // and asked.
  app_->setType(c.type);
  auto s = newSettings();
  s->setTileSize(c.tile);
  s->setViewSizeLocked(c.locked);
  s->computeViewSize(c.width, c.height, c.margin);
  EXPECT_EQ(s->getViewWidthTiles(), c.columns);
  EXPECT_EQ(s->getViewHeightTiles(), c.rows);
}

using fw::ApplicationType;
// Desktop sizes are the tiles that cover the screen, rounded up, plus the margin on both sides,
// made odd. For 1468 x 918 that is 23 + 6 = 29 and 15 + 6 = 21. At 3840 the sum is 66, yet 55 is
// expected, so the columns have an upper limit. The two unlocked portrait rows give 17 x 39
// although their screens differ, and locked rows keep the initial 29 x 21.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewSizeTest,
    ::testing::Values(ViewCase{ApplicationType::iOS, 2532, 1170, 64, 3, false, 23, 17},    // landscape
                      ViewCase{ApplicationType::iOS, 1170, 2532, 64, 3, false, 17, 39},    // portrait
                      ViewCase{ApplicationType::Android, 800, 800, 64, 3, false, 17, 39},  // square counts as portrait
                      ViewCase{ApplicationType::Desktop, 1468, 918, 64, 3, false, 29, 21},
                      ViewCase{ApplicationType::Desktop, 3840, 2160, 64, 3, false, 55, 41},
                      ViewCase{ApplicationType::Desktop, 1280, 720, 64, 3, false, 27, 19},  // 20+6 and 12+6, made odd
                      ViewCase{ApplicationType::Desktop, 3840, 2160, 64, 3, true, 29, 21},
                      ViewCase{ApplicationType::iOS, 2532, 1170, 64, 3, true, 29, 21},
                      ViewCase{ApplicationType::Desktop, 30, 20, 0, 0, false, 31, 21},  // tile size 0 counts as 1
                      ViewCase{ApplicationType::Headless, 640, 360, 64, 0, false, 11, 7}));

TEST_F(ClientSettingsTest, ViewSizeLogsTheDesktopComputation) {
  fw::ScopedLogCapture log;
  auto s = newSettings();
  // The tile size is left at its initial 64, which is why the message reads ts=64.
  s->computeViewSize(1468, 918, 3);
  EXPECT_TRUE(log.contains("VIEWCALC", "desktop sw=1468 sh=918 ts=64 viewX=29 viewY=21"));
}

TEST_F(ClientSettingsTest, ZoomFactor) {
  struct Row {
    float value;
    int tile;
    float zoom;
  } rows[] = {{800, 64, 1.5625f}, {100, 64, 1.0f}, {800, 0, 3.125f}, {2000, 64, 3.5f}, {500, -3, 1.953125f}};
  auto s = newSettings();
  for (const Row& r : rows) {
    s->setTileSize(r.tile);
    s->setZoomFactor(r.value);
    EXPECT_FLOAT_EQ(s->getZoomFactor(), r.zoom) << r.value << " at " << r.tile;
  }
}

TEST_F(ClientSettingsTest, PlayerPositionIsOneUnit) {
  auto s = newSettings();
  // One call sets the three coordinates together; they can be read back as a whole or one by one.
  s->setPlayerPosition(100, 200, 7);
  EXPECT_EQ(s->getPlayerPosition(), TilePosition(100, 200, 7));
  EXPECT_EQ(s->getPlayerX(), 100);
  EXPECT_EQ(s->getPlayerY(), 200);
  EXPECT_EQ(s->getPlayerFloor(), 7);
}

// --- device identifier ---

class DeviceIdTest : public SettingsFixture {
 protected:
  // Puts a marker in place of the document; true when a save replaced it since.
  void markDocument() { storeDocument("marker"); }
  // A save writes the whole document and so wipes out the marker. A missing document differs from
  // the marker too and counts as a change.
  bool savedSinceMark() { return storedDocument() != "marker"; }
};

TEST_F(DeviceIdTest, OverrideWinsAndSavesOnce) {
  // The override is static, so it applies to settings objects created later as well.
  ClientSettings::setDeviceIdOverride("ios-abc");
  auto s = newSettings();
  int machineAsked = 0;
  s->setMachineIdSource([&] {
    ++machineAsked;
    return std::optional<std::string>("pc-0011223344556677");
  });
  markDocument();
  EXPECT_EQ(s->getDeviceId(), "ios-abc");
  EXPECT_TRUE(savedSinceMark());
  // The second ask finds the identifier already stored, so there is nothing to write.
  markDocument();
  EXPECT_EQ(s->getDeviceId(), "ios-abc");
  EXPECT_FALSE(savedSinceMark());
  // With an override in place the machine source is not even called.
  EXPECT_EQ(machineAsked, 0);
}

TEST_F(DeviceIdTest, SourceOrder) {
  // The sources are tried in this order: a non-empty override, the machine, a stored identifier
  // that is neither empty nor the placeholder, and last a new random one. A save is expected just
  // where the result differs from what was stored, so "machine already stored" writes nothing
  // while "machine replaces a stored one" does.
  struct Row {
    const char* name;
    std::optional<std::string> forced;
    std::optional<std::string> machine;
    std::optional<std::string> stored;  // set before asking
    std::string expected;               // "dev-" means a new random one
    bool saves;
  } rows[] = {
      {"override", "ios-1", "pc-1", std::nullopt, "ios-1", true},
      {"empty override is ignored", "", "pc-1", std::nullopt, "pc-1", true},
      {"machine", std::nullopt, "pc-1", std::nullopt, "pc-1", true},
      {"machine already stored", std::nullopt, "pc-1", "pc-1", "pc-1", false},
      {"machine replaces a stored one", std::nullopt, "pc-1", "dev-old", "pc-1", true},
      {"stored", std::nullopt, std::nullopt, "ios-kept", "ios-kept", false},
      {"placeholder is not an identifier", std::nullopt, std::nullopt, ClientSettings::kDeviceIdPlaceholder, "dev-", true},
      {"empty is not an identifier", std::nullopt, std::nullopt, "", "dev-", true},
      {"nothing", std::nullopt, std::nullopt, std::nullopt, "dev-", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Set in each row even when empty, because the override of the row before would otherwise
    // still apply.
    ClientSettings::setDeviceIdOverride(r.forced);
    auto s = newSettings();
    std::optional<std::string> machine = r.machine;
    s->setMachineIdSource([machine] { return machine; });
    // setDeviceId saves on its own, so the marker has to be placed after it; otherwise that save
    // would be taken for one made by getDeviceId.
    if (r.stored) s->setDeviceId(*r.stored);
    markDocument();
    std::string id = s->getDeviceId();
    // A random identifier cannot be known in advance, so its form is checked instead: the prefix
    // followed by a version 4 UUID.
    if (r.expected == "dev-") {
      EXPECT_TRUE(std::regex_match(id, std::regex("dev-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
          << id;
    } else {
      EXPECT_EQ(id, r.expected);
    }
    EXPECT_EQ(savedSinceMark(), r.saves);
    // A second ask gives the same and saves nothing.
    markDocument();
    EXPECT_EQ(s->getDeviceId(), id);
    EXPECT_FALSE(savedSinceMark());
  }
}

TEST_F(DeviceIdTest, ThreadsAskingAtOnceAgreeOnOneIdentifier) {
  auto s = newSettings();
  // The slots exist before the threads start and each thread writes its own, so no lock is needed.
  // They are read after the joins.
  std::vector<std::string> ids(6);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < ids.size(); ++i) threads.emplace_back([&, i] { ids[i] = s->getDeviceId(); });
  for (auto& t : threads) t.join();
  // The identifier is random here, so two threads that each made one would end up with different
  // texts.
  for (const std::string& id : ids) EXPECT_EQ(id, ids[0]);
  EXPECT_EQ(ids[0].rfind("dev-", 0), 0u);
}

TEST_F(DeviceIdTest, TheIdentifierIsNotInTheDocument) {
  auto s = newSettings();
  s->setDeviceId("pc-secretish");
  // The setter does write the document, as the dereference relies on, but leaves the identifier
  // out of it.
  EXPECT_EQ(storedDocument()->find("pc-secretish"), std::string::npos);
}

TEST(RandomUuid, VersionFourAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string uuid = ClientSettings::randomUuid();
    // The third group starts with the version digit 4, and the fourth with 8, 9, a or b, which
    // marks the standard variant.
    ASSERT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uuid;
    seen.insert(uuid);
  }
  // A set drops duplicates, so a size of 200 means that no two were alike.
  EXPECT_EQ(seen.size(), 200u);
}

// A save from another thread (the first ask for the device identifier on a
// login worker) while the render thread changes the saved characters: every
// document written holds a whole list, never one half-changed.
TEST_F(ClientSettingsTest, SaveFromAnotherThreadSeesWholeLists) {
  auto s = newSettings();
  std::atomic<bool> done{false};
  std::atomic<int> generation{0};
  std::thread worker([&] {
    for (int i = 0; i < 150; ++i) {
      std::string id = "pc-" + std::to_string(i);
      // A new machine identifier in each round differs from the stored one, which makes the next
      // getDeviceId save.
      s->setMachineIdSource([id] { return std::optional<std::string>(id); });
      s->getDeviceId();  // a new value each time: saves
      std::optional<std::string> text = storedDocument();
      ASSERT_TRUE(text.has_value());
      std::unique_ptr<fw::XmlElement> root = fw::XmlReader::parse(*text);
      // The characters of one edit all carry the same version, so two versions in a document would
      // reveal a list caught between two edits.
      std::set<std::string> generations;
      for (fw::XmlElement* c : root->getChildByName("savedCharacters")->getChildrenByName("character")) {
        generations.insert(c->getAttribute("version"));
      }
      // None at all is allowed too: a document may be written before the first edit has added a
      // character.
      ASSERT_LE(generations.size(), 1u) << *text;
    }
    done = true;
  });
  // This thread plays the render thread and keeps editing until the worker has done its 150
  // rounds.
  while (!done) {
    int g = ++generation;
    std::string version = std::to_string(g);
    s->editSavedCharacters([&](std::vector<SavedCharacter>& list) {
      list.clear();
      // The length runs from 1 to 7 with the generation: generation 6 gives 7 characters,
      // generation 7 gives 1. Between the clear and the last append the list is incomplete, and a
      // save from the worker must not see it in that state.
      for (int k = 0; k < 1 + g % 7; ++k) list.emplace_back(version, "Name" + std::to_string(k), "", k, 1, "0", "", "", "");
    });
  }
  // The worker uses the settings and the flag by reference, so it has to end before they go out of
  // scope.
  worker.join();
}

}  // namespace
}  // namespace velmar::test
