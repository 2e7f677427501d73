#pragma once

#include <functional>

#include "framework/scene/ChangeListener.h"

namespace velmar {

// Runs its action on each change of the actor it is on: a button press,
// an edit of a field.
class ChangeActionListener : public fw::ChangeListener {
 public:
  explicit ChangeActionListener(std::function<void()> action) : action_(std::move(action)) {}
  void changed(fw::ChangeEvent& event, fw::Actor* actor) override;

 private:
  std::function<void()> action_;
};

}  // namespace velmar
