#pragma once

#include <SDL2/SDL_messagebox.h>

#include <functional>
#include <string>

namespace fw {

// The desktop's modal error dialog. It has no parent window: a crash may be
// reported from any thread, and a dialog owned by the game's window could
// only be shown from the thread that made that window.
class SdlMessageBox {
 public:
  // Shows the dialog; SDL's own by default. Returns 0 when it was shown.
  using Shower = std::function<int(const SDL_MessageBoxData& data, int* pressedButton)>;

  // Blocks until the player closes the dialog; throws std::runtime_error
  // when it cannot be shown (no display, no dialog support), so that the
  // caller can put the text elsewhere.
  static void showError(const std::string& title, const std::string& message, const Shower& show = {});
};

}  // namespace fw
