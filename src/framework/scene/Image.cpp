/*
 * Fits a drawable into a widget's bounds and draws it there in the widget's colour. The setters
 * swap the drawable or its placement and mark the layout stale; layout then turns the drawable's
 * minimum size into an image rectangle relative to the widget. draw validates first, so pending
 * changes reach that rectangle before it is added to the widget's position.
 */
#include "framework/scene/Image.h"

#include "framework/graphics/Align.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/Drawable.h"
#include "framework/graphics/TextureRegionDrawable.h"

namespace fw {

Image::Image(std::shared_ptr<Drawable> drawable, Scaling scaling, int align) : scaling_(scaling), align_(align) {
  setDrawable(std::move(drawable));
  setSize(getPrefWidth(), getPrefHeight());
}

Image::Image(const TextureRegion& region, Scaling scaling, int align)
    : Image(std::make_shared<TextureRegionDrawable>(region), scaling, align) {}

Image::Image(std::shared_ptr<Texture> texture, Scaling scaling, int align)
    : Image(std::make_shared<TextureRegionDrawable>(std::move(texture)), scaling, align) {}

void Image::setDrawable(std::shared_ptr<Drawable> drawable) {
  if (drawable_ == drawable) return;
  // The minimum size doubles as the preferred size, so a swap at equal size cannot move the
  // parents' layouts. Going to or from null takes the hierarchy route.
  bool sameSize = drawable && drawable_ && drawable->getMinWidth() == drawable_->getMinWidth() &&
                  drawable->getMinHeight() == drawable_->getMinHeight();
  drawable_ = std::move(drawable);
  if (sameSize) {
    invalidate();
  } else {
    invalidateHierarchy();
  }
}

void Image::setScaling(Scaling scaling) {
  scaling_ = scaling;
  invalidate();
}

void Image::setAlign(int align) {
  align_ = align;
  invalidate();
}

float Image::getPrefWidth() { return drawable_ ? drawable_->getMinWidth() : 0; }
float Image::getPrefHeight() { return drawable_ ? drawable_->getMinHeight() : 0; }

void Image::layout() {
  // Without a drawable the rectangle of the last layout stays as it was.
  if (!drawable_) return;
  float regionWidth = drawable_->getMinWidth(), regionHeight = drawable_->getMinHeight();
  float width = getWidth(), height = getHeight();
  Vector2 size = applyScaling(scaling_, regionWidth, regionHeight, width, height);
  imageWidth_ = size.x;
  imageHeight_ = size.y;
  if (Align::isLeft(align_)) {
    imageX_ = 0;
  } else if (Align::isRight(align_)) {
    imageX_ = width - imageWidth_;
  } else {
    // An image 40 wide in a width of 100 starts at 50 - 20 = 30.
    imageX_ = width / 2 - imageWidth_ / 2;
  }
  if (Align::isTop(align_)) {
    imageY_ = height - imageHeight_;
  } else if (Align::isBottom(align_)) {
    imageY_ = 0;
  } else {
    imageY_ = height / 2 - imageHeight_ / 2;
  }
}

void Image::draw(Batch& batch, float parentAlpha) {
  validate();
  if (!drawable_) return;
  const Color& color = getColor();
  batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
  float x = getX(), y = getY(), scaleX = getScaleX(), scaleY = getScaleY();
  if (auto* transform = dynamic_cast<TransformDrawable*>(drawable_.get())) {
    float rotation = getRotation();
    if (scaleX != 1 || scaleY != 1 || rotation != 0) {
      // The origin is passed relative to the image's corner, so the pivot stays at the widget's
      // origin: origin 50 with imageX_ 30 gives 20.
      transform->draw(batch, x + imageX_, y + imageY_, getOriginX() - imageX_, getOriginY() - imageY_, imageWidth_,
                      imageHeight_, scaleX, scaleY, rotation);
      return;
    }
  }
  // Scaling on this path grows the image from its own corner; origin and rotation play no part.
  drawable_->draw(batch, x + imageX_, y + imageY_, imageWidth_ * scaleX, imageHeight_ * scaleY);
}

}  // namespace fw
