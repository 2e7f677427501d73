#include "hud/slots/SlotMenuPlacement.h"

#include <algorithm>

namespace velmar {

SlotMenuPlacement::Vertical SlotMenuPlacement::vertical(float y, float m, float th, float stageHeight) {
  if (y + 2 * m + th + 2 <= stageHeight) return {y + m + th + 2, -2 - th, true};
  return {std::max(2.0f, y - th - m - 2), m + 2, false};
}

float SlotMenuPlacement::takeMenuX(float x, float m, float stageWidth) { return std::max(0.0f, std::min(x, stageWidth - m)); }

float SlotMenuPlacement::slotMenuX(float x, float m, float menuWidth, float stageWidth) {
  const float centre = x + m / 2;
  // min first, then max: the bounds cross on a stage narrower than the menu.
  return std::max(0.0f, std::min(centre - menuWidth / 2, stageWidth - menuWidth));
}

float SlotMenuPlacement::triangleX(float x, float m, float menuX, float menuWidth, float tw) {
  const float low = menuX + tw / 2;
  const float high = menuX + menuWidth - tw / 2;
  const float centre = x + m / 2;
  // A menu narrower than the triangle keeps it at its left end.
  const float at = high < low ? low : std::clamp(centre, low, high);
  return at - menuX - tw / 2;
}

}  // namespace velmar
