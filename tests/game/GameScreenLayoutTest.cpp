/*
 * Checks how GameScreen turns a window size into zoom, viewport, camera position and avatar
 * offset, on a desktop and on a phone. Each test makes a screen through the fixture, calls resize
 * and reads the result from the screen, the settings and the recorded requests. The camera offset
 * and the avatar's screen offset are opposites throughout, and the camera lies at (tile - offset)
 * * 64. Other tests cover when the server is told of a new view size and what a change of
 * orientation resets.
 */
#include <cmath>

#include "GameScreenTestSupport.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/scene/Stage.h"

namespace velmar::gametest {
namespace {

class DesktopLayout : public GameScreenTest {
 protected:
  DesktopLayout() : GameScreenTest(fw::ApplicationType::Desktop, 800, 600) {}
};

TEST_F(DesktopLayout, ANarrowWindowShows960PixelsOfTheWorld) {
  GameScreen& s = make();
  EXPECT_FALSE(s.isMobileMode());
  EXPECT_EQ(settings.getWindowWidth(), 800);
  // 800 pixels are fewer than 960, so the zoom is 960 / 800 = 1.2, and the height follows as 600 *
  // 1.2 = 720. At 1280 the zoom goes back to 1.
  EXPECT_FLOAT_EQ(s.worldCamera().zoom, 1.2f);
  EXPECT_FLOAT_EQ(s.getStage().getViewport().getWorldWidth(), 960.0f);
  EXPECT_FLOAT_EQ(s.getStage().getViewport().getWorldHeight(), 720.0f);
  EXPECT_FLOAT_EQ(s.getCameraOffsetX(), -2.0f);
  EXPECT_FLOAT_EQ(s.avatar().getScreenOffsetX(), 2.0f);
  EXPECT_FLOAT_EQ(s.avatar().getScreenOffsetY(), 0.0f);
  s.resize(1280, 720);
  EXPECT_FLOAT_EQ(s.worldCamera().zoom, 1.0f);
  EXPECT_FLOAT_EQ(s.getStage().getViewport().getWorldWidth(), 1280.0f);
}

TEST_F(DesktopLayout, ResizeCentresTheCameraOnThePlayer) {
  GameScreen& s = make();
  s.resize(1024, 768);
  // (tile - offset) x tile size.
  EXPECT_FLOAT_EQ(s.worldCamera().position.x, (100 + 2.0f) * 64);
  EXPECT_FLOAT_EQ(s.worldCamera().position.y, 100 * 64.0f);
}

TEST_F(DesktopLayout, ClientInformationOnlyWhenTheTileCountChanges) {
  GameScreen& s = make();
  // Settles the tile count at the starting size, so that the requests recorded after the clear
  // come from the later resizes.
  s.resize(800, 600);
  requests.clear();
  const int wide = settings.getViewWidthTiles();
  s.resize(810, 600);  // the same tiles
  EXPECT_EQ(settings.getViewWidthTiles(), wide);
  EXPECT_EQ(requests.count("sendClientInfo"), 0);
  s.resize(1600, 600);
  EXPECT_NE(settings.getViewWidthTiles(), wide);
  EXPECT_EQ(requests.count("sendClientInfo"), 1);
  EXPECT_EQ(settings.getWindowWidth(), 1600);
}

TEST_F(DesktopLayout, AFailedClientInformationDoesNotStopTheResize) {
  GameScreen& s = make();
  requests.setFailing(true);
  s.resize(1900, 1000);
  EXPECT_EQ(requests.count("sendClientInfo"), 1);
  // The viewport has the new width, so the exception or error of the request did not cut the
  // layout short.
  EXPECT_FLOAT_EQ(s.getStage().getViewport().getWorldWidth(), 1900.0f);
}

TEST_F(DesktopLayout, EmptySizesAreIgnored) {
  GameScreen& s = make();
  s.resize(1024, 768);
  requests.clear();
  // One zero side is enough to ignore a size. Settings and viewport must both keep 1024, and no
  // request may go out.
  for (auto [w, h] : {std::pair{0, 600}, std::pair{600, 0}, std::pair{-5, -5}}) {
    s.resize(w, h);
    EXPECT_EQ(settings.getWindowWidth(), 1024);
    EXPECT_FLOAT_EQ(s.getStage().getViewport().getWorldWidth(), 1024.0f);
  }
  EXPECT_TRUE(requests.lines().empty());
}

TEST_F(DesktopLayout, TheHudGetsTheStatusTable) {
  make();
  ASSERT_NE(hud, nullptr);
  EXPECT_NE(hud->statusTable, nullptr);
  EXPECT_TRUE(hud->has("setStatusInfoTable"));
  EXPECT_TRUE(hud->has("setDirectionPadActions"));
}

class PhoneLayout : public GameScreenTest {
 protected:
  PhoneLayout() : GameScreenTest(fw::ApplicationType::iOS, 1170, 2532) {}
};

TEST_F(PhoneLayout, PortraitAndLandscapeAtTheDefaultZoom) {
  // The tile counts below hold for this zoom, so a changed default stops the test here and not at
  // a puzzling number later.
  ASSERT_EQ(settings.getMobileZoomPercent(), 150);
  GameScreen& s = make();
  s.resize(1170, 2532);
  EXPECT_TRUE(s.isMobileMode());
  EXPECT_FALSE(s.isLandscape());
  EXPECT_FLOAT_EQ(s.getVisibleTilesAcross(), 10.5f);
  EXPECT_FLOAT_EQ(s.getCameraOffsetX(), -0.5f);
  EXPECT_FLOAT_EQ(s.getCameraOffsetY(), -3.0f);
  EXPECT_FLOAT_EQ(s.avatar().getScreenOffsetX(), 0.5f);
  EXPECT_FLOAT_EQ(s.avatar().getScreenOffsetY(), 3.0f);
  EXPECT_FLOAT_EQ(s.worldViewport().getWorldWidth(), 10.5f * 64);
  // The width is 10.5 * 64 = 672 units; the height follows the screen's proportions, about 1454.
  EXPECT_NEAR(s.worldViewport().getWorldHeight(), 10.5f * 64 * 2532 / 1170, 0.01);

  s.resize(2532, 1170);
  EXPECT_TRUE(s.isLandscape());
  EXPECT_FLOAT_EQ(s.getVisibleTilesAcross(), 16.5f);
  EXPECT_FLOAT_EQ(s.getCameraOffsetY(), -1.0f);
  EXPECT_FLOAT_EQ(s.avatar().getScreenOffsetY(), 1.0f);
  // The vertical offset is -1 in landscape, so the camera is at (100 + 1) * 64 = 6464.
  EXPECT_FLOAT_EQ(s.worldCamera().position.y, (100 + 1.0f) * 64);
}

TEST_F(PhoneLayout, TheScreenOverlaysSpanTheScreenInPixels) {
  GameScreen& s = make();
  s.resize(1170, 2532);
  s.setRedTint(true);
  // Drops what was drawn so far, so that one frame is examined. Within it the tint is told apart
  // by the white texture together with the multiply blend.
  batch->clearRecords();
  s.render(0.5f);
  std::vector<const fw::RecordingBatch::Draw*> tints;
  for (const auto& draw : batch->draws()) {
    if (draw.info.texture == s.whiteTexture().get() && draw.blendMode == fw::BlendMode::Multiply) {
      tints.push_back(&draw);
    }
  }
  ASSERT_EQ(tints.size(), 1u);
  // The screen's pixels, not the map view's 10.5 tiles of world units.
  EXPECT_FLOAT_EQ(tints[0]->info.width, 1170.0f);
  EXPECT_FLOAT_EQ(tints[0]->info.height, 2532.0f);
  fw::Vector3 corner(1170.0f, 2532.0f, 0.0f);
  // Under the projection used for the tint, the screen's far corner must land on (1, 1), the
  // corner of clip space. The map's projection would put it elsewhere.
  corner.prj(tints[0]->projection);
  EXPECT_NEAR(corner.x, 1.0f, 1e-5);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5);
}

TEST_F(PhoneLayout, TurningTheDeviceShowsEveryCreatureAgain) {
  GameScreen& s = make();
  s.resize(1170, 2532);
  fromReader([&] { appear(5, 3, 3); });
  creature(5)->setVisible(false);
  // 2000 is still more than 1170, so the orientation is the same and the hidden creature stays
  // hidden. Only the turn below shows it again.
  s.resize(1170, 2000);  // still portrait
  EXPECT_FALSE(creature(5)->isVisible());
  s.resize(2532, 1170);
  EXPECT_TRUE(creature(5)->isVisible());
}

}  // namespace
}  // namespace velmar::gametest
