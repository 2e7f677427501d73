/*
 * Runs ConfigManager against the fixture's preferences store and legacy file. A test usually puts
 * a document in the store, loads it into a fresh ClientSettings, then checks both the object and
 * the document stored afterwards. Loading takes the stored document first, then the legacy file,
 * then the defaults, and writes back only a result that differs. Later changes go through setters
 * that save on their own. The character tests work on the saved list through find, put and upsert,
 * which share one matching rule: the name without regard to case, plus the world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "FailingFileSystemCalls.h"
#include "SettingsFixture.h"
#include "framework/core/AtomicFileWriter.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"

namespace velmar::test {
namespace {

// Uses the fixture's default application type, under which loading forces the desktop window and
// tile size.
class ConfigManagerTest : public SettingsFixture {};

// Runs as a mobile application, because on the desktop the stored resolution and tile size would
// be overwritten before a test could see them.
class MobileConfigManagerTest : public SettingsFixture {
 protected:
  MobileConfigManagerTest() : SettingsFixture(fw::ApplicationType::iOS) {}
};

// Compared byte for byte, so element order, indentation and number format all count. It also
// serves as the document of a restart that must write nothing, so a new setting or default has to
// be added here as well.
const char* kDefaultDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<settings version=\"1.6\">\n"
    "  <lastMessageOfTheDayNumber>0</lastMessageOfTheDayNumber>\n"
    "  <language>en</language>\n"
    "  <circleBarsEnabled>true</circleBarsEnabled>\n"
    "  <questIndicatorEnabled>true</questIndicatorEnabled>\n"
    "  <showCreatureLevels>false</showCreatureLevels>\n"
    "  <landscapeMode>false</landscapeMode>\n"
    "  <mobileZoomPercent>150</mobileZoomPercent>\n"
    "  <landscapeHudMirrored>false</landscapeHudMirrored>\n"
    "  <joystickOutsideHud>false</joystickOutsideHud>\n"
    "  <hpMpShowPercent>false</hpMpShowPercent>\n"
    "  <showFps>false</showFps>\n"
    "  <proxyRegion>AUTO</proxyRegion>\n"
    "  <gameResolution>1468x918</gameResolution>\n"
    "  <sound>0.35</sound>\n"
    "  <soundSfx>0.35</soundSfx>\n"
    "  <soundMusic>0.35</soundMusic>\n"
    "  <res>64</res>\n"
    "  <savedCharacters/>\n"
    "</settings>\n";

TEST_F(ConfigManagerTest, FirstStartStoresTheDefaults) {
  fw::ScopedLogCapture log;
  auto s = newSettings();
  ConfigManager::load(*s);
  EXPECT_EQ(storedDocument(), kDefaultDocument);
  EXPECT_TRUE(s->getSavedCharacters().empty());
  EXPECT_EQ(s->getProxyRegion(), "AUTO");
  EXPECT_TRUE(log.contains("ConfigManager", "Settings loaded successfully."));
  // Starting without a legacy file must not create one.
  EXPECT_FALSE(legacyFile().exists());
}

// Each write of the store is one atomic replacement of its file (one
// rename); the store is read back from the disk to see what a restart sees.
class ConfigManagerWritesTest : public ConfigManagerTest {
 protected:
  // The counting calls already exist here although they are declared last: member initializers run
  // before the constructor body.
  ConfigManagerWritesTest() { prefs().setWriter(fw::AtomicFileWriter(calls)); }
  size_t writes() const {
    size_t count = 0;
    for (const auto& call : calls->calls()) count += call == "rename" ? 1 : 0;
    return count;
  }
  std::optional<std::string> documentOnDisk() {
    prefs().reload();
    return storedDocument();
  }
  std::shared_ptr<FailingFileSystemCalls> calls = std::make_shared<FailingFileSystemCalls>();
};

TEST_F(ConfigManagerWritesTest, ALoadWritesTheStoreOnlyWhenTheDocumentChanges) {
  struct Row {
    const char* name;
    std::optional<std::string> stored;  // none: a first start
    size_t writes;
  };
  const Row rows[] = {
      {"first start: the defaults, once", std::nullopt, 1},
      {"restart with what the last run stored", std::string(kDefaultDocument), 0},
      // The desktop forces its own window and tile size over the stored ones.
      {"restart whose document loads differently",
       settingsDocument("<gameResolution>800x600</gameResolution><res>32</res>"), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from an empty store, otherwise the first-start row would depend on what ran
    // before it.
    prefs().clear();
    if (row.stored) storeDocument(*row.stored);
    // Taken after the setup, so that only the writes of the load itself are in the difference.
    const size_t before = writes();
    auto s = newSettings();
    ConfigManager::load(*s);
    EXPECT_EQ(writes() - before, row.writes);
    // All three rows end in the same document: the stored 800 x 600 with tile size 32 becomes 1468
    // x 918 with 64.
    EXPECT_EQ(documentOnDisk(), kDefaultDocument);
  }
}

// Held back, a first start writes nothing and owes the one save; every
// other start writes as it would and owes nothing.
TEST_F(ConfigManagerWritesTest, AHeldBackFirstStartOwesItsOneSave) {
  struct Row {
    const char* name;
    std::optional<std::string> stored;
    bool legacy;
    bool owed;
    size_t writes;
  };
  const std::string legacy = settingsDocument("<language>pt</language>");
  const Row rows[] = {
      {"first start", std::nullopt, false, true, 0},
      {"restart", std::string(kDefaultDocument), false, false, 0},
      {"legacy file", std::nullopt, true, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    prefs().clear();
    // Brings the cleared state to the disk before the count starts, so it is not taken for a write
    // of the load.
    prefs().flush();
    if (row.stored) storeDocument(*row.stored);
    if (row.legacy) {
      legacyFile().parent().mkdirs();
      legacyFile().writeString(legacy, false);
    }
    const size_t before = writes();
    auto s = newSettings();
    // A result of true tells the caller that nothing was stored and that it has to save later.
    EXPECT_EQ(ConfigManager::load(*s, ConfigManager::FirstStartSave::HeldBack), row.owed);
    EXPECT_EQ(writes() - before, row.writes);
    if (row.owed) {
      EXPECT_FALSE(documentOnDisk().has_value());
      // Plays the part of that caller; until this call the disk holds no document.
      ConfigManager::save(*s);
    }
    std::optional<std::string> stored = documentOnDisk();
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find(row.legacy ? "<language>pt</language>" : "<language>en</language>"), std::string::npos);
    // A file left behind would turn a later first start into a legacy start.
    if (row.legacy) legacyFile().remove();
  }
}

TEST_F(ConfigManagerWritesTest, ASettingChangedAfterAFirstStartIsOnTheDisk) {
  auto s = newSettings();
  ConfigManager::load(*s);
  // No save is called: once loading is done, the setter itself brings the change to the disk.
  s->setLanguage("pt");
  std::optional<std::string> stored = documentOnDisk();
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->find("<language>pt</language>"), std::string::npos);

  // A restart loads it and leaves the file alone.
  const size_t before = writes();
  auto next = newSettings();
  ConfigManager::load(*next);
  EXPECT_EQ(next->getLanguage(), "pt");
  EXPECT_EQ(writes(), before);
}

TEST_F(MobileConfigManagerTest, DocumentRoundTripsByteForByte) {
  auto s = newSettings();
  // Most values differ from the defaults, so a setting lost on the way shows up in the comparison.
  s->setLanguage("pt");
  s->setCircleBarsEnabled(false);
  s->setShowCreatureLevels(true);
  s->setLandscapeMode(true);
  s->setMobileZoomPercent(175);
  s->setJoystickOutsideHud(true);
  // Holds markup characters and both kinds of quotes, which must be escaped on writing and come
  // back unchanged.
  s->setProxyRegion("South <America> & \"Co\" 'x'");
  s->setWindowWidth(1280);
  s->setWindowHeight(720);
  s->setMasterVolume(1.0f);
  s->setSfxVolume(0.1f);
  s->setMusicVolume(0.0f);
  s->setTileSize(96);
  s->setLastMessageOfTheDayNumber(12);
  s->addSavedCharacter(SavedCharacter("1.6", "Ana & <Bo>", "", 3, 40, "2025-01-02 03:04", "wizard", "female", "always"));
  s->addSavedCharacter(SavedCharacter("102", "Zoë \"Q\"", "", -1, 1, "0", "none", "none", "never"));
  ConfigManager::save(*s);
  std::string first = *storedDocument();
  // A whole number keeps its decimal, and 0.1 must not be written with the extra digits that a
  // float gains when widened to double.
  EXPECT_NE(first.find("<sound>1.0</sound>"), std::string::npos);
  EXPECT_NE(first.find("<soundSfx>0.1</soundSfx>"), std::string::npos);
  EXPECT_NE(first.find("name=\"Ana &amp; &lt;Bo&gt;\""), std::string::npos);

  auto loaded = newSettings();
  ConfigManager::load(*loaded);
  // Comparing the documents also covers the fields without a getter check here, such as the window
  // size.
  EXPECT_EQ(*storedDocument(), first);
  EXPECT_EQ(loaded->getSavedCharacters(), s->getSavedCharacters());
  EXPECT_EQ(loaded->getProxyRegion(), "South <America> & \"Co\" 'x'");
  EXPECT_FLOAT_EQ(loaded->getSfxVolume(), 0.1f);
  EXPECT_EQ(loaded->getTileSize(), 96);
}

TEST_F(ConfigManagerTest, LegacyFileIsCopiedAndLeftAlone) {
  // The upper-case TRUE must be read as true.
  std::string legacy = settingsDocument("<language>de</language><showFps>TRUE</showFps>",
                                        characterElement("Old", "7"));
  legacyFile().parent().mkdirs();
  legacyFile().writeString(legacy, false);
  auto s = newSettings();
  ConfigManager::load(*s);
  EXPECT_EQ(s->getLanguage(), "de");
  EXPECT_TRUE(s->isShowFps());
  ASSERT_EQ(s->getSavedCharacters().size(), 1u);
  EXPECT_EQ(s->getSavedCharacters()[0].getName(), "Old");
  EXPECT_EQ(legacyFile().readString(), legacy);
  // The store now has the document; the legacy file is not read again.
  legacyFile().writeString(settingsDocument("<language>fr</language>"), false);
  auto again = newSettings();
  ConfigManager::load(*again);
  EXPECT_EQ(again->getLanguage(), "de");
}

TEST_F(ConfigManagerTest, MasterVolumeIsTheDefaultOfTheOthers) {
  storeDocument(settingsDocument("<sound>0.5</sound>"));
  auto s = newSettings();
  ConfigManager::load(*s);
  EXPECT_FLOAT_EQ(s->getMasterVolume(), 0.5f);
  // The other two volumes take the 0.5 that was loaded, not the built-in 0.35, so the master
  // volume has to be known before them.
  EXPECT_FLOAT_EQ(s->getSfxVolume(), 0.5f);
  EXPECT_FLOAT_EQ(s->getMusicVolume(), 0.5f);
}

TEST_F(MobileConfigManagerTest, GameResolution) {
  // Blanks around the numbers and one trailing separator are accepted, but a third number is not.
  // Width and height stand or fall together: "1280x" gives 1468 x 918, not 1280 with a default
  // height.
  struct Row {
    const char* text;
    int width, height;
  } rows[] = {{"1280x720", 1280, 720}, {" 800 x 600 ", 800, 600}, {"1280x720x", 1280, 720}, {"1280x", 1468, 918},
              {"x720", 1468, 918},     {"1x2x3", 1468, 918},      {"widexhigh", 1468, 918}, {"", 1468, 918}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    storeDocument(settingsDocument(std::string("<gameResolution>") + r.text + "</gameResolution><res>48</res>"));
    auto s = newSettings();
    ConfigManager::load(*s);
    EXPECT_EQ(s->getWindowWidth(), r.width);
    EXPECT_EQ(s->getWindowHeight(), r.height);
    EXPECT_EQ(s->getTileSize(), 48);  // loading went on
  }
}

TEST_F(ConfigManagerTest, DesktopForcesItsWindowAndTileSize) {
  storeDocument(settingsDocument("<gameResolution>1280x720</gameResolution><res>32</res>"));
  auto s = newSettings();
  ConfigManager::load(*s);
  EXPECT_EQ(s->getWindowWidth(), 1468);
  EXPECT_EQ(s->getWindowHeight(), 918);
  EXPECT_EQ(s->getTileSize(), 64);
  // The view size must follow the forced values and not the stored ones. It is larger than the
  // window's own 1468 / 64 = 22.9 by 918 / 64 = 14.3 tiles.
  EXPECT_EQ(s->getViewWidthTiles(), 29);
  EXPECT_EQ(s->getViewHeightTiles(), 21);
}

TEST_F(ConfigManagerTest, ValuesGoThroughTheirSetters) {
  storeDocument(settingsDocument(
      "<mobileZoomPercent>300</mobileZoomPercent><soundSfx>4</soundSfx><proxyRegion>  EU  </proxyRegion>"
      "<circleBarsEnabled>yes</circleBarsEnabled>"));
  auto s = newSettings();
  ConfigManager::load(*s);
  // Numbers out of range are pulled to the nearest limit, 300 to 200 here and the volume 4 to 1.0
  // below.
  EXPECT_EQ(s->getMobileZoomPercent(), 200);
  EXPECT_FLOAT_EQ(s->getSfxVolume(), 1.0f);
  EXPECT_EQ(s->getProxyRegion(), "EU");
  // A boolean other than "true" reads as false, even though this setting is true by default. It
  // does not count as absent the way an unreadable number does.
  EXPECT_FALSE(s->isCircleBarsEnabled());
}

// A value that does not read counts as absent: loading goes on, every saved
// character stays, and the stored document is not removed.
TEST_F(MobileConfigManagerTest, UnreadableValuesCountAsAbsent) {
  struct Row {
    // More than a label for the trace: the log must quote this name as the value that could not be
    // read.
    const char* name;
    std::string elements;
    // Placed between two good characters, so a load that stops at the bad one would lose the
    // third.
    std::string middleCharacter;
    std::function<void(const ClientSettings&)> check;
  } rows[] = {
      {"worldNr", "", characterElement("Second", "abc"),
       [](const ClientSettings& s) { EXPECT_EQ(s.getSavedCharacters()[1].getWorldNumber(), 0); }},
      {"levelNr", "", characterElement("Second", "4", ""),
       [](const ClientSettings& s) { EXPECT_EQ(s.getSavedCharacters()[1].getLevel(), 0); }},
      {"res", "<res>big</res><language>it</language>", characterElement("Second", "4"),
       [](const ClientSettings& s) {
         // A tile size of 0 or below, as in the next two rows, is a readable number but is treated
         // the same way.
         EXPECT_EQ(s.getTileSize(), 64);
         EXPECT_EQ(s.getLanguage(), "it");
       }},
      {"res", "<res>0</res>", characterElement("Second", "4"),
       [](const ClientSettings& s) { EXPECT_EQ(s.getTileSize(), 64); }},
      {"res", "<res>-64</res>", characterElement("Second", "4"),
       [](const ClientSettings& s) { EXPECT_EQ(s.getTileSize(), 64); }},
      {"sound", "<sound>loud</sound><soundMusic>0.2</soundMusic>", characterElement("Second", "4"),
       [](const ClientSettings& s) {
         EXPECT_FLOAT_EQ(s.getMasterVolume(), 0.35f);
         // With the master volume unreadable, the effects volume inherits its default, while the
         // music volume keeps its own 0.2.
         EXPECT_FLOAT_EQ(s.getSfxVolume(), 0.35f);
         EXPECT_FLOAT_EQ(s.getMusicVolume(), 0.2f);
       }},
      {"lastMessageOfTheDayNumber", "<lastMessageOfTheDayNumber>7x</lastMessageOfTheDayNumber>",
       characterElement("Second", "4"), [](const ClientSettings& s) { EXPECT_EQ(s.getLastMessageOfTheDayNumber(), 0); }},
      {"mobileZoomPercent", "<mobileZoomPercent>99999999999</mobileZoomPercent>", characterElement("Second", "4"),
       [](const ClientSettings& s) { EXPECT_EQ(s.getMobileZoomPercent(), 150); }},
  };
  // Numbers are read whole or not at all: "7x" does not become 7. 99999999999 does not fit in 32
  // bits and gives the default 150, not the upper limit of 200.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fw::ScopedLogCapture log;
    std::string characters = characterElement("First", "1") + r.middleCharacter + characterElement("Third", "3");
    storeDocument(settingsDocument(r.elements, characters));
    auto s = newSettings();
    ConfigManager::load(*s);
    // Stops the row here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(s->getSavedCharacters().size(), 3u);
    EXPECT_EQ(s->getSavedCharacters()[2].getName(), "Third");
    r.check(*s);
    EXPECT_TRUE(log.contains("ConfigManager", std::string("\"") + r.name + "\""));
    // One bad value must not take the path for corrupt documents, which would replace everything
    // with the defaults.
    EXPECT_FALSE(log.contains("ConfigManager", "Resetting to defaults"));
    ASSERT_TRUE(storedDocument().has_value());
    EXPECT_NE(storedDocument()->find("name=\"Third\""), std::string::npos);
  }
}

// A load that fails part-way (here the language's font switch) must not
// have rewritten the stored document with what it had applied so far: the
// saved characters after that point would be gone.
TEST_F(ConfigManagerTest, ALoadThatFailsPartWayLeavesTheStoredDocument) {
  // The message number comes before the language, so one value has already been applied when the
  // font switch throws.
  std::string document = settingsDocument("<lastMessageOfTheDayNumber>5</lastMessageOfTheDayNumber><language>pt</language>",
                                          characterElement("First", "1") + characterElement("Second", "2"));
  storeDocument(document);
  fw::ScopedLogCapture log;
  auto s = newSettings();
  s->setLanguageFontHook([](const std::string&) { throw std::runtime_error("no font for pt"); });
  // The exception does not leave the load; it only shows in the log.
  ConfigManager::load(*s);
  EXPECT_TRUE(log.contains("ConfigManager", "Error applying settings"));
  EXPECT_EQ(storedDocument(), document);

  // A load that goes through stores the result once, as before.
  auto next = newSettings();
  ConfigManager::load(*next);
  ASSERT_EQ(next->getSavedCharacters().size(), 2u);
  std::optional<std::string> stored = storedDocument();
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->find("<language>pt</language>"), std::string::npos);
  EXPECT_NE(stored->find("name=\"Second\""), std::string::npos);
  // An empty list element would mean that the save ran before the characters were added.
  EXPECT_EQ(stored->find("savedCharacters/>"), std::string::npos);
}

TEST_F(ConfigManagerTest, MalformedDocumentResets) {
  struct Row {
    const char* name;
    std::string text;
  } rows[] = {
      {"truncated", settingsDocument("<language>pt</language>").substr(0, 80)},
      {"not xml", "settings? what settings"},
      {"blank", "   \n "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fw::ScopedLogCapture log;
    storeDocument(r.text);
    auto s = newSettings();
    ConfigManager::load(*s);
    EXPECT_EQ(storedDocument(), kDefaultDocument);
    EXPECT_EQ(s->getLanguage(), "en");
  }
  fw::ScopedLogCapture log;
  // The root element is never closed. The language inside is readable, yet the whole document is
  // given up.
  storeDocument("<settings><language>pt</language>");
  auto s = newSettings();
  ConfigManager::load(*s);
  EXPECT_TRUE(log.contains("ConfigManager", "Config file corrupt or outdated. Resetting to defaults..."));
  EXPECT_TRUE(log.contains("ConfigManager", "Settings reset successfully."));
}

TEST_F(ConfigManagerTest, MissingAttributesAreEmpty) {
  storeDocument(settingsDocument("", "<character name=\"Bare\"/>"));
  auto s = newSettings();
  ConfigManager::load(*s);
  ASSERT_EQ(s->getSavedCharacters().size(), 1u);
  // Missing text becomes empty and missing numbers become 0. The version stays empty too and does
  // not take a current one.
  EXPECT_EQ(s->getSavedCharacters()[0], SavedCharacter("", "Bare", "", 0, 0, "", "", "", ""));
}

TEST_F(ConfigManagerTest, NewsRules) {
  auto s = newSettings();
  EXPECT_EQ(ConfigManager::getLastNewsId(), 0);
  EXPECT_EQ(ConfigManager::getLastNewsText(), "");
  // Zero and negative ids never count as news, even before any has been stored.
  EXPECT_FALSE(ConfigManager::isNewsUnseen(0));
  EXPECT_FALSE(ConfigManager::isNewsUnseen(-4));
  EXPECT_TRUE(ConfigManager::isNewsUnseen(1));

  // Without settings the id and text are stored, but nothing marks the item as seen, so 2 is still
  // unseen afterwards.
  ConfigManager::storeNews(nullptr, 2, std::string("two"));
  EXPECT_TRUE(ConfigManager::isNewsUnseen(2));
  EXPECT_EQ(ConfigManager::getLastNewsText(), "two");

  ConfigManager::storeNews(s.get(), 5, std::string("five"));
  EXPECT_EQ(ConfigManager::getLastNewsId(), 5);
  EXPECT_EQ(s->getLastMessageOfTheDayNumber(), 5);
  EXPECT_NE(storedDocument()->find("<lastMessageOfTheDayNumber>5<"), std::string::npos);
  EXPECT_FALSE(ConfigManager::isNewsUnseen(5));
  // This is no plain comparison with the last seen id: after 5, the id 4 counts as seen, but 2
  // further below counts as unseen again.
  EXPECT_FALSE(ConfigManager::isNewsUnseen(4));
  EXPECT_TRUE(ConfigManager::isNewsUnseen(6));
  EXPECT_TRUE(ConfigManager::isNewsUnseen(2));

  // A negative id is stored as 0, a missing text keeps the old one, and the number already seen in
  // the settings is not lowered.
  ConfigManager::storeNews(s.get(), -5, std::nullopt);
  EXPECT_EQ(ConfigManager::getLastNewsId(), 0);
  EXPECT_EQ(ConfigManager::getLastNewsText(), "five");
  EXPECT_EQ(s->getLastMessageOfTheDayNumber(), 5);
}

TEST_F(ConfigManagerTest, LastError) {
  ConfigManager::storeLastError(-3, std::string("bad login"));
  // The fallback of 99 tells a stored 0 from an entry that was never written: -3 must have been
  // stored as 0.
  EXPECT_EQ(prefs().getInteger("last_error_id", 99), 0);
  EXPECT_EQ(prefs().getString("last_error_text"), "bad login");
  ConfigManager::storeLastError(17, std::nullopt);
  EXPECT_EQ(prefs().getInteger("last_error_id", 99), 17);
  // As with the news, a missing text leaves the earlier one in place, here next to a newer id.
  EXPECT_EQ(prefs().getString("last_error_text"), "bad login");
}

class UpsertTest : public SettingsFixture {
 protected:
  UpsertTest() {
    // Login times are written in local time, so the zone is pinned to make the expected text the
    // same on every machine. The C library takes up the change with tzset.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UpsertTest() override {
    unsetenv("TZ");
    tzset();
  }
};

TEST_F(UpsertTest, NewNameIsAppendedWithTheCurrentTime) {
  fw::ManualClock clock(1'772'600'760'000);  // 2026-03-04 05:06:00 UTC
  // Declared after the clock it points to, so the override ends before the clock is destroyed.
  fw::ScopedClockOverride over(clock);
  auto s = newSettings();
  s->addSavedCharacter(SavedCharacter("102", "Other", "", 1, 9, "0", "wizard", "male", "never"));
  ConfigManager::upsertSavedCharacter(*s, "Newbie", 4, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(s->getSavedCharacters().size(), 2u);
  // What the caller leaves out is filled in for a new entry: version 1.6, level 0, the current
  // time to the minute, and "false" for the saved password. Vocation and gender stay empty.
  EXPECT_EQ(s->getSavedCharacters()[1], SavedCharacter("1.6", "Newbie", "", 4, 0, "2026-03-04 05:06", "", "", "false"));
  EXPECT_NE(storedDocument()->find("name=\"Newbie\""), std::string::npos);
}

TEST_F(UpsertTest, CaseAndWorldRules) {
  auto s = newSettings();
  s->addSavedCharacter(SavedCharacter("102", "Élodie", "0101", 1, 30, "2024-05-06 07:08", "wizard", "female", "always"));
  struct Row {
    const char* name;
    int world;
    int index;
  } rows[] = {{"Élodie", 1, 0}, {"éLODIE", 1, 0}, {"Élodie", 2, -1}, {"Elodie", 1, -1}};
  for (const Row& r : rows) EXPECT_EQ(ConfigManager::findSavedCharacter(*s, r.name, r.world), r.index) << r.name;

  // Same entry: given values replace, the rest is kept.
  ConfigManager::upsertSavedCharacter(*s, "ÉLODIE", 1, std::string("warrior"), std::nullopt, std::nullopt);
  ASSERT_EQ(s->getSavedCharacters().size(), 1u);
  // The name takes on the new spelling. The last login is kept when none is given; only a new
  // entry gets the current time.
  EXPECT_EQ(s->getSavedCharacters()[0],
            SavedCharacter("102", "ÉLODIE", "0101", 1, 30, "2024-05-06 07:08", "warrior", "female", "always"));
  ConfigManager::upsertSavedCharacter(*s, "Élodie", 1, std::nullopt, std::string("male"), std::string("2030-01-01 00:00"));
  EXPECT_EQ(s->getSavedCharacters()[0].getLastLogin(), "2030-01-01 00:00");
  EXPECT_EQ(s->getSavedCharacters()[0].getGender(), "male");

  // Another world: a distinct entry.
  ConfigManager::upsertSavedCharacter(*s, "Élodie", 2, std::nullopt, std::nullopt, std::string("x"));
  // Saving the same name in another world must not overwrite the first entry.
  EXPECT_EQ(s->getSavedCharacters().size(), 2u);
}

TEST_F(UpsertTest, AnEntryReadWithoutSavePasswordIsRewrittenAsFalse) {
  storeDocument(settingsDocument("", "<character version=\"1.6\" name=\"Bare\" worldNr=\"2\"/>"));
  auto s = newSettings();
  ConfigManager::load(*s);
  ASSERT_EQ(s->getSavedCharacters().size(), 1u);
  // The entry was loaded with an empty savePassword, and rewriting it turns that into an explicit
  // "false".
  ConfigManager::upsertSavedCharacter(*s, "Bare", 2, std::string("wizard"), std::nullopt, std::string("0"));
  ASSERT_EQ(s->getSavedCharacters().size(), 1u);
  EXPECT_EQ(s->getSavedCharacters()[0].getSavePassword(), "false");
  EXPECT_NE(storedDocument()->find("savePassword=\"false\""), std::string::npos);
  EXPECT_EQ(storedDocument()->find("savePassword=\"\""), std::string::npos);
}

TEST_F(UpsertTest, PutOutsideTheListAppends) {
  auto s = newSettings();
  SavedCharacter a("1.6", "A", "", 1, 1, "0", "", "", "");
  SavedCharacter b("1.6", "B", "", 1, 1, "0", "", "", "");
  // An index of -1 is what a failed search returns, so its result can be passed on directly. An
  // index past the end appends as well, while a valid one replaces.
  ConfigManager::putSavedCharacter(*s, -1, a);
  ConfigManager::putSavedCharacter(*s, 5, b);
  ConfigManager::putSavedCharacter(*s, 0, b);
  // B replaced A at index 0 and was also appended before, so putting by index does not look for
  // duplicates.
  EXPECT_EQ(s->getSavedCharacters(), (std::vector<SavedCharacter>{b, b}));
}

TEST_F(UpsertTest, LookTypeRecordsVocationAndGender) {
  struct Row {
    int lookType;
    const char* vocation;
    const char* gender;
  } rows[] = {{2561, "warrior", "male"},
              {2562, "wizard", "male"},
              {2563, "warrior", "female"},
              {2564, "wizard", "female"},
              {9999, "none", "none"}};
  // Both names of the operation, as callers use either.
  for (auto apply : {&ClientUtils::applyLookType, &ClientUtils::applyPlayerLookType}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.lookType);
      auto s = newSettings();
      s->addSavedCharacter(SavedCharacter("1.6", "Hero", "", 3, 5, "0", "none", "none", "always"));
      // Differs in case from the saved "Hero", so the entry is found only through the case-blind
      // search together with world 3.
      s->setCharacterName("hero");
      s->setWorldNumber(3);
      apply(r.lookType, s.get());
      // The matching entry is changed in place; a second entry would mean that the search had
      // failed.
      ASSERT_EQ(s->getSavedCharacters().size(), 1u);
      EXPECT_EQ(s->getSavedCharacters()[0].getVocation(), r.vocation);
      EXPECT_EQ(s->getSavedCharacters()[0].getGender(), r.gender);
    }
    // Without settings there is no list to update, and the call must simply return.
    apply(2561, nullptr);
  }
}

}  // namespace
}  // namespace velmar::test
