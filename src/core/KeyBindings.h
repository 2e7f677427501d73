#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/KeyAction.h"

namespace fw {
class Preferences;
}

namespace velmar {

// The key bound to each action, kept in the preferences "velmar_keybinds"
// (one integer per action under its member name) and loaded on first use.
// Every change is written through at once. Render thread only.
class KeyBindings {
 public:
  static constexpr const char* kPreferencesName = "velmar_keybinds";

  static void ensureLoaded();
  // Reads every action's stored key, or its default when none is stored.
  static void load();
  static int getKey(KeyAction action);
  // The framework's display name of the bound key.
  static std::string getKeyName(KeyAction action);
  // True when the bound key went down during the current frame.
  static bool isJustPressed(KeyAction action);
  static void setKey(KeyAction action, int keycode);
  // The other actions bound to the same key as this one, in member order.
  // A shared key triggers all of them, so the menus point such keys out.
  static std::vector<KeyAction> othersOnKey(KeyAction action);
  // Writes every default, one write and flush each.
  static void resetDefaults();
  // Forgets what was loaded; the next use reads the store again (a new
  // application, or a test's fresh start).
  static void unload();

 private:
  static std::map<KeyAction, int>& bindings();
  static fw::Preferences*& store();
};

}  // namespace velmar
