#pragma once

#include "hud/slots/CooldownOverlay.h"

namespace velmar {

// A timed overlay whose fill shrinks from full to empty over its duration.
class DrainingCooldownOverlay : public TimedCooldownOverlay {
 public:
  using TimedCooldownOverlay::TimedCooldownOverlay;
  float fraction() const override;
};

}  // namespace velmar
