#pragma once

#include "hud/slots/CooldownOverlay.h"

namespace velmar {

// A timed overlay whose fill grows from empty to full over its duration.
class FillingCooldownOverlay : public TimedCooldownOverlay {
 public:
  using TimedCooldownOverlay::TimedCooldownOverlay;
  float fraction() const override;
};

}  // namespace velmar
