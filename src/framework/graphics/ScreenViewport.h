#pragma once

#include "framework/graphics/Viewport.h"

namespace fw {

// The whole window, with the world size equal to the window size times the
// units per pixel.
class ScreenViewport : public Viewport {
 public:
  explicit ScreenViewport(std::shared_ptr<OrthographicCamera> camera = std::make_shared<OrthographicCamera>());

  void update(int screenWidth, int screenHeight, bool centreCamera = false) override;

  float getUnitsPerPixel() const { return unitsPerPixel_; }
  void setUnitsPerPixel(float unitsPerPixel) { unitsPerPixel_ = unitsPerPixel; }

 private:
  float unitsPerPixel_ = 1;
};

}  // namespace fw
