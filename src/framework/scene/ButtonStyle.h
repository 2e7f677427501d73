#pragma once

#include <memory>

namespace fw {

class Drawable;

// Backgrounds of a Button by state. A plain value: copy it to change one.
// A state without its own drawable falls back to up (checkedOver to checked).
struct ButtonStyle {
  ButtonStyle() = default;
  ButtonStyle(std::shared_ptr<Drawable> styleUp, std::shared_ptr<Drawable> styleDown,
              std::shared_ptr<Drawable> styleChecked)
      : up(std::move(styleUp)), down(std::move(styleDown)), checked(std::move(styleChecked)) {}

  std::shared_ptr<Drawable> up;
  std::shared_ptr<Drawable> down;
  std::shared_ptr<Drawable> over;
  std::shared_ptr<Drawable> checked;
  std::shared_ptr<Drawable> checkedOver;
  std::shared_ptr<Drawable> disabled;
};

}  // namespace fw
