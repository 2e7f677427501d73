#pragma once

namespace velmar {

// Hooks the toolkit into the asset catalogue: the catalogue's grid-cell and
// interface backgrounds become nine-slice drawables (tiled centres), and a
// change of the UI font reaches the skin's styles. Call once at start-up,
// before the catalogue loads.
class UiToolkit {
 public:
  static void installAssetHooks();
};

}  // namespace velmar
