#pragma once

#include "framework/graphics/Vector2.h"

namespace fw {

// How a source size is scaled into a target size.
enum class Scaling {
  none,      // source size unchanged
  fit,       // keep the aspect ratio, as large as fits inside the target
  fill,      // keep the aspect ratio, as small as covers the target
  fillX,     // keep the aspect ratio, width equals the target's
  fillY,     // keep the aspect ratio, height equals the target's
  stretch,   // the target size
  stretchX,  // target width, source height
  stretchY,  // source width, target height
};

Vector2 applyScaling(Scaling scaling, float sourceWidth, float sourceHeight, float targetWidth, float targetHeight);

}  // namespace fw
