/*
 * Whole frames of the game screen are rendered and their side effects checked: slow-frame log
 * lines, warm-up, the FPS text, HUD layout, the light pool, draw order and floating texts. A frame
 * has two separate times, the delta passed to render, which adds up to the screen's age, and the
 * monotonic clock, which measures how long the frame took. Tests set their settings, call make()
 * to build the screen and then render.
 */
#include <gtest/gtest.h>

#include "GameScreenTestSupport.h"
#include "framework/core/Log.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "game/Movement.h"
#include "render/FloatingTextLayer.h"
#include "render/FrameLights.h"
#include "world/WalkState.h"

namespace velmar::gametest {
namespace {

class WorldFrameTest : public GameScreenTest {
 protected:
  // One frame of delta seconds that took `millis` of the monotonic clock.
  void frameTaking(float delta, int64_t millis) {
    clock.advanceMillis(millis);
    screen->render(delta);
  }
  fw::ScopedLogCapture log;
};

TEST_F(WorldFrameTest, SlowFramesAreLoggedInTheFirstFortySecondsButNeverTheFirst) {
  make();
  // The large delta brings the screen's age to 39.89 s, so the next frame is logged with t=39.90,
  // just inside the forty seconds.
  frameTaking(39.89f, 5000);  // the first frame: nothing to measure against
  EXPECT_EQ(log.count("HITCH", ""), 0u);
  frameTaking(0.01f, 41);
  EXPECT_TRUE(log.contains("HITCH", "frame=41ms t=39.90 moving=false warmed=true"));
  frameTaking(0.01f, 40);
  EXPECT_EQ(log.count("HITCH", ""), 1u) << "40 ms is not slow";
  // The age is now 39.91 + 0.2 = 40.11 s, so 41 ms is no longer logged although it is over the
  // limit.
  frameTaking(0.2f, 41);  // at 40.1 s
  EXPECT_EQ(log.count("HITCH", ""), 1u);
}

TEST_F(WorldFrameTest, WarmsUpOnceAfterAQuarterSecondWhenNotWalking) {
  make();
  // A first frame of exactly 0.25 s is not enough to warm up.
  screen->render(0.25f);
  EXPECT_FALSE(screen->isWarmedUp());
  screen->movement().walk().gliding = true;
  screen->render(0.1f);
  EXPECT_FALSE(screen->isWarmedUp()) << "not in the middle of a step";
  screen->movement().walk().gliding = false;
  // A step only delays the warm-up: the time gathered so far still counts, so a short frame of
  // 0.01 s is enough afterwards.
  screen->render(0.01f);
  EXPECT_TRUE(screen->isWarmedUp());
}

TEST_F(WorldFrameTest, TheFpsLineIsRebuiltFourTimesASecondAndHiddenOnceSwitchedOff) {
  settings.setShowFps(true);
  requests.pingMillis = 37;
  make();
  fw::Label& label = screen->fpsLabel();
  screen->render(0.1f);
  screen->render(0.1f);
  EXPECT_EQ(label.getText(), "") << "0.2 s: not yet";
  screen->render(0.1f);
  EXPECT_EQ(label.getText(), "FPS: 0 (0ms)\nPing: 37ms");
  EXPECT_TRUE(label.isVisible());
  requests.pingMillis = 12;
  // The count starts again at the last text, and the ping is read only when the text is rebuilt,
  // so the old 37 stays until 0.2 + 0.05 s have passed.
  screen->render(0.2f);
  EXPECT_EQ(label.getText(), "FPS: 0 (0ms)\nPing: 37ms") << "0.2 s since the last text";
  screen->render(0.05f);
  EXPECT_EQ(label.getText(), "FPS: 0 (0ms)\nPing: 12ms");
  settings.setShowFps(false);
  // Hiding does not wait for the quarter second.
  screen->render(0.01f);
  EXPECT_FALSE(label.isVisible());
}

TEST_F(WorldFrameTest, TheHudIsLaidOutWhenTheStageSizeChanges) {
  make();
  screen->render(0.016f);
  screen->render(0.016f);
  // Two frames at the same size give one layout, not one for each frame.
  EXPECT_EQ(std::count(hud->lines.begin(), hud->lines.end(), "relayout 1280 720"), 1);
  screen->resize(1000, 700);
  screen->render(0.016f);
  EXPECT_EQ(hud->lines.back(), "relayout 1000 700");
}

TEST_F(WorldFrameTest, LastFramesLightsGoBackToThePoolBeforeTheWorldPass) {
  make();
  // A light left in the list by hand stands for one from an earlier frame. It is followed by its
  // address, from the list into the pool.
  LightInstance* stale = FrameLights::obtain();
  FrameLights::lights().push_back(stale);
  screen->render(0.016f);
  const auto& lights = FrameLights::lights();
  EXPECT_EQ(std::find(lights.begin(), lights.end(), stale), lights.end());
  const auto& pool = FrameLights::pool();
  EXPECT_NE(std::find(pool.begin(), pool.end(), stale), pool.end());
}

TEST_F(WorldFrameTest, OverlaysGoOverTheWorldAndTheHudOverThem) {
  settings.setShowFps(true);
  make();
  // 0.3 s is past the text's quarter-second interval; without text the stage might have nothing to
  // draw and the order could not be checked.
  screen->render(0.3f);  // the FPS text
  screen->world().screenEffects().setRedTint(true);
  screen->world().screenEffects().redTint = 1;
  batch->clearRecords();
  screen->render(0.016f);
  const auto& draws = batch->draws();
  std::vector<size_t> multiply, hudDraws;
  const fw::Matrix4& stageProjection = screen->getStage().getViewport().getCamera()->combined;
  for (size_t i = 0; i < draws.size(); ++i) {
    if (draws[i].blendMode == fw::BlendMode::Multiply) multiply.push_back(i);
    // HUD draws are recognised by the stage camera's matrix, overlays by their multiply blending.
    // The last overlay must then come before the first HUD draw.
    if (draws[i].projection == stageProjection) hudDraws.push_back(i);
  }
  ASSERT_FALSE(multiply.empty());
  ASSERT_FALSE(hudDraws.empty());
  EXPECT_LT(multiply.back(), hudDraws.front());
}

TEST_F(WorldFrameTest, AFloatingTextOfTheWorldReachesTheTextLayer) {
  make();
  ASSERT_NE(screen->floatingTexts(), nullptr);
  // The index counts cells in rows of 29: row 10, column 15 is 305. Column 14 is the middle one,
  // so this is tile (101, 100) for a player at (100, 100).
  screen->onFloatingText(10 * 29 + 15, 1, "-12");
  app.frame();
  ASSERT_EQ(screen->floatingTexts()->entries().size(), 1u);
  // The view cell right of the player's: its centre, 10 px under its top.
  EXPECT_EQ(screen->floatingTexts()->entries()[0].x, 101 * 64 + 32);
  EXPECT_EQ(screen->floatingTexts()->entries()[0].y, 100 * 64 + 10);
}

}  // namespace
}  // namespace velmar::gametest
