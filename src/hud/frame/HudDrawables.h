#pragma once

#include <memory>

#include "framework/graphics/Color.h"
#include "framework/graphics/Drawable.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/ImageButton.h"

namespace velmar {

// Small drawable factories the HUD's windows share.
class HudDrawables {
 public:
  HudDrawables() = delete;

  // A 1 x 1 texture of one colour, stretched.
  static std::shared_ptr<fw::Drawable> solidDrawable(const fw::Color& colour);
  // The whole texture, or a transparent 1 x 1 drawable when it is missing.
  static std::shared_ptr<fw::Drawable> textureDrawable(const std::shared_ptr<fw::Texture>& texture);
  static std::shared_ptr<fw::Drawable> transparentDrawable();
  // The image shows in both states over the given backgrounds.
  static std::shared_ptr<fw::ImageButton> newImageButton(std::shared_ptr<fw::Drawable> up,
                                                         std::shared_ptr<fw::Drawable> down,
                                                         std::shared_ptr<fw::Drawable> image);
  static std::shared_ptr<fw::Drawable> drawableOrElse(std::shared_ptr<fw::Drawable> first,
                                                      std::shared_ptr<fw::Drawable> second) {
    return first ? first : second;
  }
};

}  // namespace velmar
