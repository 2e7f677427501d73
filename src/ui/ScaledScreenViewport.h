#pragma once

#include <optional>

#include "framework/core/ApplicationType.h"
#include "framework/graphics/ScreenViewport.h"

namespace velmar {

// The viewport of every screen: before each update it chooses how many
// world units one screen pixel is worth, so that the interface stays
// readable on dense phone screens and on small desktop windows.
class ScaledScreenViewport : public fw::ScreenViewport {
 public:
  ScaledScreenViewport() = default;

  void update(int screenWidth, int screenHeight, bool centreCamera = false) override;

  // Units per pixel for a screen of that size on that platform (none: no
  // application yet) at that screen density.
  static float unitsPerPixelFor(std::optional<fw::ApplicationType> type, int screenWidth, int screenHeight,
                                float density);
};

}  // namespace velmar
