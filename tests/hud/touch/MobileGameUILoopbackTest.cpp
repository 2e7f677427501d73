#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "HudFixture.h"
#include "WalkLoopback.h"
#include "app/ClientGame.h"
#include "assets/Assets.h"
#include "framework/core/Log.h"
#include "framework/graphics/Pixmap.h"
#include "framework/scene/ImageButton.h"
#include "game/Movement.h"
#include "hud/slots/SlotBar.h"
#include "hud/touch/MobileGameUI.h"
#include "worldmap/AsciiMap.h"

namespace velmar::gametest {
namespace {

// The pad atlas the catalogue finds: a generated 256 x 128 image in the data
// folder.
void givePadAtlas(const std::filesystem::path& localRoot) {
  fw::Pixmap atlas(256, 128);
  atlas.setColor(1, 1, 1, 1);
  atlas.fill();
  const std::filesystem::path file = localRoot / "VELMAR" / "pad" / "atlas_15.4.png";
  std::filesystem::create_directories(file.parent_path());
  atlas.writePng(file.string());
  Assets::setIconFileFinder([file](const std::string&, const std::string&, int) {
    return std::optional<fw::FileHandle>(fw::FileHandle(file.string(), fw::FileType::Absolute, {}));
  });
}

// The touch HUD over a game screen on a real connection: the fake game
// server keeps a meadow and confirms each step.
class TouchHudLoopback : public WalkLoopback {
 protected:
  static constexpr int kStepMillis = 100;

  TouchHudLoopback() {
    givePadAtlas(app.localRoot());
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      auto made = std::make_unique<MobileGameUI>(context.stage, hudHost, &context.client, context.settings,
                                                 context.world, context.avatar);
      touchHud = made.get();
      return made;
    };
  }
  ~TouchHudLoopback() override { Assets::setIconFileFinder(nullptr); }

  bool enter(test::FakeGameServer& on, test::StepResponder& responder) {
    return enterWalkingWorld(on, responder, kStepMillis, [&] { return touchHud != nullptr; });
  }

  // Frames of 16 ms on the manual clock, each after the server's answers
  // to the steps so far have arrived, until the condition holds.
  bool framesUntil(test::StepResponder& responder, const std::function<bool()>& condition, int limit = 600) {
    for (int i = 0; i < limit && !condition(); ++i) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (settings.getPlayerPosition() != responder.player() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      clock.advanceMillis(16);
      app.frame(0.016f);
    }
    return condition();
  }

  // Stage coordinates (y up) to the screen's (y down).
  std::pair<int, int> onScreen(float x, float y) const {
    return {static_cast<int>(x), static_cast<int>(static_cast<float>(appHeight_) - y)};
  }

  test::RecordingHudHost hudHost;
  MobileGameUI* touchHud = nullptr;
};

const std::vector<std::string> kMeadow{
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "....@.....",
    "..........",
};

TEST_F(TouchHudLoopback, HoldingThePadUpWalksUpOnTheServerUntilReleased) {
  test::AsciiWorld world = test::AsciiMapBuilder(kMeadow).origin(96, 94, 7).build();
  test::StepResponder responder(generated, world, world.at('@'));
  test::FakeGameServer walkServer(test::FakeGameServerOptions{.onFrame = responder.script()});
  ASSERT_TRUE(enter(walkServer, responder));
  ASSERT_EQ(responder.player(), TilePosition(100, 100, 7));

  // The pad toggle, tapped like a player would, puts the pad in the grid column.
  fw::ImageButton* toggle = touchHud->padToggleButton();
  ASSERT_NE(toggle, nullptr);
  const fw::Vector2 toggleCentre = toggle->localToStageCoordinates(fw::Vector2(toggle->getWidth() / 2, 10));
  auto [tx, ty] = onScreen(toggleCentre.x, toggleCentre.y);
  app->getInput().touchDown(tx, ty, 0, 0);
  app->getInput().touchUp(tx, ty, 0, 0);
  app.frame(0);
  ASSERT_TRUE(touchHud->isDirectionPadEnabled());
  fw::Group* pad = touchHud->directionPad().group();
  ASSERT_TRUE(pad != nullptr && pad->isVisible());

  // Held above the centre: up (100), step after step.
  auto [px, py] = onScreen(pad->getX() + pad->getWidth() / 2, pad->getY() + pad->getHeight() * 0.9f);
  app->getInput().touchDown(px, py, 0, 0);
  ASSERT_TRUE(framesUntil(responder, [&] { return responder.steps().size() >= 3; }));
  app->getInput().touchUp(px, py, 0, 0);
  ASSERT_TRUE(framesUntil(responder, [&] {
    return !screen->movement().walk().gliding && settings.getPlayerPosition() == responder.player();
  }));
  for (int i = 0; i < 30; ++i) framesUntil(responder, [] { return false; }, 1);

  const std::vector<int> steps = responder.steps();
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps, std::vector<int>(steps.size(), 100));
  EXPECT_EQ(responder.refusedCount(), 0u);
  EXPECT_EQ(settings.getPlayerPosition(), TilePosition(100, 100 - static_cast<int>(steps.size()), 7));
}

// On a phone the client's own HUD factory makes the touch HUD: it is laid
// out by the first frame that reports the viewport and logs its actors once.
class PhoneHudLoopback : public GameScreenLoopback {
 protected:
  PhoneHudLoopback() : GameScreenLoopback(fw::ApplicationType::iOS, 750, 1334) {
    realHud = composition.gameScreenOptions().hud;
  }

  ClientGame composition{ClientGame::StartupSteps{}, ClientConfig()};
};

TEST_F(PhoneHudLoopback, TheHudIsTheTouchOneLaidOutOnTheFirstFrameAndLoggedOnce) {
  settings.setTileSize(64);
  fw::ScopedLogCapture log;
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  auto* hud = dynamic_cast<MobileGameUI*>(game.current()->hud());
  ASSERT_NE(hud, nullptr);
  app.frame();
  // The portrait pass placed the backpack.
  EXPECT_FALSE(hud->isLandscape());
  fw::ImageButton* first = hud->slotBar()->slotButton(1);
  EXPECT_NEAR(first->getX(), 460.75f, 0.01f);
  EXPECT_NEAR(first->getY(), 195.5f, 0.01f);
  const size_t logged = log.count("STAGE_DEBUG", "");
  EXPECT_GT(logged, 10u);
  EXPECT_TRUE(log.contains("STAGE_DEBUG", "Image pos="));
  for (int i = 0; i < 10; ++i) app.frame();
  EXPECT_EQ(log.count("STAGE_DEBUG", ""), logged);
}

}  // namespace
}  // namespace velmar::gametest
