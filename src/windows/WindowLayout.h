#pragma once

namespace velmar {

// The layout choice the game's windows share: phones, tablets and
// application windows taller than wide take the compact layout (full-width
// panels, touch-sized rows); desktop windows the regular one.
class WindowLayout {
 public:
  WindowLayout() = delete;
  // False without a running application.
  static bool isCompact();
};

}  // namespace velmar
