#pragma once

#include "framework/graphics/Scaling.h"
#include "framework/graphics/Viewport.h"

namespace fw {

// A world of fixed size scaled into the window by a Scaling and centred;
// what is left of the window stays outside the viewport.
class ScalingViewport : public Viewport {
 public:
  ScalingViewport(Scaling scaling, float worldWidth, float worldHeight,
                  std::shared_ptr<OrthographicCamera> camera = std::make_shared<OrthographicCamera>());

  void update(int screenWidth, int screenHeight, bool centreCamera = false) override;

  Scaling getScaling() const { return scaling_; }
  void setScaling(Scaling scaling) { scaling_ = scaling; }

 private:
  Scaling scaling_;
};

}  // namespace fw
