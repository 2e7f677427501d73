#pragma once

#include <functional>

namespace fw {

class TextField;

// Told after the field handled each typed character (also the ones it
// refused or ignored), while it has the keyboard focus.
class TextFieldListener {
 public:
  using TypedFn = std::function<void(TextField& field, char32_t character)>;

  TextFieldListener() = default;
  explicit TextFieldListener(TypedFn onTyped) : onTyped_(std::move(onTyped)) {}
  virtual ~TextFieldListener() = default;

  virtual void keyTyped(TextField& field, char32_t character) {
    if (onTyped_) onTyped_(field, character);
  }

 private:
  TypedFn onTyped_;
};

}  // namespace fw
