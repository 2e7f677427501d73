/*
 * Computes the size a source takes in a target under each scaling mode; it gives no position.
 * Modes that keep the aspect ratio derive one factor and apply it to both sides, so the source
 * sides they divide by must not be zero.
 */
#include "framework/graphics/Scaling.h"

namespace fw {

Vector2 applyScaling(Scaling scaling, float sourceWidth, float sourceHeight, float targetWidth, float targetHeight) {
  switch (scaling) {
    case Scaling::fit: {
      float targetRatio = targetHeight / targetWidth;
      float sourceRatio = sourceHeight / sourceWidth;
      // Picks the smaller factor: 100x50 into 200x200 compares 1 with 0.5, scales by 2 and gives
      // 200x100.
      float scale = targetRatio > sourceRatio ? targetWidth / sourceWidth : targetHeight / sourceHeight;
      return {sourceWidth * scale, sourceHeight * scale};
    }
    case Scaling::fill: {
      float targetRatio = targetHeight / targetWidth;
      float sourceRatio = sourceHeight / sourceWidth;
      // The reversed comparison picks the larger factor: 100x50 into 200x200 scales by 4 and gives
      // 400x200.
      float scale = targetRatio < sourceRatio ? targetWidth / sourceWidth : targetHeight / sourceHeight;
      return {sourceWidth * scale, sourceHeight * scale};
    }
    case Scaling::fillX: {
      float scale = targetWidth / sourceWidth;
      return {sourceWidth * scale, sourceHeight * scale};
    }
    case Scaling::fillY: {
      float scale = targetHeight / sourceHeight;
      return {sourceWidth * scale, sourceHeight * scale};
    }
    case Scaling::stretch:
      return {targetWidth, targetHeight};
    case Scaling::stretchX:
      return {targetWidth, sourceHeight};
    case Scaling::stretchY:
      return {sourceWidth, targetHeight};
    case Scaling::none:
      break;
  }
  return {sourceWidth, sourceHeight};
}

}  // namespace fw
