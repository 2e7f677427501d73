#pragma once

#include <array>
#include <memory>

#include "framework/graphics/Color.h"
#include "framework/graphics/TextureRegion.h"

namespace fw {

class Batch;

// A region cut into nine by four split lines (in texels from each edge):
// the corners keep their size, the edges stretch along their length and
// the middle stretches both ways. When drawn smaller than the corners
// together, the corners shrink proportionally.
class NinePatch {
 public:
  NinePatch(const TextureRegion& region, int left, int right, int top, int bottom);
  NinePatch(std::shared_ptr<Texture> texture, int left, int right, int top, int bottom)
      : NinePatch(TextureRegion(std::move(texture)), left, right, top, bottom) {}

  // (x, y) is the bottom-left corner in a y-up frame.
  void draw(Batch& batch, float x, float y, float width, float height) const;
  void draw(Batch& batch, float x, float y, float originX, float originY, float width, float height, float scaleX,
            float scaleY, float degrees) const;

  float getLeftWidth() const { return static_cast<float>(left_); }
  float getRightWidth() const { return static_cast<float>(right_); }
  float getTopHeight() const { return static_cast<float>(top_); }
  float getBottomHeight() const { return static_cast<float>(bottom_); }
  float getMiddleWidth() const { return static_cast<float>(middleWidth_); }
  float getMiddleHeight() const { return static_cast<float>(middleHeight_); }
  float getTotalWidth() const { return static_cast<float>(left_ + middleWidth_ + right_); }
  float getTotalHeight() const { return static_cast<float>(top_ + middleHeight_ + bottom_); }

  // Padding used by NinePatchDrawable; the splits unless set.
  void setPadding(float left, float right, float top, float bottom);
  float getPadLeft() const { return padLeft_ < 0 ? getLeftWidth() : padLeft_; }
  float getPadRight() const { return padRight_ < 0 ? getRightWidth() : padRight_; }
  float getPadTop() const { return padTop_ < 0 ? getTopHeight() : padTop_; }
  float getPadBottom() const { return padBottom_ < 0 ? getBottomHeight() : padBottom_; }

  // Multiplied with the batch colour when drawing.
  void setColor(const Color& color) { color_ = color; }
  const Color& getColor() const { return color_; }
  const std::shared_ptr<Texture>& getTexture() const { return region_.getTexture(); }

  enum Patch { BottomLeft, BottomCenter, BottomRight, MiddleLeft, MiddleCenter, MiddleRight, TopLeft, TopCenter, TopRight };
  // The region of one patch; empty (zero size) patches have no texture.
  const TextureRegion& getPatch(Patch patch) const { return patches_[patch]; }

 private:
  TextureRegion region_;
  int left_, right_, top_, bottom_;
  int middleWidth_, middleHeight_;
  std::array<TextureRegion, 9> patches_;
  Color color_{1, 1, 1, 1};
  float padLeft_ = -1, padRight_ = -1, padTop_ = -1, padBottom_ = -1;
};

}  // namespace fw
