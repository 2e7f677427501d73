#pragma once

#include <memory>

#include "framework/graphics/Scaling.h"
#include "framework/scene/Widget.h"

namespace fw {

class Drawable;
class Texture;
class TextureRegion;

// Draws a drawable scaled into the image's bounds by a Scaling and aligned
// by Align bits, tinted by the image's colour. Its preferred size is the
// drawable's minimum size.
class Image : public Widget {
 public:
  explicit Image(std::shared_ptr<Drawable> drawable = nullptr, Scaling scaling = Scaling::stretch, int align = 1);
  explicit Image(const TextureRegion& region, Scaling scaling = Scaling::stretch, int align = 1);
  explicit Image(std::shared_ptr<Texture> texture, Scaling scaling = Scaling::stretch, int align = 1);

  void draw(Batch& batch, float parentAlpha) override;
  void layout() override;

  // Swapping the drawable re-lays out only when its size differs.
  void setDrawable(std::shared_ptr<Drawable> drawable);
  const std::shared_ptr<Drawable>& getDrawable() const { return drawable_; }
  void setScaling(Scaling scaling);
  Scaling getScaling() const { return scaling_; }
  void setAlign(int align);
  int getAlign() const { return align_; }

  float getMinWidth() override { return 0; }
  float getMinHeight() override { return 0; }
  float getPrefWidth() override;
  float getPrefHeight() override;

  // Where the last layout put the drawable, in the image's coordinates.
  float getImageX() const { return imageX_; }
  float getImageY() const { return imageY_; }
  float getImageWidth() const { return imageWidth_; }
  float getImageHeight() const { return imageHeight_; }

 private:
  std::shared_ptr<Drawable> drawable_;
  Scaling scaling_;
  int align_;
  float imageX_ = 0, imageY_ = 0, imageWidth_ = 0, imageHeight_ = 0;
};

}  // namespace fw
