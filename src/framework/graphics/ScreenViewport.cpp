/*
 * Ties the world size to the window: at 0.5 units per pixel an 800 by 600 window gives a 400 by
 * 300 world.
 */
#include "framework/graphics/ScreenViewport.h"

namespace fw {

ScreenViewport::ScreenViewport(std::shared_ptr<OrthographicCamera> camera) : Viewport(std::move(camera)) {}

void ScreenViewport::update(int screenWidth, int screenHeight, bool centreCamera) {
  setScreenBounds(0, 0, screenWidth, screenHeight);
  setWorldSize(static_cast<float>(screenWidth) * unitsPerPixel_, static_cast<float>(screenHeight) * unitsPerPixel_);
  Viewport::update(screenWidth, screenHeight, centreCamera);
}

}  // namespace fw
