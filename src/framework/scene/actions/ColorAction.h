#pragma once

#include "framework/graphics/Color.h"
#include "framework/scene/actions/TemporalAction.h"

namespace fw {

// Changes the target's colour from the colour it has when the action
// starts to the end colour.
class ColorAction : public TemporalAction {
 public:
  ColorAction(const Color& end, float duration, std::optional<Interpolation> interpolation)
      : TemporalAction(duration, interpolation), end_(end) {}
  const Color& getEndColor() const { return end_; }
  void setEndColor(const Color& end) { end_ = end; }

 protected:
  void begin() override;
  void update(float percent) override;

 private:
  Color start_, end_;
};

}  // namespace fw
