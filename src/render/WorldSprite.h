#pragma once

#include <cmath>

#include "framework/graphics/Batch.h"
#include "framework/graphics/TextureRegion.h"

namespace velmar {

// The placement of every map sprite under the y-down world camera: a
// region of w x h with offset (ox, oy) anchored at (x, y) goes to
// (x + ox, y + oy + h) with height -h, so that it shows upright.
class WorldSprite {
 public:
  // The whole number closest to v, halves upward.
  static float nearest(float v) { return std::floor(v + 0.5f); }

  static void draw(fw::Batch& batch, const fw::TextureRegion& region, float x, float y, float offsetX,
                   float offsetY, bool snapToPixel) {
    draw(batch, region, x, y, offsetX, offsetY, static_cast<float>(region.getRegionWidth()),
         static_cast<float>(region.getRegionHeight()), snapToPixel);
  }
  // At a size other than the region's own.
  static void draw(fw::Batch& batch, const fw::TextureRegion& region, float x, float y, float offsetX,
                   float offsetY, float width, float height, bool snapToPixel) {
    float left = x + offsetX;
    float top = y + offsetY + height;
    if (snapToPixel) {
      left = nearest(left);
      top = nearest(top);
    }
    batch.draw(region, left, top, width, -height);
  }
};

}  // namespace velmar
