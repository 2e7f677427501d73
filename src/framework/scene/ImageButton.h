#pragma once

#include <memory>

#include "framework/scene/Button.h"
#include "framework/scene/ImageButtonStyle.h"

namespace fw {

class Cell;
class Image;

// A button with an image (scaled to fit) whose drawable follows the state.
class ImageButton : public Button {
 public:
  explicit ImageButton(ImageButtonStyle style);
  // Up, down and checked images on no background.
  ImageButton(std::shared_ptr<Drawable> imageUp, std::shared_ptr<Drawable> imageDown = nullptr,
              std::shared_ptr<Drawable> imageChecked = nullptr);

  void draw(Batch& batch, float parentAlpha) override;

  void setStyle(ImageButtonStyle style);
  const ImageButtonStyle& getStyle() const { return style_; }
  // Mutable for swapping images at run time (the change shows at the next draw).
  ImageButtonStyle& getStyle() { return style_; }
  Image& getImage() const { return *image_; }
  const std::shared_ptr<Image>& getImagePtr() const { return image_; }
  Cell& getImageCell();

 protected:
  // The image for the current state.
  std::shared_ptr<Drawable> getImageDrawable() const;

 private:
  void updateImage();

  ImageButtonStyle style_;
  std::shared_ptr<Image> image_;
};

}  // namespace fw
