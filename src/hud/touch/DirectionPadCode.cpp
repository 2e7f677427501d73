/*
 * Turns a touch point on the pad into a direction code and passes the code on when it changes.
 */
#include "hud/touch/DirectionPadCode.h"

#include <algorithm>
#include <cmath>

namespace velmar {

int DirectionPadCode::codeAt(float x, float y, float width, float height) {
  const float dx = x - width / 2;
  const float dy = y - height / 2;
  const float dead = kDeadZone * std::min(width, height) / 2;
  if (std::fabs(dx) < dead && std::fabs(dy) < dead) return 0;
  if (std::fabs(dx) >= std::fabs(dy)) return dx >= 0 ? 101 : 103;
  return dy >= 0 ? 100 : 102;
}

void DirectionPadCode::update(float x, float y, float width, float height) {
  const int code = codeAt(x, y, width, height);
  // Crossing the dead zone keeps lastSent_, so coming back to the same direction sends nothing
  // until reset().
  if (code == 0 || code == lastSent_) return;
  lastSent_ = code;
  if (consumer_) consumer_(code);
}

}  // namespace velmar
