/*
 * Turns screen and stage sizes into a popup's scale, line width and corner. compute fills the
 * layout first, because position reads the mobile flag and scale it leaves behind; on the desktop
 * the pixel sizes are not used and the scale stays 1.
 */
#include "ui/PopupLayout.h"

#include <algorithm>

namespace velmar {

namespace {
// Phone screens are this many pixels wide at scale 1.
constexpr float kMobileBaseWidth = 512;
constexpr float kMobileMinScale = 1.0f;
constexpr float kMobileMaxScale = 3.5f;
// Desktop popups sit a little left of centre.
constexpr float kDesktopShiftLeft = 64;
}  // namespace

PopupLayout PopupLayout::compute(Placement placement, fw::ApplicationType type, int graphicsWidth,
                                 int graphicsHeight, float worldWidth, float worldHeight) {
  PopupLayout layout;
  layout.mobile = fw::isMobile(type);
  float fraction = 0.4f;
  if (layout.mobile) {
    const int base = placement == Placement::Centre ? graphicsWidth : std::min(graphicsWidth, graphicsHeight);
    // A base of 1024 pixels gives scale 2; anything under 512 stays at 1.
    layout.scale = std::clamp(static_cast<float>(base) / kMobileBaseWidth, kMobileMinScale, kMobileMaxScale);
    fraction = placement == Placement::Centre ? 0.8f : 0.9f;
  }
  // Divided by the scale because the panel is enlarged later: 1000 units at 0.8 and scale 2 allow
  // 400, which cover 800 once drawn.
  layout.maxLineWidth = worldWidth * fraction / layout.scale;
  return layout;
}

fw::Vector2 PopupLayout::position(Placement placement, float worldWidth, float worldHeight, float width,
                                  float height) const {
  if (mobile) {
    const float x = (worldWidth - width * scale) / 2;
    // Top placement pins the scaled panel's upper edge at 85% of the stage height, so taller
    // messages grow downwards.
    const float y = placement == Placement::Centre ? (worldHeight - height * scale) / 2
                                                   : 0.85f * worldHeight - height * scale;
    return {x, y};
  }
  const float x = worldWidth / 2 - kDesktopShiftLeft - width / 2;
  // A share of the free height: 600 with a panel of 100 gives 200 for Centre and 400 for Top.
  const float y = (worldHeight - height) * (placement == Placement::Centre ? 0.4f : 0.8f);
  return {x, y};
}

}  // namespace velmar
