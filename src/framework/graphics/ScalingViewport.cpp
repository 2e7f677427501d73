/*
 * Fits the world into the window by the chosen scaling, centres the result as the screen bounds,
 * then hands over to the base update.
 */
#include "framework/graphics/ScalingViewport.h"

#include "framework/core/Numbers.h"

namespace fw {

ScalingViewport::ScalingViewport(Scaling scaling, float worldWidth, float worldHeight,
                                 std::shared_ptr<OrthographicCamera> camera)
    : Viewport(std::move(camera)), scaling_(scaling) {
  setWorldSize(worldWidth, worldHeight);
}

void ScalingViewport::update(int screenWidth, int screenHeight, bool centreCamera) {
  Vector2 scaled = applyScaling(scaling_, getWorldWidth(), getWorldHeight(), static_cast<float>(screenWidth),
                                static_cast<float>(screenHeight));
  int width = Numbers::roundHalfUp(scaled.x);
  int height = Numbers::roundHalfUp(scaled.y);
  // An 800x600 world in a 1000x600 window gets x 100 with fit. With fill it becomes 1000x750, and
  // y is -75.
  setScreenBounds((screenWidth - width) / 2, (screenHeight - height) / 2, width, height);
  Viewport::update(screenWidth, screenHeight, centreCamera);
}

}  // namespace fw
