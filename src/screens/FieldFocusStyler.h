#pragma once

#include <memory>

#include "framework/scene/FocusListener.h"
#include "framework/scene/TextFieldStyle.h"

namespace fw {
class Table;
class TextField;
}  // namespace fw

namespace velmar {

// Shows which field has the keyboard: the focused style and the highlighted
// row background while it has it, the plain ones after.
class FieldFocusStyler : public fw::FocusListener {
 public:
  FieldFocusStyler(std::weak_ptr<fw::Table> row, fw::TextFieldStyle focused, fw::TextFieldStyle unfocused)
      : row_(std::move(row)), focused_(std::move(focused)), unfocused_(std::move(unfocused)) {}
  void keyboardFocusChanged(fw::FocusEvent& event, fw::Actor* actor, bool focused) override;

 private:
  std::weak_ptr<fw::Table> row_;
  fw::TextFieldStyle focused_;
  fw::TextFieldStyle unfocused_;
};

}  // namespace velmar
