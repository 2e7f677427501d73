#pragma once

#include <memory>
#include <optional>

#include "framework/graphics/Color.h"

namespace fw {

class BitmapFont;
class Drawable;

// How a TextField draws. A plain value: copy it to change one field.
// Unset optional colours fall back to fontColor; messageFont to font.
struct TextFieldStyle {
  TextFieldStyle() = default;
  TextFieldStyle(std::shared_ptr<BitmapFont> styleFont, const Color& color, std::shared_ptr<Drawable> styleCursor,
                 std::shared_ptr<Drawable> styleSelection, std::shared_ptr<Drawable> styleBackground)
      : font(std::move(styleFont)),
        fontColor(color),
        background(std::move(styleBackground)),
        cursor(std::move(styleCursor)),
        selection(std::move(styleSelection)) {}

  std::shared_ptr<BitmapFont> font;
  Color fontColor{1, 1, 1, 1};
  std::optional<Color> focusedFontColor;
  std::optional<Color> disabledFontColor;
  std::shared_ptr<Drawable> background;
  std::shared_ptr<Drawable> focusedBackground;
  std::shared_ptr<Drawable> cursor;
  std::shared_ptr<Drawable> selection;
  // The placeholder shown while the field is empty.
  std::shared_ptr<BitmapFont> messageFont;
  std::optional<Color> messageFontColor;
};

}  // namespace fw
