#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace velmar {

// A click that a drag of more than 10 units (in x or in y, from where the
// touch went down) turns into no click: a swipe that scrolls a grid never
// picks a cell.
class DragTolerantClickListener : public fw::ClickListener {
 public:
  static constexpr float kTolerance = 10.0f;

  explicit DragTolerantClickListener(std::function<void()> action) : action_(std::move(action)) {}
  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(fw::InputEvent& event, float x, float y, int pointer) override;
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  std::function<void()> action_;
  bool dragged_ = false;
  float downX_ = 0;
  float downY_ = 0;
};

}  // namespace velmar
