#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/SavedCharacter.h"

namespace fw {
class Preferences;
class XmlElement;
}  // namespace fw

namespace velmar {

class ClientSettings;

// Keeps the persisted settings, the saved characters among them, as one XML
// document in the preferences store "VELMAR_SETTINGS_CACHE", with the last
// message of the day and the last login error beside it. Saves and loads
// are serialised; a load never overlaps a save.
class ConfigManager {
 public:
  static constexpr const char* kPreferencesName = "VELMAR_SETTINGS_CACHE";
  static constexpr const char* kSettingsKey = "settings_xml";
  static constexpr const char* kLegacyFile = "VELMAR/settings.xml";

  // Fills the settings from the store (or, once, from the legacy file). A
  // value that does not read counts as absent; only a document without a
  // root element resets to the defaults.
  static void load(ClientSettings& settings);
  // When a first start's document (the defaults as loaded) is written.
  enum class FirstStartSave { Now, HeldBack };
  // As load; with HeldBack a first start writes nothing and the result is
  // true: the caller owes one save (the store is then empty until it).
  static bool load(ClientSettings& settings, FirstStartSave firstStartSave);
  // Writes the document of the settings as they stand.
  static void save(ClientSettings& settings);
  static void resetToDefaults(ClientSettings& settings);
  // The document of the settings as they stand (what save stores).
  static std::string buildDocument(ClientSettings& settings);

  static int32_t getLastNewsId();
  static std::string getLastNewsText();
  static void storeNews(ClientSettings* settings, int32_t number, const std::optional<std::string>& text);
  static bool isNewsUnseen(int32_t number);
  static void storeLastError(int32_t code, const std::optional<std::string>& text);

  // Adds or updates the entry of a character (same name ignoring case, same
  // world), keeping what it held where nothing new is given; saves.
  static void upsertSavedCharacter(ClientSettings& settings, const std::string& name, int32_t world,
                                   const std::optional<std::string>& vocation, const std::optional<std::string>& gender,
                                   const std::optional<std::string>& lastLogin);
  static int findSavedCharacter(const ClientSettings& settings, const std::string& name, int32_t world);
  // Replaces the entry at the index, or appends for an index outside the list. Does not save.
  static void putSavedCharacter(ClientSettings& settings, int index, const SavedCharacter& character);

 private:
  static fw::Preferences& getPreferences();
  static std::optional<std::string> readCache();
  static void writeCache(const std::string& text);
  static std::optional<std::string> readLegacyFile();
  static void writeSettings(ClientSettings& settings);
  // Whether the document of the settings as they stand is exactly `text`.
  static bool documentMatches(ClientSettings& settings, const std::string& text);
  static void apply(ClientSettings& settings, const fw::XmlElement& root);
  static std::string localTimeText();
};

}  // namespace velmar
