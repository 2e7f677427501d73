#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "TestApplication.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/KeyBindings.h"
#include "core/MemoryCredentialStore.h"
#include "framework/core/Application.h"
#include "framework/core/FileHandle.h"
#include "framework/core/Preferences.h"

namespace velmar::test {

// A throw-away scramble key, so no test depends on the built-in one.
inline constexpr const char* kTestScrambleKey = "QWERTYUIOPASDF";

// A headless application of the given platform, settings that never ask
// the real machine for its identifier, and an in-memory credential store.
class SettingsFixture : public ::testing::Test {
 protected:
  explicit SettingsFixture(fw::ApplicationType type = fw::ApplicationType::Desktop) : app_(type) {
    ClientUtils::setScrambleKey(kTestScrambleKey);
    ClientSettings::setDeviceIdOverride(std::nullopt);
    KeyBindings::unload();
  }
  ~SettingsFixture() override {
    ClientSettings::setDeviceIdOverride(std::nullopt);
    KeyBindings::unload();
    ClientUtils::setScrambleKey(ClientConfig::defaults().scrambleKey);
  }

  std::unique_ptr<ClientSettings> newSettings() {
    auto settings = std::make_unique<ClientSettings>(ClientConfig{kTestScrambleKey, "127.0.0.1"});
    settings->setMachineIdSource([] { return std::optional<std::string>(); });
    settings->setCredentialStore(store_);
    return settings;
  }

  fw::Preferences& prefs() { return fw::Application::current().getPreferences(ConfigManager::kPreferencesName); }
  std::optional<std::string> storedDocument() {
    if (!prefs().contains(ConfigManager::kSettingsKey)) return std::nullopt;
    return prefs().getString(ConfigManager::kSettingsKey);
  }
  void storeDocument(const std::string& text) {
    prefs().putString(ConfigManager::kSettingsKey, text);
    prefs().flush();
  }
  fw::FileHandle legacyFile() { return fw::Application::current().getFiles().local(ConfigManager::kLegacyFile); }

  TestApplication app_;
  std::shared_ptr<MemoryCredentialStore> store_ = std::make_shared<MemoryCredentialStore>();
};

// A settings document with the given values spliced in; everything else at
// its default. Characters are whole "character" elements.
inline std::string settingsDocument(const std::string& elements, const std::string& characters = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings version=\"1.6\">" + elements + "<savedCharacters>" +
         characters + "</savedCharacters></settings>";
}

inline std::string characterElement(const std::string& name, const std::string& world, const std::string& level = "1",
                                    const std::string& password = "") {
  return "<character version=\"1.6\" name=\"" + name + "\" password=\"" + password + "\" worldNr=\"" + world +
         "\" levelNr=\"" + level + "\" lastLogin=\"0\" vocation=\"warrior\" gender=\"male\" savePassword=\"always\"/>";
}

}  // namespace velmar::test
