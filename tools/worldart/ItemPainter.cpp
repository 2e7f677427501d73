/*
 * Paints items, skill icons and HUD pictures on a fresh tile-sized canvas from hand-placed
 * rectangles, ellipses and lines. The pixel numbers assume a 64-pixel tile with its middle at
 * 32,32, so another tile size would need them redone. paintItem fills its canvas through the
 * shared paint function and then outlines it, while paintIcon and paintHudIcon draw directly and
 * choose their own outline. Shapes go back to front, since a later one covers an earlier one, and
 * holes are cleared after the shape they cut.
 */
#include "ItemPainter.h"

#include <cmath>

#include "WorldArtIds.h"

namespace velmar::worldart {

namespace {

using C = Canvas;
constexpr uint32_t kInk = C::rgb(30, 24, 22);
constexpr float kPi = 3.14159265f;

// Repeats the line width times width times, shifted right and down, so the stroke grows away from
// the given points instead of being centred on them. Width 3 from 22,42 also starts at 24,44; a
// width of 0 draws nothing.
void thick(C& c, int x0, int y0, int x1, int y1, int width, uint32_t colour) {
  for (int dx = 0; dx < width; ++dx) {
    for (int dy = 0; dy < width; ++dy) c.line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, colour);
  }
}

// The liquid is laid over the glass, smaller and 2 pixels lower, so glass shows as a rim and as an
// empty part at the top: the glass spans y 27 to 53, the liquid 32 to 52.
void potion(C& c, uint32_t liquid) {
  c.fillRect(28, 14, 8, 5, C::rgb(150, 100, 60));
  c.fillRect(29, 19, 6, 9, C::rgb(200, 220, 230));
  c.fillEllipse(32, 40, 13, 13, C::rgb(200, 220, 230));
  c.fillEllipse(32, 42, 11, 10, liquid);
  c.fillEllipse(32, 38, 10, 3, C::shade(liquid, 1.3f));
  c.fillRect(26, 35, 2, 5, C::rgb(255, 255, 255));
}

// Rectangles take left, top, width and height; ellipses a centre and two radii; lines two end
// points. Clearing calls wipe whatever was painted under them. A number without a case leaves the
// canvas untouched, and the outline is left to the caller.
void paint(C& c, int si) {
  switch (si) {
    case item::kBread:
      c.fillEllipse(32, 38, 20, 12, C::rgb(196, 130, 60));
      c.fillEllipse(30, 34, 16, 7, C::rgb(222, 166, 88));
      for (int x = 22; x <= 38; x += 8) c.line(x, 32, x + 4, 38, C::rgb(150, 90, 40));
      break;
    case item::kHealthPotion: potion(c, C::rgb(210, 40, 50)); break;
    case item::kManaPotion: potion(c, C::rgb(50, 90, 220)); break;
    case item::kSword:
      thick(c, 22, 42, 46, 16, 3, C::rgb(200, 206, 216));
      c.line(23, 41, 46, 17, C::rgb(250, 250, 255));
      thick(c, 16, 38, 26, 48, 3, C::rgb(220, 180, 60));
      thick(c, 14, 47, 20, 53, 3, C::rgb(120, 72, 40));
      c.fillEllipse(13, 54, 3, 3, C::rgb(220, 180, 60));
      break;
    case item::kWood:
      for (int i = 0; i < 3; ++i) {
        const int y = 24 + i * 10, x = 14 + (i % 2) * 4;
        c.fillRect(x, y, 30, 9, C::rgb(126, 82, 44));
        c.fillRect(x, y + 1, 30, 2, C::rgb(150, 102, 58));
        c.fillEllipse(static_cast<float>(x + 31), static_cast<float>(y) + 4.5f, 4.5f, 4.5f, C::rgb(222, 186, 130));
        c.fillEllipse(static_cast<float>(x + 31), static_cast<float>(y) + 4.5f, 2, 2, C::rgb(176, 132, 80));
      }
      break;
    case item::kCloth:
      c.fillRect(14, 24, 36, 22, C::rgb(120, 70, 170));
      c.fillRect(14, 24, 36, 3, C::rgb(160, 110, 210));
      for (int y = 30; y < 46; y += 5) c.fillRect(14, y, 36, 1, C::rgb(90, 50, 130));
      c.fillEllipse(50, 35, 4, 11, C::rgb(100, 56, 150));
      break;
    case item::kApple:
      c.fillEllipse(32, 38, 14, 13, C::rgb(206, 36, 40));
      c.fillEllipse(27, 33, 4, 3, C::rgb(250, 130, 120));
      c.fillRect(31, 20, 2, 7, C::rgb(100, 70, 40));
      c.fillEllipse(37, 23, 5, 2.5f, C::rgb(60, 150, 50));
      break;
    case item::kShield:
      c.fillEllipse(32, 34, 17, 19, C::rgb(170, 170, 180));
      c.fillEllipse(32, 34, 14, 16, C::rgb(150, 96, 48));
      c.fillRect(30, 18, 4, 32, C::rgb(190, 150, 60));
      c.fillRect(18, 32, 28, 4, C::rgb(190, 150, 60));
      c.fillEllipse(32, 34, 4, 4, C::rgb(230, 200, 90));
      break;
    case item::kAxe:
      thick(c, 20, 50, 40, 18, 3, C::rgb(130, 86, 46));
      c.fillEllipse(42, 22, 10, 9, C::rgb(180, 186, 196));
      c.clearEllipse(36, 20, 6, 9);
      c.line(48, 16, 50, 26, C::rgb(240, 240, 250));
      break;
    case item::kBow:
      for (int i = 0; i <= 40; ++i) {
        // Sweeps from about -69 to +69 degrees, so the bow bulges right to x 36. The ends land at
        // x 26, y 15 and 53, where their 3-pixel blocks meet the string drawn at x 27.
        const float a = -kPi / 2.6f + static_cast<float>(i) / 40.0f * (kPi / 1.3f);
        c.fillRect(20 + static_cast<int>(std::lround(std::cos(a) * 16)), 34 + static_cast<int>(std::lround(std::sin(a) * 20)), 3, 3,
                   C::rgb(140, 90, 46));
      }
      c.line(27, 16, 27, 52, C::rgb(230, 230, 220));
      break;
    case item::kFish:
      c.fillEllipse(30, 34, 16, 8, C::rgb(110, 150, 180));
      c.fillEllipse(30, 37, 13, 4, C::rgb(200, 220, 230));
      for (int y = 0; y < 12; ++y) c.fillRect(44, 28 + y, 1 + std::abs(y - 6) / 1, 1, C::rgb(90, 126, 160));
      c.fillRect(20, 32, 2, 2, kInk);
      break;
    case item::kCheese:
      // The left edge stays fixed while each row grows by about one and a half pixels, rounded
      // down: 12 wide at the top, then 13, and 43 at the last row.
      for (int y = 0; y < 22; ++y) c.fillRect(14, 24 + y, 12 + y * 3 / 2, 1, C::rgb(242, 200, 70));
      c.fillRect(14, 24, 12, 3, C::rgb(250, 226, 120));
      c.fillEllipse(22, 38, 2.5f, 2.5f, C::rgb(200, 150, 40));
      c.fillEllipse(32, 42, 2, 2, C::rgb(200, 150, 40));
      break;
    case item::kRing:
      c.fillEllipse(32, 38, 13, 12, C::rgb(230, 190, 60));
      c.clearEllipse(32, 38, 9, 8);
      c.fillEllipse(32, 25, 5, 5, C::rgb(60, 200, 120));
      c.set(31, 23, C::rgb(220, 255, 230));
      break;
    case item::kScroll:
      c.fillRect(18, 20, 28, 26, C::rgb(236, 220, 180));
      c.fillEllipse(18, 33, 4, 14, C::rgb(210, 190, 140));
      c.fillEllipse(46, 33, 4, 14, C::rgb(210, 190, 140));
      for (int y = 25; y < 42; y += 4) c.fillRect(24, y, 16, 1, C::rgb(120, 90, 60));
      c.fillRect(30, 44, 5, 6, C::rgb(190, 40, 40));
      break;
    case item::kHammer:
      thick(c, 22, 50, 36, 22, 3, C::rgb(130, 86, 46));
      c.fillRect(28, 14, 20, 11, C::rgb(130, 134, 146));
      c.fillRect(28, 14, 20, 3, C::rgb(180, 186, 196));
      break;
    case item::kTorch:
      thick(c, 28, 52, 32, 28, 4, C::rgb(120, 78, 40));
      c.fillEllipse(33, 22, 8, 11, C::rgb(236, 110, 30));
      c.fillEllipse(33, 25, 5, 7, C::rgb(252, 200, 60));
      break;
    case item::kCoins:
      for (int i = 0; i < 5; ++i) {
        // Built from the bottom up, y 48 to y 28, so each coin covers the back of the one below.
        // The light face is smaller and 1 pixel higher, which leaves a dark rim along the lower
        // edge.
        c.fillEllipse(30, 48.0f - static_cast<float>(i) * 5, 12, 5, C::rgb(200, 160, 40));
        c.fillEllipse(30, 47.0f - static_cast<float>(i) * 5, 11, 4, C::rgb(240, 204, 70));
      }
      c.fillEllipse(44, 46, 8, 4, C::rgb(240, 204, 70));
      break;
    case item::kKey:
      c.fillEllipse(22, 32, 8, 8, C::rgb(216, 176, 60));
      c.clearEllipse(22, 32, 4, 4);
      c.fillRect(29, 30, 22, 4, C::rgb(216, 176, 60));
      c.fillRect(44, 34, 3, 6, C::rgb(216, 176, 60));
      c.fillRect(49, 34, 3, 4, C::rgb(216, 176, 60));
      break;
    case item::kClover:
      for (int i = 0; i < 3; ++i) {
        // The quarter turn taken off makes the first leaf point up: the angles are -90, 30 and 150
        // degrees, and the first centre is 32,22.
        const float a = static_cast<float>(i) * 2 * kPi / 3 - kPi / 2;
        c.fillEllipse(32 + 8 * std::cos(a), 30 + 8 * std::sin(a), 7, 7, C::rgb(70, 160, 60));
      }
      c.fillRect(31, 34, 2, 16, C::rgb(60, 130, 50));
      break;
    case item::kWaterFlask:
      c.fillEllipse(32, 38, 14, 14, C::rgb(150, 104, 60));
      c.fillRect(28, 16, 8, 10, C::rgb(120, 80, 46));
      c.fillEllipse(32, 40, 8, 8, C::rgb(90, 150, 220));
      c.fillRect(29, 37, 2, 3, C::rgb(220, 240, 255));
      break;
    case item::kWool:
      for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 2 * kPi / 7;
        c.fillEllipse(32 + 9 * std::cos(a), 36 + 7 * std::sin(a), 8, 7, C::rgb(240, 236, 226));
      }
      c.fillEllipse(32, 36, 9, 8, C::rgb(250, 248, 240));
      break;
    case item::kReed:
      for (int i = 0; i < 4; ++i) {
        // The feet are 6 apart and the tips 5, so the stems lean less towards the right. The heads
        // repeat the tips' 26 plus 5 per stem, so both must change together.
        c.line(22 + i * 6, 52, 26 + i * 5, 16, C::rgb(170, 160, 90));
        c.fillEllipse(26.0f + static_cast<float>(i) * 5, 18, 2, 5, C::rgb(120, 86, 50));
      }
      break;
    case item::kTwine:
      c.fillEllipse(32, 36, 14, 14, C::rgb(200, 170, 110));
      for (int i = -12; i <= 12; i += 4) c.line(32 + i, 24, 32 - i / 2, 48, C::rgb(160, 130, 80));
      c.line(44, 40, 54, 50, C::rgb(200, 170, 110));
      break;
    case item::kTea:
      c.fillRect(20, 30, 22, 20, C::rgb(236, 236, 240));
      c.fillEllipse(31, 30, 11, 3, C::rgb(150, 100, 50));
      c.fillEllipse(44, 38, 5, 6, C::rgb(236, 236, 240));
      c.clearEllipse(44, 38, 2, 3);
      for (int i = 0; i < 3; ++i) c.line(25 + i * 6, 24, 27 + i * 6, 14, C::rgb(210, 210, 220, 180));
      break;
    case item::kCloak:
      // Every third row gains a pixel on both sides, so the cloak widens around x 32: 16 wide from
      // x 24 at the top, 34 wide from x 15 at the last row.
      for (int y = 0; y < 30; ++y) c.fillRect(24 - y / 3, 20 + y, 16 + (y / 3) * 2, 1, C::rgb(50, 120, 70));
      c.fillRect(24, 20, 16, 4, C::rgb(70, 150, 90));
      c.fillEllipse(32, 22, 3, 3, C::rgb(230, 190, 60));
      break;
    case item::kFlute:
      thick(c, 14, 44, 50, 22, 4, C::rgb(190, 150, 90));
      for (int i = 0; i < 4; ++i) c.fillRect(26 + i * 6, 36 - i * 4, 2, 2, kInk);
      break;
    case item::kHorseshoe:
      for (int i = 0; i <= 60; ++i) {
        const float a = kPi * 0.9f * static_cast<float>(i) / 60.0f - kPi * 0.95f;
        c.fillRect(31 + static_cast<int>(std::lround(std::cos(a) * 14)), 38 + static_cast<int>(std::lround(std::sin(a) * 16)),
                   5, 5, C::rgb(150, 154, 164));
      }
      for (int i = 0; i <= 60; ++i) {
        const float a = kPi * 0.9f * static_cast<float>(i) / 60.0f + kPi * 0.05f - kPi;
        c.fillRect(31 - static_cast<int>(std::lround(std::cos(a) * 14)), 38 + static_cast<int>(std::lround(std::sin(a) * 16)),
                   5, 5, C::rgb(150, 154, 164));
      }
      break;
    default: break;
  }
}

}  // namespace

// The outline waits until all filling and clearing is done, so that it follows the finished shape.
Canvas ItemPainter::paintItem(int si) {
  Canvas c(kTile, kTile);
  paint(c, si);
  c.outline(kInk);
  return c;
}

// Only the spark is drawn; other numbers return the blank canvas without an outline.
Canvas ItemPainter::paintIcon(int si) {
  Canvas c(kTile, kTile);
  if (si == icon::kSpark) {
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4;
      // Even rays lie on the axes and are long, odd ones on the diagonals and short: ray 0 ends at
      // 56,32, ray 1 at 42,42.
      const float r = i % 2 == 0 ? 24.0f : 14.0f;
      c.line(32, 32, 32 + static_cast<int>(std::lround(std::cos(a) * r)), 32 + static_cast<int>(std::lround(std::sin(a) * r)),
             C::rgb(250, 220, 90));
    }
    c.fillEllipse(32, 32, 9, 9, C::rgb(250, 200, 60));
    c.fillEllipse(32, 32, 5, 5, C::rgb(255, 250, 220));
    c.outline(C::rgb(120, 70, 20));
  }
  return c;
}

// The writer asks paintHudIcon for each frame from 0 to this count minus 1. A number not named
// here counts as one still picture.
int ItemPainter::hudFrames(int si) { return si == hud::kTargetMarker || si == hud::kTapRing ? 4 : 1; }

// Portraits return early; the rest go through the switch and share the outline step at the end.
// The frame matters only to the target marker and the tap ring.
Canvas ItemPainter::paintHudIcon(int si, int frame) {
  Canvas c(kTile, kTile);
  const float f = static_cast<float>(frame);
  // The parity of the offset picks the look, so 16 and 18 are the same warrior and 17 and 19 the
  // same wizard.
  if (si >= hud::kPortraitFirst && si < hud::kPortraitFirst + hud::kPortraitCount) {
    // Head and shoulders: warrior in steel, wizard in a blue hood.
    const bool wizard = (si - hud::kPortraitFirst) % 2 == 1;
    c.fillEllipse(32, 58, 22, 14, wizard ? C::rgb(60, 80, 170) : C::rgb(150, 156, 170));
    c.fillEllipse(32, 30, 14, 15, C::rgb(240, 196, 160));
    if (wizard) {
      c.fillEllipse(32, 22, 17, 12, C::rgb(60, 80, 170));
      c.fillRect(15, 22, 6, 22, C::rgb(60, 80, 170));
      c.fillRect(43, 22, 6, 22, C::rgb(60, 80, 170));
    } else {
      c.fillEllipse(32, 20, 15, 9, C::rgb(150, 156, 170));
      c.fillRect(30, 20, 4, 14, C::rgb(150, 156, 170));
    }
    c.outline(kInk);
    c.fillRect(25, 31, 3, 3, kInk);
    c.fillRect(36, 31, 3, 3, kInk);
    c.fillRect(29, 39, 6, 1, C::rgb(150, 90, 80));
    return c;
  }
  switch (si) {
    case hud::kStackMarker:
      for (int i = 0; i < 3; ++i) c.fillRect(44, 4 + i * 5, 14 - i * 4, 3, C::rgb(250, 230, 120));
      break;
    case hud::kTargetMarker:
      for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) * kPi / 32;
        // The ring tightens by a pixel a frame, from radius 26 to 23. Of every 16 steps the first
        // 10 are drawn, which gives four dashes with gaps between them.
        const float r = 26 - f;
        if (i % 16 < 10) c.fillRect(32 + static_cast<int>(std::lround(std::cos(a) * r)), 32 + static_cast<int>(std::lround(std::sin(a) * r)), 2, 2, C::rgb(230, 50, 40));
      }
      break;
    case hud::kTapRing:
      for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) * kPi / 32;
        // The ring grows as it fades: radius 8, 14, 20, 26 with alpha 230, 180, 130, 80. From
        // frame 5 on the alpha would fall below zero.
        const float r = 8 + f * 6;
        c.blend(32 + static_cast<int>(std::lround(std::cos(a) * r)), 32 + static_cast<int>(std::lround(std::sin(a) * r)),
                C::rgb(255, 255, 255, 230 - frame * 50));
      }
      break;
    case hud::kOptions:
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        // The disc drawn next hides the inner half of each tooth, and the teeth stick out 5 pixels
        // beyond its radius of 16.
        c.fillEllipse(32 + std::cos(a) * 16, 32 + std::sin(a) * 16, 5, 5, C::rgb(170, 174, 186));
      }
      c.fillEllipse(32, 32, 16, 16, C::rgb(170, 174, 186));
      c.clearEllipse(32, 32, 6, 6);
      break;
    case hud::kSupport:
      c.fillEllipse(32, 32, 20, 20, C::rgb(60, 120, 200));
      c.fillRect(29, 42, 6, 6, C::rgb(255, 255, 255));
      c.fillRect(29, 32, 6, 8, C::rgb(255, 255, 255));
      c.fillRect(34, 22, 6, 12, C::rgb(255, 255, 255));
      c.fillRect(24, 18, 14, 6, C::rgb(255, 255, 255));
      c.fillRect(22, 22, 6, 5, C::rgb(255, 255, 255));
      break;
    case hud::kPremium:
      c.fillRect(14, 34, 36, 14, C::rgb(236, 190, 60));
      for (int i = 0; i < 3; ++i) {
        for (int y = 0; y < 16; ++y) c.fillRect(14 + i * 14 + y / 3, 18 + y, 8 - (y / 3) * 2 + 6, 1, C::rgb(236, 190, 60));
      }
      c.fillEllipse(32, 41, 4, 4, C::rgb(200, 40, 60));
      break;
    case hud::kLogout:
      c.fillRect(18, 12, 24, 40, C::rgb(130, 86, 46));
      c.fillRect(36, 30, 3, 3, C::rgb(230, 200, 90));
      c.line(42, 32, 56, 32, C::rgb(240, 240, 240));
      c.line(50, 26, 56, 32, C::rgb(240, 240, 240));
      c.line(50, 38, 56, 32, C::rgb(240, 240, 240));
      break;
    default: break;
  }
  // The tap ring is see-through and fades, so a solid dark edge would drown it.
  if (si != hud::kTapRing) c.outline(kInk);
  return c;
}

}  // namespace velmar::worldart
