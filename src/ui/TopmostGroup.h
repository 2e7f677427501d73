#pragma once

#include "framework/scene/Group.h"

namespace velmar {

// A group that moves itself to the front of its stage every frame while it
// has children.
class TopmostGroup : public fw::Group {
 public:
  void act(float delta) override;
};

}  // namespace velmar
