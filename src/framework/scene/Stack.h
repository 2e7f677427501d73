#pragma once

#include <memory>

#include "framework/scene/WidgetGroup.h"

namespace fw {

// Children on top of each other, each sized to the stack. Its min and pref
// sizes are the largest of its children's; hidden children count neither
// for drawing nor for hits. Touchable: children only.
class Stack : public WidgetGroup {
 public:
  Stack();

  void add(std::shared_ptr<Actor> actor) { addActor(std::move(actor)); }
  void layout() override;
  void invalidate() override;

  float getPrefWidth() override;
  float getPrefHeight() override;
  float getMinWidth() override;
  float getMinHeight() override;
  float getMaxWidth() override;
  float getMaxHeight() override;

 private:
  void computeSize();

  bool sizeInvalid_ = true;
  float prefWidth_ = 0, prefHeight_ = 0, minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

}  // namespace fw
