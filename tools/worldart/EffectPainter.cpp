/*
 * Paints each animation frame from its number alone on a fresh clear canvas, so frames can be made
 * in any order. Position, size and opacity are formulas of the frame and a loop index. The sparkle
 * is built from small stars drawn by a shared helper, while smoke, glow and aura place ellipses or
 * pixels directly.
 */
#include "EffectPainter.h"

#include <algorithm>
#include <cmath>

#include "WorldArtIds.h"

namespace velmar::worldart {

namespace {
using C = Canvas;
constexpr float kPi = 3.14159265f;

void star(C& c, float x, float y, float r, uint32_t colour) {
  const int ir = static_cast<int>(r);
  for (int i = -ir; i <= ir; ++i) {
    // Arms fade from 255 at the centre to 55 at the tips; the max guards the division when r is
    // below 1.
    const int fade = 255 - std::abs(i) * 200 / std::max(1, ir);
    c.blend(static_cast<int>(x) + i, static_cast<int>(y), C::withAlpha(colour, fade));
    c.blend(static_cast<int>(x), static_cast<int>(y) + i, C::withAlpha(colour, fade));
  }
  c.fillEllipse(x + 0.5f, y + 0.5f, r / 3, r / 3, C::rgb(255, 255, 255));
}
}  // namespace

Canvas EffectPainter::paintSparkle(int frame) {
  Canvas c(kTile, kTile);
  const float grow = static_cast<float>(frame + 1) / kEffectFrames;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kPi / 3 + static_cast<float>(frame) * 0.3f;
    // The ring widens from 9.6 pixels in frame 0 to 24 in frame 4, while the central star shrinks
    // from 10 to 2.
    const float r = 6 + 18 * grow;
    const float size = 3 + 5 * std::sin(kPi * grow);
    star(c, 32 + std::cos(a) * r, 32 + std::sin(a) * r, size, i % 2 ? C::rgb(255, 230, 120) : C::rgb(160, 220, 255));
  }
  star(c, 32, 32, 10 * (1 - grow) + 2, C::rgb(255, 255, 200));
  return c;
}

Canvas EffectPainter::paintSmoke(int frame) {
  Canvas c(kTile, kTile);
  for (int i = 0; i < 3; ++i) {
    const float rise = static_cast<float>(frame * 6 + i * 10);
    // Later frames and higher puffs are fainter: the last puff of frame 4 has 200 - 140 - 40 = 20.
    const int alpha = std::max(0, 200 - frame * 35 - i * 20);
    c.fillEllipse(30 + static_cast<float>(i * 3), 48 - rise, 7 + static_cast<float>(frame), 6 + static_cast<float>(frame),
                  C::rgb(180, 180, 186, alpha));
  }
  return c;
}

Canvas EffectPainter::paintGlow() {
  Canvas c(kLightSize, kLightSize);
  const float centre = kLightSize / 2.0f;
  for (int y = 0; y < kLightSize; ++y) {
    for (int x = 0; x < kLightSize; ++x) {
      const float r = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre) / centre;
      // The clamp clears the corners, which lie beyond radius 1; squaring softens the falloff, so
      // halfway out alpha is 0.25 * 220 = 55.
      const float a = std::clamp(1 - r, 0.0f, 1.0f);
      c.set(x, y, C::rgb(255, 255, 255, static_cast<int>(a * a * 220)));
    }
  }
  return c;
}

Canvas EffectPainter::paintAura(int frame, bool front) {
  Canvas c(kTile, kTile);
  for (int i = 0; i < 48; ++i) {
    // Dot spacing and turn per frame are both 7.5 degrees, so each frame moves a dot onto its
    // neighbour's place.
    const float a = static_cast<float>(i) * 2 * kPi / 48 + static_cast<float>(frame) * kPi / 24;
    const float y = std::sin(a);
    // y grows downwards, so the lower half is the front; each dot falls in exactly one half.
    if ((y > 0) != front) continue;
    const float px = 32 + std::cos(a) * 24, py = 50 + y * 9;
    const int alpha = 120 + static_cast<int>(std::lround(100 * std::sin(a * 3 + static_cast<float>(frame))));
    c.fillEllipse(px, py, 2.5f, 2.5f, C::rgb(140, 220, 255, std::clamp(alpha, 40, 230)));
  }
  return c;
}

}  // namespace velmar::worldart
