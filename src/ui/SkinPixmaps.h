#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Pixmap.h"

namespace velmar {

// The small pixmaps the code-built skin is made of. Pure pixel work, so the
// skin's look can be checked without a graphics context. y grows downward
// from the top row.
class SkinPixmaps {
 public:
  // 1 x 1 of one colour.
  static fw::Pixmap solid(const fw::Color& color);
  // (2n + 4) square: a 2-pixel border, a faint inner outline, soft corners.
  static fw::Pixmap panel(const fw::Color& fill, const fw::Color& border, int n);
  // 2 (split + b) + 2 square: a b-pixel border around the fill.
  static fw::Pixmap box(const fw::Color& fill, const fw::Color& border, int b, int split);
  // Rows blend from top to bottom, opaque.
  static fw::Pixmap gradient(int width, int height, const fw::Color& top, const fw::Color& bottom);
  // n x n diamond on transparency.
  static fw::Pixmap diamond(const fw::Color& color, int n);
  // 16 x 1 of the colour at that alpha.
  static fw::Pixmap line(const fw::Color& color, float alpha);
  // 32 x 18 slider track and 32 x 14 slider fill.
  static fw::Pixmap progressTrack();
  static fw::Pixmap progressFill();
};

}  // namespace velmar
