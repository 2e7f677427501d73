/*
 * Picks the fixed sizes of a menu from its stage's orientation and works out the centred rectangle
 * its panel rests in. Both use the same strict test, so a square stage counts as landscape.
 */
#include "ui/MenuScreenLayout.h"

#include <algorithm>

namespace velmar {

MenuScreenLayout MenuScreenLayout::forStage(float worldWidth, float worldHeight) {
  return forOrientation(worldHeight > worldWidth);
}

MenuScreenLayout MenuScreenLayout::forOrientation(bool portrait) {
  MenuScreenLayout m;
  m.portrait = portrait;
  if (portrait) {
    m.fontScale = 1.3f;
    m.headerHeight = 70;
    m.toggleRowHeight = 60;
    m.bottomButtonHeight = 70;
    m.sliderWidth = 200;
    m.sliderHeight = 50;
    m.knobSize = 40;
  }
  return m;
}

MenuScreenLayout::PanelBounds MenuScreenLayout::panelBounds(float worldWidth, float worldHeight) {
  float w, h;
  if (worldHeight > worldWidth) {
    w = 0.95f * worldWidth;
    h = 0.9f * worldHeight;
  } else {
    // The outer min beats the floor: a stage 300 wide gives max(180, 320) = 320, then 285.
    w = std::min(std::max(0.6f * worldWidth, 320.0f), 0.95f * worldWidth);
    h = std::min(std::max(0.9f * worldHeight, 220.0f), 0.95f * worldHeight);
  }
  return {(worldWidth - w) / 2, (worldHeight - h) / 2, w, h};
}

}  // namespace velmar
