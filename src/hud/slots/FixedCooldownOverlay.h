#pragma once

#include "hud/slots/CooldownOverlay.h"

namespace velmar {

// An overlay with a fixed fill; the skill button stays usable under it.
class FixedCooldownOverlay : public CooldownOverlay {
 public:
  FixedCooldownOverlay(std::shared_ptr<fw::Texture> pixel, const fw::Color& fill, float fraction)
      : CooldownOverlay(std::move(pixel), fill), fraction_(fraction) {}
  float fraction() const override { return fraction_; }
  bool isTimed() const override { return false; }

 private:
  float fraction_;
};

}  // namespace velmar
