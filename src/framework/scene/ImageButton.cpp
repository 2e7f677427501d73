/*
 * Keeps a button's image in step with its state. The full style stays here while its ButtonStyle
 * part goes to Button; each draw picks the drawable for the current state and hands it to the
 * child image before the base class draws.
 */
#include "framework/scene/ImageButton.h"

#include "framework/graphics/Scaling.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Image.h"

namespace fw {

ImageButton::ImageButton(ImageButtonStyle style) : Button(static_cast<ButtonStyle>(style)) {
  style_ = std::move(style);
  image_ = std::make_shared<Image>(std::shared_ptr<Drawable>(), Scaling::fit);
  add(image_);
  updateImage();
  setSize(getPrefWidth(), getPrefHeight());
}

namespace {
ImageButtonStyle imagesOnly(std::shared_ptr<Drawable> up, std::shared_ptr<Drawable> down,
                            std::shared_ptr<Drawable> checked) {
  ImageButtonStyle style;
  style.imageUp = std::move(up);
  style.imageDown = std::move(down);
  style.imageChecked = std::move(checked);
  return style;
}
}  // namespace

ImageButton::ImageButton(std::shared_ptr<Drawable> imageUp, std::shared_ptr<Drawable> imageDown,
                         std::shared_ptr<Drawable> imageChecked)
    : ImageButton(imagesOnly(std::move(imageUp), std::move(imageDown), std::move(imageChecked))) {}

void ImageButton::setStyle(ImageButtonStyle style) {
  style_ = std::move(style);
  Button::setStyle(style_);
  // The image exists only once the constructor has made it.
  if (image_) updateImage();
}

Cell& ImageButton::getImageCell() { return *getCell(image_.get()); }

std::shared_ptr<Drawable> ImageButton::getImageDrawable() const {
  // The first match wins, and a state without its own image falls through. Checked and hovered
  // with only imageChecked and imageOver set gives imageChecked.
  if (isDisabled() && style_.imageDisabled) return style_.imageDisabled;
  if (isPressed() && style_.imageDown) return style_.imageDown;
  if (isChecked()) {
    if (isOver() && style_.imageCheckedOver) return style_.imageCheckedOver;
    if (style_.imageChecked) return style_.imageChecked;
  }
  if (isOver() && style_.imageOver) return style_.imageOver;
  return style_.imageUp;
}

void ImageButton::updateImage() { image_->setDrawable(getImageDrawable()); }

void ImageButton::draw(Batch& batch, float parentAlpha) {
  // Cheap to repeat each frame, since Image::setDrawable returns at once for the same drawable.
  updateImage();
  Button::draw(batch, parentAlpha);
}

}  // namespace fw
