#pragma once

#include <functional>
#include <memory>

#include "framework/graphics/Color.h"
#include "framework/scene/ClickListener.h"

namespace fw {
class Drawable;
class Table;
}  // namespace fw

namespace velmar {

// A pickable menu row or button: pressed background while touched, the
// action on click. A drag past the threshold (a scrolling list) drops the
// highlight at once and picks nothing.
class MenuRowClickListener : public fw::ClickListener {
 public:
  MenuRowClickListener(std::function<void()> action, fw::Table& table, int style, float dragThreshold)
      : action_(std::move(action)), table_(&table), style_(style), dragThreshold_(dragThreshold) {}

  // The look the row was built with, put back after a touch instead of the
  // plain background of its style (a strip entry's gold).
  void keepRestingLook(std::shared_ptr<fw::Drawable> background, const fw::Color& color);

  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void touchDragged(fw::InputEvent& event, float x, float y, int pointer) override;
  void touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) override;
  void clicked(fw::InputEvent& event, float x, float y) override;

  bool wasDragged() const { return dragged_; }

 private:
  void showResting();

  std::function<void()> action_;
  fw::Table* table_;  // the row holding this listener
  int style_;
  float dragThreshold_;
  float downStageX_ = 0, downStageY_ = 0;
  bool dragged_ = false;
  std::shared_ptr<fw::Drawable> restingBackground_;
  fw::Color restingColor_{1, 1, 1, 1};
  bool hasRestingLook_ = false;
};

}  // namespace velmar
