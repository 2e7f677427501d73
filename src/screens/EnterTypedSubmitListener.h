#pragma once

#include <functional>

#include "framework/scene/TextFieldListener.h"

namespace velmar {

// A line feed or carriage return typed into the field (an on-screen
// keyboard's return key) submits as Enter does.
class EnterTypedSubmitListener : public fw::TextFieldListener {
 public:
  explicit EnterTypedSubmitListener(std::function<void()> submit) : submit_(std::move(submit)) {}
  void keyTyped(fw::TextField& field, char32_t character) override;

 private:
  std::function<void()> submit_;
};

}  // namespace velmar
