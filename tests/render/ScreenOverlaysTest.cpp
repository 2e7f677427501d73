/*
 * Checks the full-screen colour layers, weather particles and night lights. A test sets strengths
 * and modes in the effects, then calls draw with a frame time; draw both eases the effects towards
 * their targets and records the quads, so the effects are input and output at once. A frame time
 * of 0 draws the particles without moving them. They come from a seeded generator and live in
 * slots inside the overlays, which outlast a switch from one weather mode to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/Texture.h"
#include "render/ScreenOverlays.h"
#include "world/ScreenEffects.h"

namespace velmar {
namespace {

constexpr float kW = 640, kH = 480;

class ScreenOverlaysTest : public ::testing::Test {
 protected:
  // One frame; returns the number of quads it drew.
  size_t frame(float delta) {
    // There is no begin or end here, because draw opens and closes the batch itself.
    batch.clearRecords();
    overlays.draw(effects, delta, batch, white.get(), kW, kH, world);
    return batch.draws().size();
  }
  // Setting the strength by hand skips the slow build-up, so the next frame shows the mode at full
  // effect.
  void weatherFullyOn(int mode) {
    effects.setWeatherMode(mode);
    effects.weatherStrength = 1;
  }
  static void expectColor(const fw::Color& actual, float r, float g, float b, float a) {
    EXPECT_NEAR(actual.r, r, 1e-5f);
    EXPECT_NEAR(actual.g, g, 1e-5f);
    EXPECT_NEAR(actual.b, b, 1e-5f);
    EXPECT_NEAR(actual.a, a, 1e-5f);
  }

  std::shared_ptr<fw::Texture> white = fw::Texture::sizeOnly(1, 1);
  fw::RecordingBatch batch;
  ScreenEffects effects;
  ScreenOverlays overlays{42};
  fw::Matrix4 world = [] {
    fw::Matrix4 m;
    m.setToOrtho(0, 100, 100, 0, 0, 1);
    return m;
  }();
};

TEST_F(ScreenOverlaysTest, OverlaysGoInOrderWithTheirColours) {
  // Value and target are equal, so there is nothing for the draw to ease.
  effects.redTint = effects.redTintTarget = 1;
  effects.purpleTint = effects.purpleTintTarget = 1;
  effects.setColourFlash(3);
  effects.flashStrength = 1;
  weatherFullyOn(6);
  effects.setColorGrading(100, 2);
  effects.gradingStrength = 1;
  // Two tints, the flash, the weather's darkening and two quads of grading make six; mode 6 has no
  // particles. The first five multiply what lies under them, while the last is blended normally at
  // alpha 0.32.
  ASSERT_EQ(frame(0), 6u);
  const auto& d = batch.draws();
  expectColor(d[0].color, 1, 0.35f, 0.32f, 1);
  expectColor(d[1].color, 0.65f, 0.28f, 0.9f, 1);
  expectColor(d[2].color, 0.70f, 0.78f, 0.96f, 1);
  expectColor(d[3].color, 0.2f, 0.26f, 0.5f, 1);
  expectColor(d[4].color, 0.34f, 0.72f, 0.42f, 1);
  expectColor(d[5].color, 0.42f, 0.60f, 0.36f, 0.32f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i].blendMode, fw::BlendMode::Multiply) << i;
  EXPECT_EQ(d[5].blendMode, fw::BlendMode::Normal);
  for (const auto& draw : d) {
    EXPECT_EQ(draw.info.texture, white.get());
    EXPECT_EQ(draw.info.width, kW);
    EXPECT_EQ(draw.info.height, kH);
  }
  EXPECT_FALSE(batch.isDrawing());
  EXPECT_EQ(batch.getColor(), fw::Color(1, 1, 1, 1));
  EXPECT_EQ(batch.getBlendMode(), fw::BlendMode::Normal);
}

TEST_F(ScreenOverlaysTest, ARedTintSwitchedOffFadesOverAbout154Frames) {
  effects.redTint = 1;
  effects.setRedTint(false);
  int drawn = 0;
  // 154 frames of 0.016 s are about 2.5 s, so 400 frames leave ample time for the tint to stop
  // being drawn.
  for (int i = 0; i < 400; ++i) drawn += frame(0.016f) > 0 ? 1 : 0;
  EXPECT_NEAR(drawn, 154, 1);
}

TEST_F(ScreenOverlaysTest, FlashRowsOutsideTheTableAreNeverDrawn) {
  for (int row : {0, 12, -1}) {
    SCOPED_TRACE(row);
    effects = ScreenEffects();
    effects.setColourFlash(row);
    size_t drawn = 0;
    for (int i = 0; i < 30; ++i) drawn += frame(0.016f);
    EXPECT_EQ(drawn, 0u);
  }
  // A flash that fades out forgets its row.
  effects.setColourFlash(5);
  for (int i = 0; i < 30; ++i) frame(0.016f);
  EXPECT_EQ(effects.flashColorIndex, 5);
  effects.setColourFlash(0);
  for (int i = 0; i < 400; ++i) frame(0.016f);
  EXPECT_EQ(effects.flashColorIndex, 0);
}

TEST_F(ScreenOverlaysTest, RainSwitchedOffKeepsFallingWhileItFadesThenItsSlotsGo) {
  effects.setWeatherMode(4);
  for (int i = 0; i < 200; ++i) frame(0.016f);
  ASSERT_GT(effects.weatherStrength, 0.9f);
  effects.setWeatherMode(0);
  int fadingFrames = 0;
  // The old mode stays until the fade is over, as the falling rain still needs it. The frame that
  // clears it is not counted, and the limit of 1000 ends the loop if the mode never clears.
  while (effects.weatherMode == 4 && fadingFrames < 1000) {
    size_t drawn = frame(0.016f);
    if (effects.weatherMode != 4) break;
    ++fadingFrames;
    ASSERT_GT(drawn, 500u) << "frame " << fadingFrames;  // darkening and most of the rain
    // At strength 0.5 the red factor is 1 - 0.17 = 0.83; at 0 all three factors are 1 and
    // multiplying changes nothing.
    expectColor(batch.draws()[0].color, 1 - 0.34f * effects.weatherStrength, 1 - 0.3f * effects.weatherStrength,
                1 - 0.16f * effects.weatherStrength, 1);
  }
  EXPECT_GT(fadingFrames, 100);
  EXPECT_EQ(effects.weatherMode, 0);
  EXPECT_FALSE(overlays.hasWeatherParticles());
  EXPECT_EQ(frame(0.016f), 0u);
}

TEST_F(ScreenOverlaysTest, AShortFirstFrameStillStartsTheWeather) {
  // After so short a step the strength is still close to 0, and that must not be taken for weather
  // that has faded out, which would reset the mode.
  for (float first : {0.0f, 0.001f, 0.00286f}) {
    SCOPED_TRACE(first);
    effects = ScreenEffects();
    effects.setWeatherMode(1);
    frame(first);
    EXPECT_EQ(effects.weatherMode, 1);
    frame(0.016f);
    EXPECT_EQ(effects.weatherMode, 1);
    EXPECT_TRUE(overlays.hasWeatherParticles());
    EXPECT_GT(batch.draws().size(), 300u);
  }
}

TEST_F(ScreenOverlaysTest, ParticleCountsAndShapesByMode) {
  struct Case {
    int mode;
    int count;
  };
  for (const Case& c : std::vector<Case>{{1, 380}, {2, 260}, {3, 260}, {4, 700}, {5, 820}, {6, 0}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(ScreenOverlays::getWeatherParticleCount(c.mode), c.count);
    effects = ScreenEffects();
    ScreenOverlays fresh(7);
    weatherFullyOn(c.mode);
    batch.clearRecords();
    fresh.draw(effects, 0, batch, white.get(), kW, kH, world);  // nothing moves, nothing leaves
    // The extra quad is the full-screen colour, drawn first, so draw i belongs to particle slot i
    // - 1.
    ASSERT_EQ(batch.draws().size(), static_cast<size_t>(c.count) + 1);
    for (size_t i = 1; i < batch.draws().size(); ++i) {
      const auto& info = batch.draws()[i].info;
      // A slot holds x, y, vertical speed, sideways speed and size, in that order.
      const float size = fresh.weatherParticle(static_cast<int>(i - 1))[4];
      EXPECT_EQ(info.x, fresh.weatherParticle(static_cast<int>(i - 1))[0]);
      if (c.mode == 2) {
        // The lower limit keeps thin streaks at least one pixel wide: a size of 2.6 gives 0.91,
        // which becomes 1.
        EXPECT_FLOAT_EQ(info.width, std::max(1.0f, 0.35f * size));
        EXPECT_FLOAT_EQ(info.height, 5 * size);
      } else if (c.mode == 4) {
        EXPECT_FLOAT_EQ(info.height, 9 * size);
      } else if (c.mode == 5) {
        EXPECT_FLOAT_EQ(info.width, 2.6f * size);
      } else {
        EXPECT_FLOAT_EQ(info.width, size);
      }
    }
    EXPECT_EQ(ScreenOverlays::getWeatherParticleCount(9), 260);
  }
}

TEST_F(ScreenOverlaysTest, RespawnedParticlesEnterWithinTheirBounds) {
  struct Bounds {
    int mode;
    float xFrom, xTo, yFrom, yTo, vyFrom, vyTo, sizeFrom, sizeTo;
  };
  const std::vector<Bounds> table = {
      {1, -12, kW + 12, kH + 4, kH + 60, 1.8f * 10 + 11, 5 * 10 + 21, 1.8f, 5},
      {2, -12, kW + 12, kH + 4, kH + 60, 420, 700, 1.6f, 2.6f},
      {3, -12, kW + 12, -40, kH + 60, -46, 34, 1.6f, 4},
      {4, -12, kW + 220, kH + 4, kH + 90, 900, 1400, 1.8f, 3.2f},
      {5, -12, kW + 120, 0, kH + 80, 150, 320, 2, 5},
  };
  weatherFullyOn(1);
  frame(0);  // makes the slots
  for (const Bounds& b : table) {
    SCOPED_TRACE(b.mode);
    for (int i = 0; i < 300; ++i) {
      // Here y grows upwards and a positive vertical speed means falling, so kH + 4 is just above
      // the top edge.
      overlays.spawnWeatherParticle(b.mode, i, kW, kH, false);
      const float* p = overlays.weatherParticle(i);
      EXPECT_GE(p[0], b.xFrom);
      EXPECT_LE(p[0], b.xTo);
      EXPECT_GE(p[1], b.yFrom);
      EXPECT_LE(p[1], b.yTo);
      EXPECT_GE(p[2], b.vyFrom);
      EXPECT_LE(p[2], b.vyTo);
      EXPECT_GE(p[4], b.sizeFrom);
      EXPECT_LE(p[4], b.sizeTo);
      if (b.mode == 3) {
        EXPECT_TRUE(p[2] < 0 ? p[1] < 0 : p[1] > kH) << "rising from below, falling from above";
      }
      if (b.mode == 5) {
        EXPECT_TRUE(p[0] > kW || p[1] > kH) << "from the right or the top";
      }
    }
  }
  // The same seed places the same particles.
  ScreenOverlays a(5), b(5);
  ScreenEffects ea, eb;
  ea.setWeatherMode(2);
  ea.weatherStrength = 1;
  // Copied once the mode is set, so both runs start from equal effects.
  eb = ea;
  a.draw(ea, 0, batch, white.get(), kW, kH, world);
  b.draw(eb, 0, batch, white.get(), kW, kH, world);
  for (int i = 0; i < ScreenOverlays::kParticleSlots; ++i) EXPECT_EQ(a.weatherParticle(i)[0], b.weatherParticle(i)[0]);
}

TEST_F(ScreenOverlaysTest, ASwitchOfModeKeepsTheSlots) {
  weatherFullyOn(4);
  frame(0);
  // Copied out, because the pointer is into the live slots.
  const std::vector<float> slot750(overlays.weatherParticle(750), overlays.weatherParticle(750) + 5);
  const float x0 = overlays.weatherParticle(0)[0], vx0 = overlays.weatherParticle(0)[3];
  effects.setWeatherMode(5);
  frame(0.001f);
  // One step of speed times time, with the sideways factor 1 + 0.4 * sin(0.0007), about 1.00028.
  EXPECT_FLOAT_EQ(overlays.weatherParticle(0)[0], x0 + vx0 * (1 + 0.4f * std::sin(0.001f * 0.7f)) * 0.001f);
  // Slot 750 was never used by rain: mode 5 draws it from its first seeding.
  EXPECT_FLOAT_EQ(overlays.weatherParticle(750)[2], slot750[2]);
  // Speeds are compared and not places, as mode 5, which uses 820 slots against 700 for rain, has
  // already moved this one.
  EXPECT_FLOAT_EQ(overlays.weatherParticle(750)[3], slot750[3]);
}

TEST_F(ScreenOverlaysTest, NightLightsAddThroughTheDarkOnlyAtNight) {
  fw::TextureRegion glow(fw::Texture::sizeOnly(8, 8));
  for (int mode : {6, 4}) {
    SCOPED_TRACE(mode);
    effects = ScreenEffects();
    weatherFullyOn(mode);
    // Strength scales the lights' alpha, so 0.8 becomes 0.4 and 1 becomes 0.5 below.
    effects.weatherStrength = 0.5f;
    effects.weatherTarget = 0.5f;
    overlays.addNightLight(glow, 10, 20, 30, 40, fw::Color(1, 0.5f, 0.25f, 0.8f));
    overlays.addNightLight(glow, 50, 20, 30, 40, fw::Color(0, 1, 0, 1));
    frame(0);
    // The queue is emptied in either mode; otherwise lights added outside the night would pile up
    // and show once it came.
    EXPECT_TRUE(overlays.nightLights().empty());
    std::vector<const fw::RecordingBatch::Draw*> lights;
    for (const auto& d : batch.draws()) {
      if (d.info.texture == glow.getTexture().get()) lights.push_back(&d);
    }
    if (mode != 6) {
      EXPECT_TRUE(lights.empty());
      continue;
    }
    ASSERT_EQ(lights.size(), 2u);
    expectColor(lights[0]->color, 1, 0.5f, 0.25f, 0.4f);
    expectColor(lights[1]->color, 0, 1, 0, 0.5f);
    EXPECT_EQ(lights[0]->blendMode, fw::BlendMode::Additive);
    // Lights are given in world units, so they need the world matrix that the caller passes in.
    EXPECT_TRUE(lights[0]->projection == world);
    EXPECT_EQ(lights[0]->info.x, 10);
    EXPECT_EQ(lights[0]->info.height, 40);
  }
}

TEST_F(ScreenOverlaysTest, AGradingPresetPastTheTableDrawsTheFirstRow) {
  // Set directly, so the index reaches draw without passing through setColorGrading.
  effects.gradingPreset = 9;
  effects.gradingTarget = effects.gradingStrength = 1;
  ASSERT_EQ(frame(0), 2u);
  expectColor(batch.draws()[0].color, 0.42f, 0.46f, 0.54f, 1);
  expectColor(batch.draws()[1].color, 0.62f, 0.65f, 0.63f, 0.34f);
}

TEST_F(ScreenOverlaysTest, NothingIsDrawnWithoutTheWhiteTexture) {
  effects.redTint = effects.redTintTarget = 1;
  weatherFullyOn(4);
  batch.clearRecords();
  overlays.draw(effects, 0.016f, batch, nullptr, kW, kH, world);
  EXPECT_TRUE(batch.draws().empty());
  // The mode must survive the skipped draw, so that the weather can go on once there is a texture.
  EXPECT_EQ(effects.weatherMode, 4);
}

}  // namespace
}  // namespace velmar
