#pragma once

#include "framework/graphics/Vector2.h"

namespace velmar {

// One choice of the resolution menu: a window size and the tile size that
// goes with it.
class ResolutionPreset {
 public:
  ResolutionPreset(fw::Vector2 windowSize, int tileSize) : windowSize_(windowSize), tileSize_(tileSize) {}

  const fw::Vector2& getWindowSize() const { return windowSize_; }
  int getTileSize() const { return tileSize_; }

 private:
  fw::Vector2 windowSize_;
  int tileSize_;
};

}  // namespace velmar
