/*
 * Keeps the client's settings as one XML document in the preferences, and the last news and last
 * error under keys of their own beside it. A load takes its text from the store, else from the
 * legacy file, else from the values the settings already hold, then parses it and applies it
 * through the setters. A save builds the whole document from the settings and replaces the stored
 * one. Loads, saves and resets share one recursive lock, and a flag holds back saves while a
 * document is being applied. Saved characters are matched by name and world and travel in the same
 * document.
 */
#include "core/ConfigManager.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "core/ClientSettings.h"
#include "core/NameCase.h"
#include "core/SavedPasswords.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"
#include "framework/core/TextUtil.h"
#include "framework/core/XmlReader.h"
#include "framework/core/XmlWriter.h"

namespace velmar {

namespace {

constexpr const char* kTag = "ConfigManager";
// Written on the root element and given to new character entries. Loading does not compare it, so
// a document with another version is still applied.
constexpr const char* kDocumentVersion = "1.6";

// Loads and saves one at a time; a load's own saves nest inside it.
std::recursive_mutex& storeMutex() {
  static std::recursive_mutex m;
  return m;
}

// Set while a load applies a document, guarded by storeMutex (which the load
// holds throughout, so only its own thread sees it set). The setters' saves
// are held back then: a load that fails part-way must leave the stored
// document as it was, not one with half the settings and none of the saved
// characters after the failure.
bool applyingDocument = false;

// Clears the flag on every way out of the scope, also when apply throws. The destructor sets false
// rather than the earlier value, so these objects must not be nested.
struct ApplyingDocument {
  ApplyingDocument() { applyingDocument = true; }
  ~ApplyingDocument() { applyingDocument = false; }
  ApplyingDocument(const ApplyingDocument&) = delete;
  ApplyingDocument& operator=(const ApplyingDocument&) = delete;
};

bool isBlank(const std::string& text) { return fw::TextUtil::trim(text).empty(); }

const char* boolText(bool value) { return value ? "true" : "false"; }

// Logs which value was bad but not its text.
void unreadable(const std::string& what) {
  fw::Log::error(kTag, "Ignoring an unreadable value of " + what + "; keeping the current one.");
}

// The text of a child element, none when it is missing or empty.
std::optional<std::string> childText(const fw::XmlElement& root, const char* name) {
  const fw::XmlElement* child = root.getChildByName(name);
  if (child == nullptr || child->getText().empty()) return std::nullopt;
  return child->getText();
}

// Missing, empty and unparsable text all keep the current value; only the unparsable case is
// logged.
int32_t readInt(const fw::XmlElement& root, const char* name, int32_t current) {
  std::optional<std::string> text = childText(root, name);
  if (!text) return current;
  int32_t value = 0;
  if (!fw::Numbers::parseInt(*text, value)) {
    unreadable(std::string("\"") + name + "\"");
    return current;
  }
  return value;
}

float readFloat(const fw::XmlElement& root, const char* name, float current) {
  std::optional<std::string> text = childText(root, name);
  if (!text) return current;
  float value = 0;
  // The parser may accept a NaN or an infinity, so finiteness is checked separately and such a
  // value counts as unreadable.
  if (!fw::Numbers::parseFloat(*text, value) || !std::isfinite(value)) {
    unreadable(std::string("\"") + name + "\"");
    return current;
  }
  return value;
}

bool readBool(const fw::XmlElement& root, const char* name, bool current) {
  std::optional<std::string> text = childText(root, name);
  if (!text) return current;
  // Any text other than "true", in whatever letter case, reads as false without a log entry; "1"
  // is false too. Only a missing or empty element keeps the current value.
  return fw::TextUtil::toLowerAscii(*text) == "true";
}

// Unlike the settings above, a character has no current value to keep, so a missing or unreadable
// number becomes 0. The log counts characters from 1: index 0 is reported as saved character 1.
int32_t characterNumber(const fw::XmlElement& character, const char* name, size_t index) {
  std::optional<std::string> text = character.findAttribute(name);
  if (!text) return 0;
  int32_t value = 0;
  if (!fw::Numbers::parseInt(*text, value)) {
    unreadable(std::string("\"") + name + "\" of saved character " + std::to_string(index + 1));
    return 0;
  }
  return value;
}

}  // namespace

fw::Preferences& ConfigManager::getPreferences() { return fw::Application::current().getPreferences(kPreferencesName); }

std::optional<std::string> ConfigManager::readCache() {
  fw::Preferences& prefs = getPreferences();
  // Tells a store that has no document from one that holds an empty text. Exceptions are not
  // caught here and reach the caller of load.
  if (!prefs.contains(kSettingsKey)) return std::nullopt;
  return prefs.getString(kSettingsKey);
}

// A failure is logged and not passed on, so callers carry on with the settings in memory and are
// not told that the write failed.
void ConfigManager::writeCache(const std::string& text) {
  try {
    fw::Preferences& prefs = getPreferences();
    prefs.putString(kSettingsKey, text);
    prefs.flush();
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Error writing to cache", e);
  }
}

// A file that cannot be read counts as absent, and load then goes on as on a first start. The file
// is only read, never changed or removed here.
std::optional<std::string> ConfigManager::readLegacyFile() {
  try {
    fw::FileHandle file = fw::Application::current().getFiles().local(kLegacyFile);
    if (!file.exists()) return std::nullopt;
    return file.readString();
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Failed to read legacy file.", e);
    return std::nullopt;
  }
}

// documentMatches compares this text with the stored one character by character. A change in the
// order, the names or the number format therefore makes existing documents differ, and the next
// load rewrites them. A new element also needs its counterpart in apply, or its value is written
// but never read back.
std::string ConfigManager::buildDocument(ClientSettings& settings) {
  // One copy of the list, taken under the lock its changes take, so a save
  // from another thread never sees a half-changed list.
  std::vector<SavedCharacter> characters = settings.getSavedCharacters();
  std::shared_ptr<SavedPasswords> passwords = settings.getSavedPasswords();

  fw::XmlWriter xml;
  xml.element("settings").attribute("version", kDocumentVersion);
  auto value = [&xml](const char* name, const std::string& text) { xml.element(name).text(text).pop(); };
  value("lastMessageOfTheDayNumber", std::to_string(settings.getLastMessageOfTheDayNumber()));
  value("language", settings.getLanguage());
  value("circleBarsEnabled", boolText(settings.isCircleBarsEnabled()));
  value("questIndicatorEnabled", boolText(settings.isQuestIndicatorEnabled()));
  value("showCreatureLevels", boolText(settings.isShowCreatureLevels()));
  value("landscapeMode", boolText(settings.isLandscapeMode()));
  value("mobileZoomPercent", std::to_string(settings.getMobileZoomPercent()));
  value("landscapeHudMirrored", boolText(settings.isLandscapeHudMirrored()));
  value("joystickOutsideHud", boolText(settings.isJoystickOutsideHud()));
  value("hpMpShowPercent", boolText(settings.isHpMpShownAsPercent()));
  value("showFps", boolText(settings.isShowFps()));
  value("proxyRegion", settings.getProxyRegion());
  // Width and height share one element, such as 1280x720, which apply splits at the x.
  value("gameResolution", std::to_string(settings.getWindowWidth()) + "x" + std::to_string(settings.getWindowHeight()));
  value("sound", fw::Numbers::floatToString(settings.getMasterVolume()));
  value("soundSfx", fw::Numbers::floatToString(settings.getSfxVolume()));
  value("soundMusic", fw::Numbers::floatToString(settings.getMusicVolume()));
  value("res", std::to_string(settings.getTileSize()));
  xml.element("savedCharacters");
  for (const SavedCharacter& c : characters) {
    xml.element("character")
        .attribute("version", c.getVersion())
        .attribute("name", c.getName())
        .attribute("password", passwords ? passwords->documentPassword(c) : std::string())
        .attribute("worldNr", std::to_string(c.getWorldNumber()))
        .attribute("levelNr", std::to_string(c.getLevel()))
        .attribute("lastLogin", c.getLastLogin())
        .attribute("vocation", c.getVocation())
        .attribute("gender", c.getGender())
        .attribute("savePassword", c.getSavePassword())
        .pop();
  }
  xml.pop();
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + xml.finish() + "\n";
}

// The document is finished before the store is touched, so a failure while building it leaves the
// stored text as it was.
void ConfigManager::writeSettings(ClientSettings& settings) {
  std::string document;
  try {
    document = buildDocument(settings);
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Error creating settings (cache/file)", e);
    return;
  }
  writeCache(document);
}

// A document that cannot be built counts as different. The load then tries a save, which logs the
// failure.
bool ConfigManager::documentMatches(ClientSettings& settings, const std::string& text) {
  try {
    return buildDocument(settings) == text;
  } catch (const std::exception&) {
    return false;
  }
}

void ConfigManager::save(ClientSettings& settings) {
  std::lock_guard<std::recursive_mutex> lock(storeMutex());
  // The flag is read under the lock, so a save from another thread waits for a running load to
  // finish and is then written. Only the loading thread can arrive here with the flag set.
  if (applyingDocument) return;
  writeSettings(settings);
}

// Replaces the stored document with one built from the values the settings hold now; the settings
// object itself is not changed. When load calls this, nothing of the unusable document has been
// applied yet.
void ConfigManager::resetToDefaults(ClientSettings& settings) {
  std::lock_guard<std::recursive_mutex> lock(storeMutex());
  try {
    fw::Preferences& prefs = getPreferences();
    prefs.remove(kSettingsKey);
    prefs.flush();
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Error writing to cache", e);
  }
  // Takes the store lock a second time on the same thread, which is why that mutex is recursive.
  save(settings);
  fw::Log::info(kTag, "Settings reset successfully.");
}

void ConfigManager::load(ClientSettings& settings) { load(settings, FirstStartSave::Now); }

// Returns true only when a first start was applied and its save was held back, which tells the
// caller that the document is not stored yet. Failures and ordinary loads return false.
bool ConfigManager::load(ClientSettings& settings, FirstStartSave firstStartSave) {
  std::lock_guard<std::recursive_mutex> lock(storeMutex());
  bool firstStart = false;
  std::optional<std::string> text = readCache();
  // Whether the store holds `text` as read from the disk this run; only
  // then may an unchanged document skip its write below.
  bool storedAsRead = text && !isBlank(*text);
  if (!storedAsRead) {
    std::optional<std::string> legacy = readLegacyFile();
    if (legacy && !legacy->empty()) {
      // Moves the legacy text into the store before it is parsed, so from the next start on the
      // store is found first. storedAsRead stays false, and the load therefore ends with a save in
      // the present format.
      writeCache(*legacy);
      text = legacy;
    } else {
      // A first start: the defaults' document is applied as if read; the
      // save after applying stores it, so the store is written once.
      firstStart = true;
      try {
        text = buildDocument(settings);
      } catch (const std::exception& e) {
        fw::Log::error(kTag, "Error creating settings (cache/file)", e);
        text.reset();
      }
    }
  }
  // Reached when the defaults could not be built or the legacy file holds only white space.
  if (!text || isBlank(*text)) {
    resetToDefaults(settings);
    return false;
  }
  std::unique_ptr<fw::XmlElement> root;
  try {
    root = fw::XmlReader::parse(*text);
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Config file corrupt or outdated. Resetting to defaults...", e);
    resetToDefaults(settings);
    return false;
  }
  // From here on the stored document stays: a value that does not read has
  // already counted as absent, and any other failure leaves what was applied
  // in memory and the stored document untouched.
  try {
    // The guard has to end with this block. If it were still alive at the save below, that save
    // would return without writing.
    ApplyingDocument applying;
    apply(settings, *root);
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Error applying settings", e);
    return false;
  }
  // The one save of the setters held back above; a document that loads
  // back unchanged is already on the disk.
  const bool heldBack = firstStart && firstStartSave == FirstStartSave::HeldBack;
  // The store is left alone when its document builds back to the same text. A legacy document or a
  // first start does not take that shortcut; a first start is skipped only if the caller asked for
  // it.
  if (!heldBack && (!storedAsRead || !documentMatches(settings, *text))) save(settings);
  fw::Log::info(kTag, "Settings loaded successfully.");
  return heldBack;
}

// Runs with saves held back, so the setters may be called one by one without storing a
// half-applied document. Each missing element falls back to the value the settings already hold.
void ConfigManager::apply(ClientSettings& settings, const fw::XmlElement& root) {
  settings.setLastMessageOfTheDayNumber(readInt(root, "lastMessageOfTheDayNumber", settings.getLastMessageOfTheDayNumber()));
  settings.setLanguage(childText(root, "language").value_or(settings.getLanguage()));
  settings.setCircleBarsEnabled(readBool(root, "circleBarsEnabled", settings.isCircleBarsEnabled()));
  settings.setQuestIndicatorEnabled(readBool(root, "questIndicatorEnabled", settings.isQuestIndicatorEnabled()));
  settings.setShowCreatureLevels(readBool(root, "showCreatureLevels", settings.isShowCreatureLevels()));
  settings.setHpMpShownAsPercent(readBool(root, "hpMpShowPercent", settings.isHpMpShownAsPercent()));
  settings.setShowFps(readBool(root, "showFps", settings.isShowFps()));
  if (std::optional<std::string> region = childText(root, "proxyRegion"); region && !isBlank(*region)) {
    settings.setProxyRegion(fw::TextUtil::trim(*region));
  }
  settings.setLandscapeMode(readBool(root, "landscapeMode", settings.isLandscapeMode()));
  settings.setMobileZoomPercent(readInt(root, "mobileZoomPercent", settings.getMobileZoomPercent()));
  settings.setLandscapeHudMirrored(readBool(root, "landscapeHudMirrored", settings.isLandscapeHudMirrored()));
  settings.setJoystickOutsideHud(readBool(root, "joystickOutsideHud", settings.isJoystickOutsideHud()));

  if (std::optional<std::string> resolution = childText(root, "gameResolution")) {
    std::vector<std::string> parts = fw::TextUtil::split(*resolution, 'x');
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    // Both numbers must parse before either is set, so a damaged text cannot leave a new width
    // beside an old height. With trailing empty parts dropped, 1280x720x still reads, while 1280
    // alone is ignored.
    int32_t width = 0;
    int32_t height = 0;
    if (parts.size() == 2 && fw::Numbers::parseInt(fw::TextUtil::trim(parts[0]), width) &&
        fw::Numbers::parseInt(fw::TextUtil::trim(parts[1]), height)) {
      settings.setWindowWidth(width);
      settings.setWindowHeight(height);
    }
  }

  float sound = readFloat(root, "sound", settings.getMasterVolume());
  // The master volume just read is the fallback for the other two. A document that holds only
  // sound 0.4 sets all three to 0.4.
  float sfx = readFloat(root, "soundSfx", sound);
  float music = readFloat(root, "soundMusic", sound);
  settings.setMasterVolume(sound);
  settings.setSfxVolume(sfx);
  settings.setMusicVolume(music);
  // A tile of no pixels (or fewer) would divide every layout by zero.
  if (const int32_t tile = readInt(root, "res", settings.getTileSize()); tile >= 1) {
    settings.setTileSize(tile);
  } else {
    unreadable("\"res\"");
  }

  // On the desktop the fixed size and tile replace whatever the document said, so this block must
  // stay after the reading of gameResolution and res.
  if (fw::Application::current().getType() == fw::ApplicationType::Desktop) {
    settings.setWindowWidth(1468);
    settings.setWindowHeight(918);
    settings.setTileSize(64);
  }
  // Comes after the last change to width, height and tile size, so the view is computed from the
  // final values.
  settings.computeViewSize(settings.getWindowWidth(), settings.getWindowHeight(), 3);

  // The document's list replaces the one in memory. Clearing first avoids duplicates on a repeated
  // load, and a document without the element leaves the list empty.
  settings.clearSavedCharacters();
  const fw::XmlElement* list = root.getChildByName("savedCharacters");
  if (list == nullptr) return;
  std::shared_ptr<SavedPasswords> passwords = settings.getSavedPasswords();
  std::vector<fw::XmlElement*> characters = list->getChildrenByName("character");
  for (size_t i = 0; i < characters.size(); ++i) {
    const fw::XmlElement& c = *characters[i];
    SavedCharacter read(c.getAttribute("version", ""), c.getAttribute("name", ""), c.getAttribute("password", ""),
                        characterNumber(c, "worldNr", i), characterNumber(c, "levelNr", i),
                        c.getAttribute("lastLogin", ""), c.getAttribute("vocation", ""), c.getAttribute("gender", ""),
                        c.getAttribute("savePassword", ""));
    settings.addSavedCharacter(read);
    // Once the entry is in the list, which the store's later answer fills in.
    if (passwords) passwords->restore(read);
  }
}

int32_t ConfigManager::getLastNewsId() { return getPreferences().getInteger("last_news_id", 0); }

std::string ConfigManager::getLastNewsText() { return getPreferences().getString("last_news_text", ""); }

// The news goes into the preferences and its number also into the settings document. A failure in
// the first part does not stop the second. No text keeps the text stored before, and a number
// below 1 is stored as 0 and does not reach the settings.
void ConfigManager::storeNews(ClientSettings* settings, int32_t number, const std::optional<std::string>& text) {
  try {
    fw::Preferences& prefs = getPreferences();
    prefs.putInteger("last_news_id", std::max(0, number));
    if (text) prefs.putString("last_news_text", *text);
    prefs.flush();
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Error writing to cache", e);
  }
  if (settings != nullptr && number >= 1) {
    settings->setLastMessageOfTheDayNumber(number);
    save(*settings);
  }
}

bool ConfigManager::isNewsUnseen(int32_t number) {
  if (number < 1) return false;
  // Number 2 counts as unseen whatever is stored. With 5 stored, 6 and 2 are unseen, while 3 and 5
  // are seen.
  if (number == 2) return true;
  return getLastNewsId() < number;
}

void ConfigManager::storeLastError(int32_t code, const std::optional<std::string>& text) {
  try {
    fw::Preferences& prefs = getPreferences();
    // Negative codes are stored as 0. Without a text the earlier one stays, so it may then belong
    // to a different code.
    prefs.putInteger("last_error_id", std::max(0, code));
    if (text) prefs.putString("last_error_text", *text);
    prefs.flush();
  } catch (const std::exception& e) {
    fw::Log::error(kTag, "Error writing to cache", e);
  }
}

std::string ConfigManager::localTimeText() {
  std::time_t seconds = static_cast<std::time_t>(fw::Time::currentTimeMillis() / 1000);
  std::tm local{};
  // Fills the caller's own structure, so threads do not share a result buffer as they would with
  // localtime.
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// Works on a copy of the list, so the index describes the list at that moment. Name case is
// ignored but the world must match exactly; the first match wins, and -1 means none.
int ConfigManager::findSavedCharacter(const ClientSettings& settings, const std::string& name, int32_t world) {
  std::vector<SavedCharacter> characters = settings.getSavedCharacters();
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i].getWorldNumber() == world && NameCase::equalsIgnoreCase(characters[i].getName(), name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void ConfigManager::putSavedCharacter(ClientSettings& settings, int index, const SavedCharacter& character) {
  settings.putSavedCharacter(index, character);
}

// Updates the entry for this name and world or adds a new one, then saves. The record is built
// anew, so every field that is to survive has to be copied from the found entry. A new entry
// starts with level 0, no password and "false" for saving it.
void ConfigManager::upsertSavedCharacter(ClientSettings& settings, const std::string& name, int32_t world,
                                         const std::optional<std::string>& vocation,
                                         const std::optional<std::string>& gender,
                                         const std::optional<std::string>& lastLogin) {
  int index = findSavedCharacter(settings, name, world);
  std::string version = kDocumentVersion;
  std::string password;
  std::string savePassword = "false";
  int32_t level = 0;
  std::string foundVocation;
  std::string foundGender;
  std::string foundLastLogin;
  if (index >= 0) {
    std::vector<SavedCharacter> characters = settings.getSavedCharacters();
    // The list is copied a second time after the search and may have become shorter, so the index
    // is checked against this copy.
    if (static_cast<size_t>(index) < characters.size()) {
      const SavedCharacter& found = characters[static_cast<size_t>(index)];
      if (!found.getVersion().empty()) version = found.getVersion();
      password = found.getPassword();
      // An entry read without the attribute has it empty: that counts as "false".
      if (!found.getSavePassword().empty()) savePassword = found.getSavePassword();
      level = found.getLevel();
      foundVocation = found.getVocation();
      foundGender = found.getGender();
      foundLastLogin = found.getLastLogin();
    }
  }
  std::string login;
  // The given login comes first, then the saved one, then the present time. An empty login counts
  // as not given, whereas an empty vocation or gender below replaces the saved one.
  if (lastLogin && !lastLogin->empty()) {
    login = *lastLogin;
  } else if (!foundLastLogin.empty()) {
    login = foundLastLogin;
  } else {
    login = localTimeText();
  }
  // The name is stored as the caller spelled it, so an update can change the letter case of a
  // saved name.
  SavedCharacter record(version, name, password, world, level, login, vocation.value_or(foundVocation),
                        gender.value_or(foundGender), savePassword);
  // The index is still -1 when no entry matched, which is how a new character is handed to the
  // settings.
  putSavedCharacter(settings, index, record);
  save(settings);
}

}  // namespace velmar
