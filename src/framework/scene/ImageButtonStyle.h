#pragma once

#include <memory>

#include "framework/scene/ButtonStyle.h"

namespace fw {

// A button style plus the image shown by state; a state without its own
// image shows imageUp. A plain value: copy it to change one image.
struct ImageButtonStyle : ButtonStyle {
  ImageButtonStyle() = default;
  ImageButtonStyle(std::shared_ptr<Drawable> styleUp, std::shared_ptr<Drawable> styleDown,
                   std::shared_ptr<Drawable> styleChecked, std::shared_ptr<Drawable> styleImageUp,
                   std::shared_ptr<Drawable> styleImageDown, std::shared_ptr<Drawable> styleImageChecked)
      : ButtonStyle(std::move(styleUp), std::move(styleDown), std::move(styleChecked)),
        imageUp(std::move(styleImageUp)),
        imageDown(std::move(styleImageDown)),
        imageChecked(std::move(styleImageChecked)) {}

  std::shared_ptr<Drawable> imageUp;
  std::shared_ptr<Drawable> imageDown;
  std::shared_ptr<Drawable> imageOver;
  std::shared_ptr<Drawable> imageChecked;
  std::shared_ptr<Drawable> imageCheckedOver;
  std::shared_ptr<Drawable> imageDisabled;
};

}  // namespace fw
