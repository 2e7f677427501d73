#pragma once

#include <memory>

#include "framework/scene/ChangeListener.h"

namespace fw {
class TextField;
}  // namespace fw

namespace velmar {

// Each press of the reveal button flips the field between masked and shown
// and switches the button between its hide and show images.
class PasswordRevealListener : public fw::ChangeListener {
 public:
  explicit PasswordRevealListener(std::weak_ptr<fw::TextField> field) : field_(std::move(field)) {}
  void changed(fw::ChangeEvent& event, fw::Actor* actor) override;
  bool isMasked() const { return masked_; }

 private:
  std::weak_ptr<fw::TextField> field_;
  bool masked_ = true;
};

}  // namespace velmar
