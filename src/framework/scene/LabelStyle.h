#pragma once

#include <memory>

#include "framework/graphics/Color.h"

namespace fw {

class BitmapFont;
class Drawable;

// How a Label draws: the font (shared), its colour and an optional
// background. A plain value: copy it to change one field for one label.
struct LabelStyle {
  LabelStyle() = default;
  LabelStyle(std::shared_ptr<BitmapFont> styleFont, const Color& color)
      : font(std::move(styleFont)), fontColor(color) {}

  std::shared_ptr<BitmapFont> font;
  Color fontColor{1, 1, 1, 1};
  std::shared_ptr<Drawable> background;
};

}  // namespace fw
