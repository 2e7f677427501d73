#pragma once

#include <memory>

#include "framework/scene/ButtonStyle.h"
#include "framework/scene/Table.h"

namespace fw {

class ButtonGroup;
class ClickListener;

// A table that can be pressed and checked, drawn with the background of
// its state. A click toggles the checked state and fires a ChangeEvent
// (cancelling it undoes the toggle). A disabled button neither toggles nor
// fires, but other click listeners added to it are still told of clicks.
class Button : public Table {
 public:
  explicit Button(ButtonStyle style = {});
  // A button holding one actor.
  Button(std::shared_ptr<Actor> child, ButtonStyle style);
  ~Button() override;

  void draw(Batch& batch, float parentAlpha) override;

  void setStyle(ButtonStyle style);
  const ButtonStyle& getStyle() const { return style_; }

  // Through the button group when there is one. Fires a change event when
  // the state changed (for changes by code only while programmatic change
  // events are on).
  void setChecked(bool checked);
  bool isChecked() const { return checked_; }
  void toggle() { setChecked(!checked_); }
  void setProgrammaticChangeEvents(bool on) { programmaticChangeEvents_ = on; }
  void setDisabled(bool disabled) { disabled_ = disabled; }
  bool isDisabled() const { return disabled_; }

  bool isPressed() const;
  bool isOver() const;
  ClickListener& getClickListener() const { return *clickListener_; }
  ButtonGroup* getButtonGroup() const { return group_; }

  float getPrefWidth() override;
  float getPrefHeight() override;
  float getMinWidth() override { return getPrefWidth(); }
  float getMinHeight() override { return getPrefHeight(); }

 protected:
  // The background for the current state.
  virtual std::shared_ptr<Drawable> getBackgroundDrawable() const;
  void setChecked(bool checked, bool fireEvent);

 private:
  friend class ButtonGroup;
  void init();

  ButtonStyle style_;
  std::shared_ptr<ClickListener> clickListener_;
  ButtonGroup* group_ = nullptr;
  bool checked_ = false;
  bool disabled_ = false;
  bool programmaticChangeEvents_ = true;
};

}  // namespace fw
