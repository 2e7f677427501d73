#pragma once

#include "framework/graphics/Color.h"

namespace velmar {

class LightSource;

// One light to draw this frame: the source, its tint and the world pixel
// position of its sprite's anchor. Pooled (FrameLights).
struct LightInstance {
  const LightSource* source = nullptr;
  fw::Color color{1, 1, 1, 1};
  float x = 0;
  float y = 0;
};

}  // namespace velmar
