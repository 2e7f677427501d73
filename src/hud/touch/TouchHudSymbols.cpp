/*
 * Turns a stage size, the settings and a few texture measures into the numbers one touch layout
 * pass works with. compute picks the landscape or portrait branch, and both begin by writing the
 * zoom factor into the settings, since slot and column are built on it. Calling it therefore
 * changes the settings object as well as returning a result.
 */
#include "hud/touch/TouchHudSymbols.h"

#include <algorithm>

#include "core/ClientSettings.h"

namespace velmar {

namespace {

float zoomFor(ClientSettings* settings, float size) {
  if (settings == nullptr) return 1;
  settings->setZoomFactor(size);
  // The result is what the settings report after being given the size, not the size itself.
  return settings->getZoomFactor();
}

float tileOf(const ClientSettings* settings) {
  return settings != nullptr ? static_cast<float>(settings->getTileSize()) : 32.0f;
}

}  // namespace

TouchHudSymbols TouchHudSymbols::compute(float width, float height, ClientSettings* settings,
                                         const TouchHudMeasures& measures) {
  // Only a stage wider than high is landscape; a square one is portrait.
  if (width > height) return landscapeFor(width, height, settings);
  return portraitFor(width, height, settings, measures);
}

TouchHudSymbols TouchHudSymbols::landscapeFor(float width, float height, ClientSettings* settings) {
  TouchHudSymbols s;
  s.landscape = true;
  s.zoom = zoomFor(settings, height);
  s.tile = tileOf(settings);
  s.slotScale = landscapeSlotScale(s.zoom);
  s.slot = s.tile * s.slotScale;
  s.column = 3 * s.slot + 4;
  s.sidePanel = s.column + 8;
  // With no settings on a 1280 wide stage, slot is 35.2, column 109.6 and sidePanel 117.6, so
  // rightX is 1166.4 and the column ends at 1276, 4 short of the edge.
  s.rightX = width - s.sidePanel + 4;
  s.mirrored = settings != nullptr && settings->isLandscapeHudMirrored();
  s.gridX = s.mirrored ? s.rightX : 4;
  s.slotX = s.mirrored ? 4 : s.rightX;
  s.textScale = std::max(1.0f, std::min(height / 720.0f, 2.0f));
  s.panelScaleY = 1.98f * s.textScale;
  s.panelScaleX = 1.25f * s.panelScaleY;
  s.fontScale = 1.485f * s.textScale;
  s.creatureScale = 0.8f * s.panelScaleY;
  return s;
}

TouchHudSymbols TouchHudSymbols::portraitFor(float width, float height, ClientSettings* settings,
                                             const TouchHudMeasures& m) {
  (void)height;
  TouchHudSymbols s;
  s.zoom = zoomFor(settings, width);
  s.tile = tileOf(settings);
  s.slotScale = s.zoom;
  s.slot = s.tile * s.zoom;
  s.column = 3 * s.slot + 4;
  s.gridX = 4;
  if (m.hasCounterBar) {
    // A bar half as wide as the column gives q = 2 and reserves 1.8 times its height; the reserve
    // never drops below the unscaled height.
    const float q = m.counterBarWidth > 0 ? s.column / m.counterBarWidth : s.zoom;
    s.counterReserve = m.counterBarHeight * std::max(1.0f, 0.9f * q);
  }
  s.minimapHeight = std::max(s.slot, s.column - s.counterReserve - 2);
  // While the minimap is not held at its one-slot minimum, both arguments equal 2 * column + 2;
  // the second wins only once that minimum applies.
  s.bottomHeight = std::max(2 * s.column + 2, s.column + s.counterReserve + 4 + s.minimapHeight);
  s.minimapY = s.column + s.counterReserve + 8;

  s.textScale = std::max(1.0f, std::min(width / 720.0f, 2.0f));
  const float g = m.statusTextureWidth > 0 ? m.statusTextureWidth : kMissingTextureWidth;
  const float g2 = m.creatureTextureWidth > 0 ? m.creatureTextureWidth : g;
  // Keeps both bars within the width: two missing textures on a 720 wide stage need 429 units, so
  // 696 / 429 gives about 1.62 instead of 2.
  s.statusScale = std::min(2 * s.textScale, (width - 24) / std::max(1.0f, 1.1f * g + 1.5f * g2));
  s.panelScaleX = 1.1f * s.statusScale;
  s.panelScaleY = s.statusScale;
  s.fontScale = 0.75f * s.statusScale;
  if (m.notchAllowance > 0 && m.statusImageWidth > 0) {
    const float room = width / 2 - m.notchAllowance - 12;
    const float panel = m.statusImageWidth * s.panelScaleX;
    if (room > 0 && panel > room) {
      // statusScale stays unreduced, because the creature bar below is still sized and placed from
      // it.
      s.notchFactor = room / panel;
      s.panelScaleX *= s.notchFactor;
      s.panelScaleY *= s.notchFactor;
      s.fontScale *= s.notchFactor;
    }
  }

  s.creatureScale = s.statusScale;
  if (m.notchOffset > 0) {
    const float room = width - 16 - m.notchOffset;
    if (room > 0 && g2 * s.statusScale > room) s.creatureScale = std::max(0.55f * s.statusScale, room / g2);
  }
  s.creatureLeft = std::max(4 + g * 1.1f * s.statusScale + 16, m.notchOffset);
  return s;
}

float TouchHudSymbols::landscapeSlotScale(float zoom) { return std::min(zoom, 1.6f) * 1.1f; }

}  // namespace velmar
