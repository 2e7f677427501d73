#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "framework/graphics/Batch.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix4.h"
#include "framework/graphics/TextureRegion.h"

namespace velmar {

struct ScreenEffects;

// The full-screen effects drawn after the world and before the HUD: red
// tint, purple tint, colour flash, weather (darkening, night lights and
// particles) and colour grading, each easing its strength toward the
// target the server set. Render thread only.
class ScreenOverlays {
 public:
  static constexpr int kParticleSlots = 900;
  static constexpr int kParticleFloats = 5;  // x, y, fall speed, side speed, size
  // Below this strength an overlay is not drawn.
  static constexpr float kVisible = 0.004f;

  struct NightLight {
    fw::TextureRegion region;
    float x, y, w, h;
    fw::Color color;
  };

  // The seed makes particle placement repeatable.
  explicit ScreenOverlays(uint32_t seed = 1);

  // Eases every strength by delta and draws the overlays over a screen of
  // width x height into the batch (which must not be drawing). worldCombined
  // is the world camera's matrix for the night lights.
  void draw(ScreenEffects& effects, float delta, fw::Batch& batch, const fw::Texture* white, float width,
            float height, const fw::Matrix4& worldCombined);

  // A light the world pass found in the weather zone this frame.
  void addNightLight(const fw::TextureRegion& region, float x, float y, float w, float h, const fw::Color& color);
  const std::vector<NightLight>& nightLights() const { return nightLights_; }

  static int getWeatherParticleCount(int mode);
  // (Re)starts slot index for the mode; anywhere places it on screen,
  // otherwise it enters from an edge.
  void spawnWeatherParticle(int mode, int index, float width, float height, bool anywhere);
  bool hasWeatherParticles() const { return !particles_.empty(); }
  // The slot's five floats; the slots must exist.
  const float* weatherParticle(int index) const { return &particles_[static_cast<size_t>(index) * kParticleFloats]; }

 private:
  void multiplyScreen(fw::Batch& batch, const fw::Texture& white, float width, float height, float r, float g,
                      float b);
  void drawWeather(ScreenEffects& effects, float delta, fw::Batch& batch, const fw::Texture* white, float width,
                   float height, const fw::Matrix4& worldCombined);
  void drawParticles(int mode, float s, float clock, float delta, fw::Batch& batch, const fw::Texture& white,
                     float width, float height);
  float random(float from, float to);

  std::mt19937 random_;
  fw::Matrix4 screenMatrix_;
  std::vector<float> particles_;
  std::vector<NightLight> nightLights_;
};

}  // namespace velmar
