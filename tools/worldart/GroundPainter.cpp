/*
 * Paints each ground tile or ground object on one tile-sized canvas, chosen by number in paint().
 * Surfaces such as grass, planks, water and wall set every pixel and are laid out so that copies
 * join at the edges; objects stand on a clear canvas, often with a faint shadow and a final
 * outline pass. Scattered details take their places from the canvas noise, so a tile comes out the
 * same each time. Shores and fences are painted in one direction and turned for the others; water
 * and fire also depend on the frame.
 */
#include "GroundPainter.h"

#include <cmath>

#include "WorldArtIds.h"

namespace velmar::worldart {

namespace {

using C = Canvas;
constexpr int T = kTile;
constexpr float kPi = 3.14159265f;
constexpr uint32_t kInk = C::rgb(34, 26, 20);
// Alpha 70 is under the outline pass's limit of 128, so shadows get no ink border of their own.
constexpr uint32_t kShadow = C::rgb(0, 0, 0, 70);

// Noise in 2x2 blocks picks one of four shades; the pattern repeats with the tile.
void speckle(C& c, uint32_t seed, uint32_t base, uint32_t dark, uint32_t light, uint32_t accent) {
  for (int y = 0; y < T; ++y) {
    for (int x = 0; x < T; ++x) {
      // Halving the coordinates gives a block one number; the limits share out 55 percent base, 25
      // dark, 15 light and 5 accent.
      const uint32_t n = C::noise(x / 2, y / 2, seed) % 100;
      c.set(x, y, n < 55 ? base : n < 80 ? dark : n < 95 ? light : accent);
    }
  }
}

void grass(C& c, int variant) {
  speckle(c, 11 + variant, C::rgb(78, 146, 58), C::rgb(62, 122, 48), C::rgb(98, 166, 70), C::rgb(120, 184, 84));
  // Tufts kept inside the tile, so neighbours meet on plain grass.
  const int tufts = 4 + variant * 2;
  for (int i = 0; i < tufts; ++i) {
    // x runs from 6 to 57 and y from 8 to 57. A tuft reaches one pixel sideways and two up, so
    // nothing leaves a 64-pixel tile.
    const int x = 6 + static_cast<int>(C::noise(i, variant, 71) % 52);
    const int y = 8 + static_cast<int>(C::noise(i, variant, 73) % 50);
    c.set(x, y, C::rgb(52, 104, 40));
    c.set(x - 1, y - 1, C::rgb(128, 192, 90));
    c.set(x, y - 2, C::rgb(128, 192, 90));
    c.set(x + 1, y - 1, C::rgb(128, 192, 90));
    c.set(x + 1, y, C::rgb(52, 104, 40));
  }
  if (variant == 1) {
    c.fillEllipse(44, 20, 3, 2, C::rgb(150, 150, 140));
    c.set(43, 19, C::rgb(190, 190, 180));
  }
  if (variant == 3) {
    for (int i = 0; i < 3; ++i) c.set(14 + i * 17, 46 - i * 9, C::rgb(240, 230, 120));
  }
}

void path(C& c) {
  speckle(c, 21, C::rgb(152, 114, 72), C::rgb(128, 94, 58), C::rgb(176, 138, 92), C::rgb(110, 80, 50));
  for (int i = 0; i < 7; ++i) {
    const float x = 6.0f + static_cast<float>(C::noise(i, 1, 23) % 52), y = 6.0f + static_cast<float>(C::noise(i, 2, 23) % 52);
    c.fillEllipse(x, y, 2.5f, 1.8f, C::rgb(188, 176, 156));
    c.set(static_cast<int>(x) - 1, static_cast<int>(y) - 1, C::rgb(220, 210, 192));
  }
}

void sand(C& c) {
  speckle(c, 31, C::rgb(224, 202, 142), C::rgb(204, 180, 122), C::rgb(238, 220, 170), C::rgb(190, 166, 110));
}

void floorPlanks(C& c) {
  for (int y = 0; y < T; ++y) {
    const int row = y / 16;
    for (int x = 0; x < T; ++x) {
      // Each row of planks is shifted by 24, which puts the joints at x 0, 40, 16 and 56. The
      // count wraps at 64, so boards run on into the next tile.
      const int joint = (x + row * 24) % 64;
      uint32_t wood = C::rgb(168, 118, 70);
      const uint32_t grain = C::noise(x / 4, y, 41) % 100;
      // Later tests win: grain first, then the dark seam and the light edge below it, then the
      // joint.
      if (grain < 20) wood = C::rgb(150, 104, 60);
      if (grain > 92) wood = C::rgb(184, 134, 84);
      if (y % 16 == 0) wood = C::rgb(96, 64, 38);
      if (y % 16 == 1) wood = C::rgb(190, 142, 92);
      if (joint == 0 && y % 16 != 0) wood = C::rgb(96, 64, 38);
      c.set(x, y, wood);
    }
  }
}

void water(C& c, int frame) {
  // Three frames make one full wave, so the loop closes without a jump.
  const float phase = static_cast<float>(frame) / 3.0f;
  for (int y = 0; y < T; ++y) {
    for (int x = 0; x < T; ++x) {
      // One wave per 64 columns and bands repeating every 16 rows let the tile meet its
      // neighbours. Adding 64 keeps the argument of fmod positive, since the swell alone can take
      // it down to -3.
      const float swell = std::sin(2 * kPi * (static_cast<float>(x) / 64.0f + phase));
      const float band = std::fmod(static_cast<float>(y) + 3.0f * swell + 64.0f, 16.0f);
      uint32_t colour = C::noise(x / 2, y / 2, 51) % 100 < 30 ? C::rgb(44, 96, 170) : C::rgb(52, 108, 184);
      if (band < 1.5f) colour = C::rgb(126, 176, 228);
      else if (band < 3.0f) colour = C::rgb(88, 142, 208);
      c.set(x, y, colour);
    }
  }
}

void shoreNorth(C& c) {
  for (int x = 0; x < T; ++x) {
    // The edge wavers between rows 7 and 11 and repeats every 32 columns, so neighbouring shore
    // tiles meet. Below the two foam rows the tile stays clear.
    const int edge = 9 + static_cast<int>(std::lround(2.0 * std::sin(2 * kPi * x / 32.0)));
    for (int y = 0; y < edge; ++y) {
      // Same seed and block size as sand(), so its base patches fall in the same places until the
      // shore is turned.
      c.set(x, y, C::noise(x / 2, y / 2, 31) % 100 < 60 ? C::rgb(224, 202, 142) : C::rgb(204, 180, 122));
    }
    c.set(x, edge, C::rgb(240, 248, 255, 230));
    c.set(x, edge + 1, C::rgb(200, 226, 250, 150));
  }
}

void wall(C& c) {
  // This shows through as mortar: bricks are 30 by 14 inside cells of 32 by 16.
  c.fill(C::rgb(70, 70, 78));
  for (int row = 0; row < 4; ++row) {
    const int shift = row % 2 == 0 ? 0 : 16;
    for (int b = -1; b < 2; ++b) {
      const int x0 = b * 32 + shift + 1, y0 = row * 16 + 1;
      const uint32_t tone = C::noise(b + 3, row, 61) % 2 == 0 ? C::rgb(132, 132, 140) : C::rgb(118, 120, 130);
      for (int y = y0; y < y0 + 14; ++y) {
        for (int x = x0; x < x0 + 30; ++x) {
          uint32_t p = tone;
          // The top edge is tested first, so at the upper right corner light wins over dark.
          if (y == y0) p = C::shade(tone, 1.25f);
          else if (y == y0 + 13 || x == x0 + 29) p = C::shade(tone, 0.72f);
          else if (C::noise(x, y, 63) % 100 < 12) p = C::shade(tone, 0.88f);
          // A brick of a shifted row crosses the right edge: the one at 49 to 78 wraps to columns
          // 0 to 14 and so continues on the next tile.
          c.set((x + T) % T, y, p);
        }
      }
    }
  }
}

void fenceAcross(C& c) {
  const uint32_t wood = C::rgb(150, 100, 56);
  c.fillRect(0, 44, T, 4, kShadow);
  for (int rail : {24, 38}) {
    c.fillRect(0, rail, T, 5, wood);
    c.fillRect(0, rail, T, 1, C::shade(wood, 1.3f));
    c.fillRect(0, rail + 4, T, 1, C::shade(wood, 0.6f));
  }
  for (int post : {8, 48}) {
    c.fillRect(post, 16, 8, 34, C::shade(wood, 0.9f));
    c.fillRect(post, 16, 2, 34, C::shade(wood, 1.2f));
    c.fillRect(post + 7, 16, 1, 34, C::shade(wood, 0.55f));
    c.fillRect(post, 16, 8, 1, kInk);
  }
}

void tree(C& c) {
  c.fillEllipse(34, 56, 22, 6, kShadow);
  c.fillRect(28, 38, 9, 20, C::rgb(110, 72, 40));
  c.fillRect(28, 38, 3, 20, C::rgb(138, 94, 54));
  c.fillEllipse(32, 26, 26, 22, C::rgb(38, 96, 40));
  c.fillEllipse(26, 22, 17, 15, C::rgb(52, 122, 50));
  c.fillEllipse(38, 30, 15, 12, C::rgb(46, 110, 46));
  c.fillEllipse(22, 16, 8, 7, C::rgb(74, 150, 64));
  for (int i = 0; i < 14; ++i) {
    const int x = 12 + static_cast<int>(C::noise(i, 0, 81) % 40), y = 8 + static_cast<int>(C::noise(i, 1, 81) % 34);
    // Only painted pixels take a leaf speck: the range includes clear corners such as (12, 8),
    // where one would float beside the crown.
    if ((c.get(x, y) & 0xFF) != 0) c.set(x, y, C::rgb(96, 172, 80));
  }
  c.outline(C::rgb(22, 48, 24));
}

void bush(C& c) {
  c.fillEllipse(32, 52, 22, 6, kShadow);
  c.fillEllipse(32, 38, 22, 16, C::rgb(44, 108, 46));
  c.fillEllipse(24, 34, 12, 10, C::rgb(60, 134, 56));
  c.fillEllipse(40, 32, 10, 8, C::rgb(58, 128, 54));
  for (int i = 0; i < 6; ++i) {
    // These ranges lie wholly inside the large ellipse, so unlike the tree's specks the berries
    // need no test.
    const int x = 16 + static_cast<int>(C::noise(i, 3, 91) % 32), y = 30 + static_cast<int>(C::noise(i, 4, 91) % 16);
    c.fillRect(x, y, 2, 2, C::rgb(200, 40, 50));
  }
  c.outline(C::rgb(22, 52, 24));
}

void flowers(C& c, bool blue) {
  const uint32_t petals[] = {blue ? C::rgb(90, 110, 230) : C::rgb(230, 60, 60), blue ? C::rgb(170, 90, 210) : C::rgb(250, 250, 240),
                             blue ? C::rgb(120, 160, 250) : C::rgb(250, 210, 60)};
  for (int i = 0; i < 7; ++i) {
    // The flag enters the noise as 0 or 1, so the two beds differ in layout as well as in colour.
    const int x = 8 + static_cast<int>(C::noise(i, blue, 101) % 48), y = 10 + static_cast<int>(C::noise(i, blue, 103) % 44);
    const uint32_t p = petals[i % 3];
    c.set(x, y + 2, C::rgb(40, 110, 40));
    c.set(x, y + 3, C::rgb(40, 110, 40));
    c.set(x - 1, y, p);
    c.set(x + 1, y, p);
    c.set(x, y - 1, p);
    c.set(x, y + 1, p);
    c.set(x, y, C::rgb(250, 220, 80));
  }
}

void signpost(C& c) {
  c.fillEllipse(33, 58, 10, 3, kShadow);
  c.fillRect(29, 22, 6, 36, C::rgb(118, 80, 46));
  c.fillRect(29, 22, 2, 36, C::rgb(146, 102, 60));
  // A board shaped as an arrow pointing east.
  for (int y = 12; y < 30; ++y) {
    // Row 21 reaches furthest: the board stops before x 59 there and before x 50 in row 12, which
    // makes the point.
    const int tip = 50 + (9 - std::abs(y - 21));
    for (int x = 12; x < tip; ++x) c.set(x, y, (y - 12) % 6 == 0 ? C::rgb(170, 126, 78) : C::rgb(196, 150, 96));
  }
  for (int x = 18; x < 46; x += 3) c.set(x, 19, C::rgb(80, 50, 30));
  for (int x = 18; x < 40; x += 3) c.set(x, 23, C::rgb(80, 50, 30));
  c.outline(kInk);
}

void chest(C& c) {
  c.fillEllipse(32, 56, 22, 5, kShadow);
  const uint32_t wood = C::rgb(150, 92, 44);
  c.fillRect(12, 30, 40, 24, wood);
  c.fillRect(12, 30, 40, 2, C::shade(wood, 0.6f));
  for (int y = 34; y < 54; y += 6) c.fillRect(12, y, 40, 1, C::shade(wood, 0.8f));
  // The rounded lid is squared off by the next two rectangles; the bands and the lock come later
  // because they lie across it and the seam.
  c.fillEllipse(32, 26, 20, 8, C::shade(wood, 1.15f));
  c.fillRect(12, 24, 40, 6, C::shade(wood, 1.15f));
  c.fillRect(12, 22, 40, 2, C::shade(wood, 1.35f));
  for (int band : {17, 43}) c.fillRect(band, 18, 4, 36, C::rgb(120, 120, 130));
  c.fillRect(29, 30, 6, 8, C::rgb(230, 190, 60));
  c.set(31, 33, kInk);
  c.set(32, 33, kInk);
  c.outline(kInk);
}

void workbench(C& c) {
  c.fillEllipse(32, 56, 26, 5, kShadow);
  const uint32_t wood = C::rgb(176, 128, 76);
  for (int leg : {10, 50}) c.fillRect(leg, 38, 5, 18, C::shade(wood, 0.7f));
  c.fillRect(6, 24, 52, 16, wood);
  c.fillRect(6, 24, 52, 2, C::shade(wood, 1.25f));
  c.fillRect(6, 31, 52, 1, C::shade(wood, 0.75f));
  c.fillRect(6, 38, 52, 2, C::shade(wood, 0.6f));
  // A saw and a hammer on the top.
  for (int i = 0; i < 16; ++i) c.fillRect(12 + i, 18 + i / 4, 1, 6 - i / 4, C::rgb(190, 196, 204));
  c.fillRect(8, 18, 5, 5, C::rgb(140, 60, 40));
  c.fillRect(36, 22, 16, 3, C::rgb(130, 86, 50));
  c.fillRect(48, 16, 6, 9, C::rgb(120, 124, 134));
  c.outline(kInk);
}

void tailorsMark(C& c) {
  c.fillEllipse(32, 34, 27, 20, C::rgb(210, 170, 60));
  c.fillEllipse(32, 34, 24, 17, C::rgb(150, 44, 80));
  c.fillEllipse(32, 34, 20, 13, C::rgb(176, 60, 100));
  // Scissors: two blades crossing and two rings.
  c.line(22, 26, 40, 42, C::rgb(236, 236, 244));
  // Each blade is drawn twice, one pixel apart, for a width of two.
  c.line(23, 26, 41, 42, C::rgb(236, 236, 244));
  c.line(42, 26, 24, 42, C::rgb(236, 236, 244));
  c.line(41, 26, 23, 42, C::rgb(236, 236, 244));
  for (float cx : {21.0f, 43.0f}) {
    c.fillEllipse(cx, 45, 4, 4, C::rgb(236, 236, 244));
    // Painted in the cloth's colour and not cleared, so the rings leave no holes in the mark.
    c.fillEllipse(cx, 45, 2, 2, C::rgb(176, 60, 100));
  }
  c.outline(C::rgb(60, 20, 30, 200));
}

void door(C& c) {
  // The planks fill the whole tile, so an outline pass would find no clear pixel to ink; edges are
  // drawn by hand instead.
  floorPlanks(c);
  c.fillRect(0, 0, 10, T, C::rgb(118, 120, 130));
  c.fillRect(54, 0, 10, T, C::rgb(118, 120, 130));
  c.fillRect(9, 0, 1, T, C::rgb(70, 70, 78));
  c.fillRect(54, 0, 1, T, C::rgb(70, 70, 78));
  // The door stands open against the west jamb.
  c.fillRect(10, 2, 8, 58, C::rgb(126, 80, 40));
  c.fillRect(10, 2, 2, 58, C::rgb(150, 100, 54));
  c.fillRect(14, 30, 3, 3, C::rgb(60, 60, 66));
}

void lamp(C& c) {
  c.fillEllipse(32, 58, 8, 3, kShadow);
  c.fillRect(30, 22, 4, 36, C::rgb(52, 52, 60));
  c.fillRect(26, 56, 12, 3, C::rgb(52, 52, 60));
  c.fillRect(25, 8, 14, 3, C::rgb(52, 52, 60));
  c.fillRect(26, 11, 12, 11, C::rgb(255, 220, 120));
  c.fillRect(28, 13, 8, 7, C::rgb(255, 246, 200));
  c.fillRect(25, 22, 14, 2, C::rgb(52, 52, 60));
  c.outline(kInk);
}

void fire(C& c, int frame) {
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 8.0f;
    // Eight stones, 45 degrees apart, on a ring flattened to 16 by 7 so that it looks seen at a
    // slant.
    c.fillEllipse(32 + 16 * std::cos(a), 46 + 7 * std::sin(a), 4, 3, C::rgb(130, 130, 136));
  }
  c.line(20, 50, 44, 40, C::rgb(110, 70, 36));
  c.line(20, 51, 44, 41, C::rgb(110, 70, 36));
  c.line(20, 40, 44, 50, C::rgb(96, 60, 30));
  c.line(20, 41, 44, 51, C::rgb(96, 60, 30));
  // Sway is -2, 0 and 2 over the three frames. The outer flame follows it and the middle one leans
  // the other way, which makes the flicker: in frame 0 their centres are at x 31 and 33.
  const float sway = static_cast<float>(frame - 1) * 2.0f;
  c.fillEllipse(32 + sway * 0.5f, 36, 9, 12, C::rgb(230, 90, 30));
  c.fillEllipse(32 - sway * 0.5f, 38, 6, 9, C::rgb(250, 170, 40));
  c.fillEllipse(32 + sway * 0.3f, 41, 3, 5, C::rgb(255, 240, 150));
  c.set(28 + frame * 3, 22 - frame, C::rgb(250, 200, 80));
}

}  // namespace

// The 3 must agree with water(), whose phase divides by 3, and with fire(), whose sway is centred
// on frame 1.
int GroundPainter::frameCount(int si) { return si == ground::kWater || si == ground::kFire ? 3 : 1; }

// Water's loop lasts 1.2 seconds and the fire's 0.42; still tiles get 140 too.
int GroundPainter::frameMillis(int si) { return si == ground::kWater ? 400 : 140; }

Canvas GroundPainter::paint(int si, int frame) {
  Canvas c(T, T);
  switch (si) {
    case ground::kPath: path(c); break;
    case ground::kSand: sand(c); break;
    case ground::kFloor: floorPlanks(c); break;
    case ground::kWater: water(c, frame); break;
    case ground::kShoreNorth: shoreNorth(c); break;
    // A clockwise quarter turn carries the top edge to the right, so one, two and three turns of
    // the north shore give east, south and west.
    case ground::kShoreEast: shoreNorth(c); return c.rotated();
    case ground::kShoreSouth: shoreNorth(c); return c.rotated().rotated();
    case ground::kShoreWest: shoreNorth(c); return c.rotated().rotated().rotated();
    case ground::kWall: wall(c); break;
    case ground::kFenceAcross: fenceAcross(c); break;
    case ground::kFenceAlong: fenceAcross(c); return c.rotated();
    case ground::kTree: tree(c); break;
    case ground::kBush: bush(c); break;
    case ground::kFlowers: flowers(c, false); break;
    case ground::kFlowersBlue: flowers(c, true); break;
    case ground::kSignpost: signpost(c); break;
    case ground::kChest: chest(c); break;
    case ground::kWorkbench: workbench(c); break;
    case ground::kTailorsMark: tailorsMark(c); break;
    case ground::kDoor: door(c); break;
    case ground::kLamp: lamp(c); break;
    case ground::kFire: fire(c, frame); break;
    default:
      // Numbers outside the grass range paint nothing and return a clear canvas.
      if (si >= ground::kGrass && si < ground::kGrass + ground::kGrassVariants) grass(c, si - ground::kGrass);
      break;
  }
  return c;
}

}  // namespace velmar::worldart
