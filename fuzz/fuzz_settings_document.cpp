// Loads arbitrary bytes as the stored settings document. Whatever the
// input, loading must not crash, and the document stored afterwards must be
// the one given or read back with every saved character the load kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "core/MemoryCredentialStore.h"
#include "framework/core/HeadlessApplication.h"
#include "framework/core/Log.h"
#include "framework/core/XmlReader.h"

namespace {

struct World {
  World() {
    char pattern[] = "/tmp/velmar-fuzz-settings-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) std::abort();
    fw::HeadlessConfig config;
    config.type = fw::ApplicationType::iOS;
    config.internalRoot = std::string(dir) + "/internal";
    config.localRoot = std::string(dir) + "/local";
    app = std::make_unique<fw::HeadlessApplication>(listener, config);
    fw::Log::setSink(std::make_shared<fw::CapturingLogSink>());
  }
  fw::NullApplicationListener listener;
  std::unique_ptr<fw::HeadlessApplication> app;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string text(reinterpret_cast<const char*>(data), size);
  fw::Preferences& prefs = world.app->getPreferences(velmar::ConfigManager::kPreferencesName);
  prefs.putString(velmar::ConfigManager::kSettingsKey, text);
  velmar::ClientSettings settings(velmar::ClientConfig::defaults());
  settings.setMachineIdSource([] { return std::optional<std::string>(); });
  settings.setCredentialStore(std::make_shared<velmar::MemoryCredentialStore>());
  velmar::ConfigManager::load(settings);
  std::string stored = prefs.getString(velmar::ConfigManager::kSettingsKey);
  // A load that failed part-way leaves the stored document as it was.
  if (stored == text) return 0;
  std::unique_ptr<fw::XmlElement> root = fw::XmlReader::parse(stored);
  fw::XmlElement* list = root->getChildByName("savedCharacters");
  if (list == nullptr || list->getChildrenByName("character").size() != settings.getSavedCharacterCount()) std::abort();
  return 0;
}
