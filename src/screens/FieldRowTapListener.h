#pragma once

#include <memory>

#include "framework/scene/ClickListener.h"

namespace fw {
class TextField;
}  // namespace fw

namespace velmar {

// A tap on a field row focuses its field, shows the on-screen keyboard and
// puts the cursor after the last character; a tap on the row's reveal
// button is left to that button.
class FieldRowTapListener : public fw::ClickListener {
 public:
  explicit FieldRowTapListener(std::weak_ptr<fw::TextField> field) : field_(std::move(field)) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  std::weak_ptr<fw::TextField> field_;
};

}  // namespace velmar
