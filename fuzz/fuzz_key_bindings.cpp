// Loads arbitrary bytes as the stored key-bindings file. Every action gets
// the stored key when its entry is a number and its default otherwise; key
// names are made for whatever was stored; and after rebinding one action
// the file holds every binding and every other entry it held before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "core/KeyAction.h"
#include "core/KeyBindings.h"
#include "framework/core/Numbers.h"
#include "framework/core/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsupport::FuzzApplication world("keybinds");
  static bool quiet = (fuzzsupport::silenceLog(), true);
  (void)quiet;
  if (size < 1) return 0;
  const std::filesystem::path file =
      world.localRoot() / "preferences" / (std::string(velmar::KeyBindings::kPreferencesName) + ".xml");
  std::filesystem::create_directories(file.parent_path());
  fuzzsupport::writeBytes(file, data + 1, size - 1);

  fw::Preferences& store = world.app().getPreferences(velmar::KeyBindings::kPreferencesName);
  store.reload();
  velmar::KeyBindings::unload();
  const std::map<std::string, std::string> before = fuzzsupport::tableOf(store);
  for (velmar::KeyAction action : velmar::KeyAction::values()) {
    int32_t stored = 0;
    auto entry = before.find(action.name());
    const bool numeric = entry != before.end() && fw::Numbers::parseInt(entry->second, stored);
    const int expected = numeric ? stored : action.getDefaultKey();
    if (velmar::KeyBindings::getKey(action) != expected) std::abort();
    velmar::KeyBindings::getKeyName(action);
  }

  const velmar::KeyAction changed = velmar::KeyAction::values()[data[0] % velmar::KeyAction::kCount];
  const int key = static_cast<int8_t>(data[0]) * 3;
  velmar::KeyBindings::setKey(changed, key);
  std::map<std::string, std::string> after = fuzzsupport::tableOf(fw::Preferences("check", file));
  for (const auto& [name, value] : before) {
    if (name == changed.name()) continue;
    auto it = after.find(name);
    if (it == after.end() || it->second != value) std::abort();
  }
  if (after[changed.name()] != std::to_string(key)) std::abort();
  velmar::KeyBindings::unload();
  if (velmar::KeyBindings::getKey(changed) != key) std::abort();
  velmar::KeyBindings::unload();
  return 0;
}
