/*
 * Keeps the action-to-key map in memory and mirrors it to the application's preferences. The map
 * and the store pointer are statics shared by all callers; a null pointer means nothing is loaded,
 * and the first query or change then fills the map. A change goes to the map before the store.
 */
#include "core/KeyBindings.h"

#include "core/CollectionUtils.h"
#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "framework/core/Log.h"

namespace velmar {

std::map<KeyAction, int>& KeyBindings::bindings() {
  static std::map<KeyAction, int> map;
  return map;
}

fw::Preferences*& KeyBindings::store() {
  static fw::Preferences* prefs = nullptr;
  return prefs;
}

void KeyBindings::ensureLoaded() {
  if (store() == nullptr) load();
}

void KeyBindings::load() {
  fw::Preferences& prefs = fw::Application::current().getPreferences(kPreferencesName);
  // The store belongs to the application and is only borrowed here, so unload must come before a
  // new application is used.
  store() = &prefs;
  for (KeyAction action : KeyAction::values()) {
    bindings()[action] = prefs.getInteger(action.name(), action.getDefaultKey());
  }
}

int KeyBindings::getKey(KeyAction action) {
  ensureLoaded();
  return CollectionUtils::getOrDefault(bindings(), action, action.getDefaultKey());
}

std::string KeyBindings::getKeyName(KeyAction action) { return fw::Keys::toString(getKey(action)); }

bool KeyBindings::isJustPressed(KeyAction action) {
  ensureLoaded();
  return fw::Application::current().getInput().isKeyJustPressed(getKey(action));
}

void KeyBindings::setKey(KeyAction action, int keycode) {
  ensureLoaded();
  bindings()[action] = keycode;
  fw::Preferences& prefs = *store();
  prefs.putInteger(action.name(), keycode);
  try {
    prefs.flush();
  } catch (const std::exception& e) {
    // The binding holds for this run; the store keeps its previous file.
    fw::Log::error("KeyBindings", "Failed to save key bindings", e);
  }
}

std::vector<KeyAction> KeyBindings::othersOnKey(KeyAction action) {
  const int key = getKey(action);
  std::vector<KeyAction> others;
  for (KeyAction other : KeyAction::values()) {
    // With CHAT rebound to Q and the other defaults kept, asking for CHAT gives USE_SKILL_1.
    if (other != action && getKey(other) == key) others.push_back(other);
  }
  return others;
}

void KeyBindings::resetDefaults() {
  ensureLoaded();
  for (KeyAction action : KeyAction::values()) setKey(action, action.getDefaultKey());
}

void KeyBindings::unload() {
  // Clearing the map alone would not cause a reload, because ensureLoaded looks only at this
  // pointer.
  store() = nullptr;
  bindings().clear();
}

}  // namespace velmar
