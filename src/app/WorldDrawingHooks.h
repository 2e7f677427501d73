#pragma once

namespace velmar {

class ClientSettings;

// Connects the world drawing to the catalogue and the menus below it: the
// spell-effect step of the graphics reload, the HUD portrait and the
// creature icons of server menus.
class WorldDrawingHooks {
 public:
  // settings serve the menu icons whose spec carries none.
  static void install(ClientSettings& settings);
};

}  // namespace velmar
