#pragma once

#include <memory>
#include <optional>

#include "framework/graphics/Color.h"
#include "framework/scene/ButtonStyle.h"

namespace fw {

class BitmapFont;

// A button style plus the caption's font and its colour by state; unset
// colours fall back to fontColor. A plain value: copy it to swap the font.
struct TextButtonStyle : ButtonStyle {
  TextButtonStyle() = default;
  TextButtonStyle(std::shared_ptr<Drawable> styleUp, std::shared_ptr<Drawable> styleDown,
                  std::shared_ptr<Drawable> styleChecked, std::shared_ptr<BitmapFont> styleFont)
      : ButtonStyle(std::move(styleUp), std::move(styleDown), std::move(styleChecked)), font(std::move(styleFont)) {}

  std::shared_ptr<BitmapFont> font;
  Color fontColor{1, 1, 1, 1};
  std::optional<Color> downFontColor;
  std::optional<Color> overFontColor;
  std::optional<Color> checkedFontColor;
  std::optional<Color> checkedOverFontColor;
  std::optional<Color> disabledFontColor;
};

}  // namespace fw
