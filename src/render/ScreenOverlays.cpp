/*
 * Lays full-screen colour effects over the drawn world: two tints, a flash, weather with its
 * particles and last a colour grading. Each has a strength in ScreenEffects that eases towards its
 * target and is drawn only above kVisible, so effects fade in and out; draw writes the strengths
 * back and resets finished modes. Night lights are gathered with addNightLight before draw and
 * cleared once drawn, so they must be added again for each frame. The passes begin and end the
 * batch themselves, so it must not be begun already.
 */
#include "render/ScreenOverlays.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world/ScreenEffects.h"

namespace velmar {

namespace {

// Amounts of red, green and blue a flash removes at full strength; row 0
// is never drawn.
constexpr std::array<std::array<float, 3>, ScreenEffects::kFlashRows> kFlashColors{{
    {0, 0, 0},
    {0.30f, 0.06f, 0.28f},
    {0.04f, 0.30f, 0.32f},
    {0.30f, 0.22f, 0.04f},
    {0.14f, 0.10f, 0.08f},
    {0.22f, 0.34f, 0.12f},
    {0.32f, 0.16f, 0.02f},
    {0.06f, 0.16f, 0.34f},
    {0.10f, 0.32f, 0.20f},
    {0.28f, 0.20f, 0.02f},
    {0.24f, 0.04f, 0.20f},
    {0.02f, 0.24f, 0.30f},
}};

// Amounts removed, then the wash colour and its alpha at full strength.
constexpr std::array<std::array<float, 7>, ScreenEffects::kGradingPresets> kGradingPresets{{
    {0.58f, 0.54f, 0.46f, 0.62f, 0.65f, 0.63f, 0.34f},
    {0.74f, 0.74f, 0.70f, 0.10f, 0.11f, 0.14f, 0.20f},
    {0.66f, 0.28f, 0.58f, 0.42f, 0.60f, 0.36f, 0.32f},
    {0.34f, 0.30f, 0.74f, 0.64f, 0.63f, 0.30f, 0.32f},
    {0.26f, 0.46f, 0.70f, 0.58f, 0.47f, 0.33f, 0.36f},
    {0.34f, 0.26f, 0.16f, 0.70f, 0.78f, 0.85f, 0.42f},
    {0.34f, 0.82f, 0.08f, 0.50f, 0.22f, 0.76f, 0.38f},
    {0.22f, 0.90f, 0.04f, 0.60f, 0.12f, 0.84f, 0.46f},
}};

// Covers a share of the remaining distance: at rate 2.2 and delta 0.1 a strength goes from 0 to
// 0.22 and then to about 0.39 of a target of 1. The cap at 1 makes a long frame land on the target
// instead of overshooting.
void ease(float& strength, float target, float rate, float delta) {
  strength += (target - strength) * std::min(1.0f, rate * delta);
}

}  // namespace

ScreenOverlays::ScreenOverlays(uint32_t seed) : random_(seed) { nightLights_.reserve(64); }

float ScreenOverlays::random(float from, float to) {
  // The 24 bits fill a float's mantissa. A seed repeats its sequence only while the calls keep
  // their order.
  return from + (to - from) * std::generate_canonical<float, 24>(random_);
}

// No count may exceed kParticleSlots, because drawParticles indexes the slots without a check.
// Mode 6 has a colour pass but no particles.
int ScreenOverlays::getWeatherParticleCount(int mode) {
  switch (mode) {
    case 1: return 380;
    case 4: return 700;
    case 5: return 820;
    case 6: return 0;
    default: return 260;
  }
}

// Position and size are in world units, as the lights are drawn with the world matrix.
void ScreenOverlays::addNightLight(const fw::TextureRegion& region, float x, float y, float w, float h,
                                   const fw::Color& color) {
  nightLights_.push_back({region, x, y, w, h, color});
}

// Scales each channel of the picture, so 1 leaves it unchanged. White and normal blending are
// restored for whoever uses the batch next.
void ScreenOverlays::multiplyScreen(fw::Batch& batch, const fw::Texture& white, float width, float height, float r,
                                    float g, float b) {
  batch.setProjectionMatrix(screenMatrix_);
  batch.begin();
  batch.setBlendMode(fw::BlendMode::Multiply);
  batch.setColor(r, g, b, 1);
  batch.draw(white, 0, 0, width, height);
  batch.setColor(1, 1, 1, 1);
  batch.setBlendMode(fw::BlendMode::Normal);
  batch.end();
}

void ScreenOverlays::draw(ScreenEffects& e, float delta, fw::Batch& batch, const fw::Texture* white, float width,
                          float height, const fw::Matrix4& worldCombined) {
  screenMatrix_.setToOrtho2D(0, 0, width, height);

  ease(e.redTint, e.redTintTarget, 2.2f, delta);
  if (e.redTint > kVisible && white) {
    float s = e.redTint;
    // At full strength red stays whole while green drops to 0.35 and blue to 0.32.
    multiplyScreen(batch, *white, width, height, 1, 1 - 0.65f * s, 1 - 0.68f * s);
  }

  ease(e.purpleTint, e.purpleTintTarget, 2.2f, delta);
  if (e.purpleTint > kVisible && white) {
    float s = e.purpleTint;
    multiplyScreen(batch, *white, width, height, 1 - 0.35f * s, 1 - 0.72f * s, 1 - 0.10f * s);
  }

  ease(e.flashStrength, e.flashTarget, 2.6f, delta);
  // Index 0 or one outside the table draws nothing, though the strength goes on easing.
  if (e.flashStrength > kVisible && white && e.flashColorIndex > 0 && e.flashColorIndex < ScreenEffects::kFlashRows) {
    float s = e.flashStrength;
    const auto& row = kFlashColors[static_cast<size_t>(e.flashColorIndex)];
    multiplyScreen(batch, *white, width, height, 1 - row[0] * s, 1 - row[1] * s, 1 - row[2] * s);
  }
  // The colour index is kept until the fade is over, so that the flash fades in its own colour.
  if (e.flashTarget == 0 && e.flashStrength <= kVisible) e.flashColorIndex = 0;

  // Comes before the grading so that the grading also colours the weather.
  drawWeather(e, delta, batch, white, width, height, worldCombined);

  ease(e.gradingStrength, e.gradingTarget, 1.1f, delta);
  if (e.gradingStrength > kVisible && white) {
    float s = e.gradingStrength;
    bool inTable = e.gradingPreset >= 0 && e.gradingPreset < ScreenEffects::kGradingPresets;
    // An unknown preset falls back to row 0. The qualified name is the number of rows, the plain
    // one the table.
    const auto& row = kGradingPresets[inTable ? static_cast<size_t>(e.gradingPreset) : 0];
    batch.setProjectionMatrix(screenMatrix_);
    batch.begin();
    batch.setBlendMode(fw::BlendMode::Multiply);
    // First the picture is darkened, then a thin wash is laid over it. With row 0 at half strength
    // red is scaled by 0.71 and the wash has alpha 0.17.
    batch.setColor(1 - row[0] * s, 1 - row[1] * s, 1 - row[2] * s, 1);
    batch.draw(*white, 0, 0, width, height);
    batch.setBlendMode(fw::BlendMode::Normal);
    batch.setColor(row[3], row[4], row[5], row[6] * s);
    batch.draw(*white, 0, 0, width, height);
    batch.setColor(1, 1, 1, 1);
    batch.end();
  }
}

void ScreenOverlays::drawWeather(ScreenEffects& e, float delta, fw::Batch& batch, const fw::Texture* white,
                                 float width, float height, const fw::Matrix4& worldCombined) {
  ease(e.weatherStrength, e.weatherTarget, 1.4f, delta);
  e.weatherClock += delta;
  const float s = e.weatherStrength;
  // The mode outlives the switch-off until the fade ends, so the weather fades as itself.
  if (e.weatherTarget == 0 && s <= kVisible && e.weatherMode != 0) e.weatherMode = 0;
  // Lights added while no night is visible would otherwise pile up from frame to frame.
  if (!(e.weatherMode == ScreenEffects::kNightWeather && s > kVisible)) nightLights_.clear();

  if (s > kVisible && white && e.weatherMode != 0) {
    const int mode = e.weatherMode;
    if (particles_.empty()) {
      particles_.assign(static_cast<size_t>(kParticleSlots) * kParticleFloats, 0.0f);
      // Fills every slot, not just this mode's count, so a change to a denser mode finds its
      // particles ready. They start scattered over the screen instead of entering from an edge.
      for (int i = 0; i < kParticleSlots; ++i) spawnWeatherParticle(mode, i, width, height, true);
    }
    float r, g, b;
    switch (mode) {
      case 6: r = 1 - 0.8f * s, g = 1 - 0.74f * s, b = 1 - 0.5f * s; break;
      case 4: r = 1 - 0.34f * s, g = 1 - 0.3f * s, b = 1 - 0.16f * s; break;
      case 5: r = 1 - 0.2f * s, g = 1 - 0.14f * s, b = 1 - 0.05f * s; break;
      case 3: r = 1, g = 1 - 0.34f * s, b = 1 - 0.52f * s; break;
      case 1: r = 1 - 0.1f * s, g = 1 - 0.04f * s, b = 1; break;
      default: r = 1 - 0.22f * s, g = 1 - 0.18f * s, b = 1 - 0.08f * s; break;
    }
    batch.setProjectionMatrix(screenMatrix_);
    batch.begin();
    batch.setBlendMode(fw::BlendMode::Multiply);
    batch.setColor(r, g, b, 1);
    batch.draw(*white, 0, 0, width, height);
    batch.setColor(1, 1, 1, 1);
    // Lights are added after the darkening; drawn before it, they would be dimmed too. They need
    // the world projection, and the particles after them the screen one again.
    if (mode == ScreenEffects::kNightWeather && !nightLights_.empty()) {
      // The lights punch through the darkness.
      batch.setProjectionMatrix(worldCombined);
      batch.setBlendMode(fw::BlendMode::Additive);
      for (const NightLight& light : nightLights_) {
        batch.setColor(light.color.r, light.color.g, light.color.b, light.color.a * s);
        batch.draw(light.region, light.x, light.y, light.w, light.h);
      }
      batch.setColor(1, 1, 1, 1);
      batch.setProjectionMatrix(screenMatrix_);
    }
    nightLights_.clear();
    batch.setBlendMode(fw::BlendMode::Normal);
    drawParticles(mode, s, e.weatherClock, delta, batch, *white, width, height);
    batch.setColor(1, 1, 1, 1);
    batch.end();
  } else if (s <= kVisible && e.weatherTarget == 0 && (!particles_.empty() || e.weatherMode != 0)) {
    // Only a faded-out weather is dropped: a weather just switched on starts
    // below the threshold on a short frame.
    particles_.clear();
    // Gives the memory back; the empty vector also makes the next weather scatter new particles.
    particles_.shrink_to_fit();
    e.weatherMode = 0;
  }
}

void ScreenOverlays::drawParticles(int mode, float s, float clock, float delta, fw::Batch& batch,
                                   const fw::Texture& white, float width, float height) {
  const int count = getWeatherParticleCount(mode);
  for (int i = 0; i < count; ++i) {
    // A slot holds x, y, fall speed, sideways speed and size, in the order spawnWeatherParticle
    // writes them. y grows up the screen, so a negative fall speed rises.
    float* p = &particles_[static_cast<size_t>(i) * kParticleFloats];
    float& x = p[0];
    float& y = p[1];
    const float vy = p[2], vx = p[3], size = p[4];
    y -= vy * delta;
    const float fi = static_cast<float>(i);
    if (mode == 1) {
      // The index shifts the phase so that neighbours do not sway in step, and larger particles
      // swing wider: size 5 reaches 46 pixels a second.
      x += (vx + std::sin(clock * 1.7f + fi * 0.7f) * (size * 6 + 16)) * delta;
    } else if (mode == 5) {
      // The gust has no index in it, so all particles speed up and slow down together, between 0.6
      // and 1.4 times their own speed.
      x += vx * (1 + 0.4f * std::sin(clock * 0.7f)) * delta;
      y += std::sin(clock * 3.1f + fi * 0.9f) * 55 * 0.35f * delta;
    } else {
      x += vx * delta;
    }
    // The side margin has to exceed the furthest sideways spawn, width + 220 in mode 4, or a
    // particle would be replaced before drifting in. A replaced one is not drawn before the next
    // frame.
    if (y < -24 || y > height + 24 || x < -240 || x > width + 240) {
      spawnWeatherParticle(mode, i, width, height, false);
      continue;
    }
    float w = size, h = size;
    switch (mode) {
      case 3:
        if (vy < 0) {
          // Rising particles turn redder and fainter with height, from alpha 0.85 at the bottom to
          // 0.3 at the top. The lower bound of 1 avoids dividing by a zero height.
          float t = std::clamp(y / std::max(1.0f, height), 0.0f, 1.0f);
          batch.setColor(1, 0.55f - 0.25f * t, 0.15f, (0.85f - 0.55f * t) * s);
        } else {
          batch.setColor(0.42f, 0.38f, 0.36f, 0.62f * s);
        }
        break;
      case 4:
        batch.setColor(0.78f, 0.86f, 1, 0.62f * s);
        // Streaks stay at least one pixel wide: size 2 gives 0.8, raised to 1, with a length of
        // 18.
        w = std::max(1.0f, 0.4f * size);
        h = 9 * size;
        break;
      case 5:
        batch.setColor(1, 1, 1, 0.8f * s);
        w = 2.6f * size;
        h = std::max(1.0f, 0.7f * size);
        break;
      case 1:
        // Larger means brighter: alpha is 0.42 up to size 2 and reaches 0.88 from size 4.5.
        batch.setColor(1, 1, 1, (0.42f + 0.46f * std::clamp((size - 2) / 2.5f, 0.0f, 1.0f)) * s);
        break;
      default:
        batch.setColor(0.72f, 0.8f, 0.95f, 0.55f * s);
        w = std::max(1.0f, 0.35f * size);
        h = 5 * size;
        break;
    }
    batch.draw(white, x, y, w, h);
  }
}

void ScreenOverlays::spawnWeatherParticle(int mode, int index, float width, float height, bool anywhere) {
  if (particles_.empty() || index < 0 || index >= kParticleSlots) return;
  float* p = &particles_[static_cast<size_t>(index) * kParticleFloats];
  float x = random(-12, width + 12), y, vy, vx, size;
  if (mode == 5) {
    float r = random(0, 1);
    // These particles blow to the left, so about 62 percent of replacements enter from the right
    // edge at any height and the others from above.
    if (!anywhere && r < 0.62f) {
      x = width + random(4, 120);
    } else if (!anywhere) {
      x = random(-12, width + 12);
    }
    y = (!anywhere && r >= 0.62f) ? height + random(4, 80) : random(0, height);
    vy = random(150, 320);
    vx = random(-460, -260);
    size = random(2, 5);
  } else if (mode == 4) {
    y = anywhere ? random(0, height) : height + random(4, 90);
    // The range reaches beyond the right edge because the particles drift left while falling;
    // otherwise the lower right would thin out.
    if (!anywhere) x = random(-12, width + 220);
    vy = random(900, 1400);
    vx = random(-320, -200);
    size = random(1.8f, 3.2f);
  } else if (mode == 3) {
    // About a third rise from below the screen. The sign of their speed also selects their colour
    // in drawParticles.
    bool rising = random(0, 1) < 0.34f;
    y = anywhere ? random(0, height) : (rising ? -random(4, 40) : height + random(4, 60));
    vy = rising ? -random(18, 46) : random(12, 34);
    vx = random(-34, 34);
    size = rising ? random(1.6f, 3) : random(2, 4);
  } else {
    y = anywhere ? random(0, height) : height + random(4, 60);
    if (mode == 1) {
      size = random(1.8f, 5);
      // Larger particles fall faster: size 3 gives 46 pixels a second, give or take 5.
      vy = size * 10 + 16 + random(-5, 5);
      vx = random(-8, 8);
    } else {
      size = random(1.6f, 2.6f);
      vy = random(420, 700);
      vx = random(-70, -30);
    }
  }
  p[0] = x;
  p[1] = y;
  p[2] = vy;
  p[3] = vx;
  p[4] = size;
}

}  // namespace velmar
