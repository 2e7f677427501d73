#pragma once

#include "Canvas.h"

namespace velmar::worldart {

// Paints what glows and moves: tile effects (a sparkle, a puff of smoke),
// the light a lamp or fire casts, and the aura's rings around a figure.
class EffectPainter {
 public:
  static constexpr int kEffectFrames = 5;
  static constexpr int kLightSize = 192;
  static constexpr int kAuraFrames = 4;

  static Canvas paintSparkle(int frame);
  static Canvas paintSmoke(int frame);
  // White with alpha falling off from the centre: the light's colour tints it.
  static Canvas paintGlow();
  // The half of the ring behind the figure, or the half in front.
  static Canvas paintAura(int frame, bool front);
};

}  // namespace velmar::worldart
