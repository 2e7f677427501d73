#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WorldLoopback.h"
#include "framework/core/FrameSignature.h"
#include "framework/core/Input.h"
#include "framework/desktop/RedrawPolicy.h"
#include "gl/GlTestContext.h"
#include "hud/frame/GameUI.h"
#include "hud/frame/HudHost.h"
#include "render/PlayerAvatar.h"
#include "world/ScreenEffects.h"
#include "worldmap/StepResponder.h"

namespace velmar::gametest {
namespace {

constexpr int kWidth = 1440, kHeight = 900;

// The hidden window the screen draws into, made once: the assets' statics
// keep their textures for the whole binary.
struct GlWindow {
  GlWindow() {
    static test::GlTestContext* window = new test::GlTestContext(test::GlTestContext::Options{kWidth, kHeight});
    window->makeCurrent();
  }
};

// What one stretch of the played minute drew.
struct Tally {
  int frames = 0;
  int drawn = 0;
  int skipped = 0;
  // Undrawn frames whose probe signed differently from the frame shown:
  // the change shows in the frame after.
  int changes = 0;

  Tally& operator+=(const Tally& other) {
    frames += other.frames;
    drawn += other.drawn;
    skipped += other.skipped;
    changes += other.changes;
    return *this;
  }
};

// The game screen with the real HUD over a real connection, its frames run
// the way the desktop loop runs them: the redraw policy decides which are
// handed to GL. A frame the policy leaves undrawn is played one of two
// ways, in turn: probed, as the loop does (the window must be left as it
// was), or drawn after all (what skipping off would have shown must be,
// pixel for pixel, what the window already shows).
class RestingWorldRedraw : protected GlWindow, public WorldLoopback {
 protected:
  using Walkway = test::StepResponder::Tiles;
  static constexpr int kFrameMillis = 40;
  static constexpr float kFrameSeconds = kFrameMillis / 1000.0f;
  static constexpr int kStepMillis = 300;

  class Host : public HudHost {
   public:
    void showMainMenu() override {}
    void resizeCurrentScreen() override {}
  };

  RestingWorldRedraw() : WorldLoopback(nullptr) {
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      return std::make_unique<GameUI>(context.stage, host, &context.client, context.settings, context.world,
                                      context.avatar);
    };
    groundFlags.define(World::kGround).define(World::kLamp);
  }

  // Green ground around the start with two lamps in view.
  static Walkway meadow() {
    Walkway tiles;
    for (int y = 80; y <= 120; ++y) {
      for (int x = 80; x <= 130; ++x) tiles[TilePosition(x, y, 7)] = {World::kGround};
    }
    tiles[TilePosition(97, 98, 7)] = {World::kGround, World::kLamp};
    tiles[TilePosition(106, 103, 7)] = {World::kGround, World::kLamp};
    return tiles;
  }

  bool enterMeadow() {
    const bool entered = enterRespondersWorld(walkServer, responder, kStepMillis, connection, [&] {
      auto lamp = game.current()->world().tileMap().find(TilePosition(106, 103, 7));
      return lamp != game.current()->world().tileMap().end() && lamp->second.getTileIds().size() == 2;
    });
    if (!entered) return false;
    screen = game.current();
    // Past the warm-up and the slow frames of the start.
    for (int i = 0; i < 17; ++i) app.frame(2.5f);
    return true;
  }

  // What the window shows now.
  static fw::Pixmap window() { return test::GlTestContext::readPixels(0, 0, kWidth, kHeight); }

  static bool samePixels(const fw::Pixmap& a, const fw::Pixmap& b) {
    return std::memcmp(a.getPixels(), b.getPixels(), static_cast<size_t>(kWidth) * kHeight * 4) == 0;
  }

  // An event reached the window: the desktop loop draws the next frame.
  void input(const std::function<void(fw::Input&)>& event) {
    event(app->getInput());
    redraw.invalidate();
  }

  // One frame of the desktop loop by the manual clock.
  void playFrame(Tally& tally) {
    clock.advanceMillis(kFrameMillis);
    ++tally.frames;
    fw::FrameSignature& signature = app->frameSignature();
    if (redraw.submitsNextFrame()) {
      signature.beginFrame(true);
      app.frame(kFrameSeconds);
      shownSignature = signature.endFrame();
      redraw.frameEnded(true, shownSignature);
      shown.reset();
      ++tally.drawn;
      ++frameNumber;
      return;
    }
    ++tally.skipped;
    if (!shown) shown = window();
    const bool drawAfterAll = (skippedSoFar++ % 2) == 0;
    signature.beginFrame(drawAfterAll);
    app.frame(kFrameSeconds);
    const std::optional<uint64_t> probe = signature.endFrame();
    redraw.frameEnded(false, probe);
    if (!drawAfterAll) {
      ASSERT_TRUE(samePixels(window(), *shown)) << "a probe drew into the window, frame " << frameNumber;
    }
    if (probe != shownSignature) {
      // The change shows in the next frame, which is drawn.
      ++tally.changes;
      shown.reset();
    } else if (drawAfterAll) {
      const fw::Pixmap drawn = window();
      if (!samePixels(drawn, *shown)) {
        if (wrongFrames++ == 0) {
          const test::ImageDiff diff = test::compareImages(drawn, *shown, 0);
          firstWrongFrame = "frame " + std::to_string(frameNumber) + " at " +
                            std::to_string(screen->clockSeconds()) + " s: " + std::to_string(diff.differingPixels) +
                            " pixels differ, by up to " + std::to_string(diff.maxChannelDelta);
        }
        shown = drawn;
      }
    }
    ++frameNumber;
  }

  Tally play(int millis, const std::function<void()>& eachFrame = {}) {
    Tally tally;
    for (int t = 0; t < millis; t += kFrameMillis) {
      if (eachFrame) eachFrame();
      playFrame(tally);
      if (::testing::Test::HasFatalFailure()) break;
    }
    return tally;
  }

  // Sends the payload and waits, running no frame, until the client has
  // taken it in (by default: posted its task for the next frame).
  void send(const Bytes& payload, std::function<bool()> arrived = {}) {
    const size_t before = app->tasks().pending();
    if (!arrived) arrived = [&] { return app->tasks().pending() > before; };
    connection->send(payload);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!arrived()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the client did not take the message in";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  Host host;
  test::StepResponder responder{generated, meadow(), [](const TilePosition&) { return true; },
                                TilePosition(100, 100, 7)};
  test::FakeGameServer walkServer{test::FakeGameServerOptions{.onFrame = responder.script()}};
  std::shared_ptr<test::FakeGameConnection> connection;
  GameScreen* screen = nullptr;
  fw::RedrawPolicy redraw;
  std::optional<uint64_t> shownSignature;
  std::optional<fw::Pixmap> shown;
  int skippedSoFar = 0;
  int frameNumber = 0;
  // Undrawn frames that would have shown other pixels than the window did.
  int wrongFrames = 0;
  std::string firstWrongFrame;
};

TEST_F(RestingWorldRedraw, AMinuteOfPlayShowsWhatEveryFrameWouldHaveShown) {
  ASSERT_TRUE(enterMeadow());
  // The desktop loop's first frames: drawn until two sign the same.
  play(1000);

  const Tally standing = play(4000);
  EXPECT_LE(standing.drawn, 3) << "standing on lit ground, nothing moving";

  // Three steps east, the key held.
  input([](fw::Input& in) { in.keyDown(fw::Keys::D); });
  int glidingFrames = 0;
  const Tally walking = play(1200, [&] { glidingFrames += screen->isGliding(); });
  input([](fw::Input& in) { in.keyUp(fw::Keys::D); });
  Tally walked = play(2000);
  EXPECT_GT(glidingFrames, 10);
  EXPECT_EQ(walking.drawn, walking.frames) << "walking";
  EXPECT_GT(walked.skipped, 20) << "standing again once the step has ended";

  // A creature walks past, north of the player.
  send(mapgen::payloadOf({msg(127).u8(8).u8(10).u8(7).u8(1).text("Ann").u8(2).u8(0).u16(0)
                              .outfit({Figures::kPlainHair, Figures::kPlainSkin, Figures::kPlainBody, 0},
                                      {0x00FF00, 0xFF8000, 0x0000FF, 0, 0})
                              .u16(3).u8(0)}));
  Tally passing;
  for (int step = 0; step < 8; ++step) {
    send(mapgen::payloadOf({msg(122).u8(8)}));
    passing += play(600);
  }
  EXPECT_GT(passing.drawn, passing.frames / 2) << "a creature walking";
  send(mapgen::payloadOf({msg(125).u8(8)}));
  play(3000);

  // A tile effect of two frames beside the player: its start, its second
  // frame and its end are each drawn once.
  screen->world().addTileEffect(TilePosition(101, 101, 7), World::kEffect, screen->clockSeconds());
  const Tally effect = play(2000);
  EXPECT_EQ(effect.changes, 3);
  EXPECT_EQ(effect.drawn, effect.changes);

  // A chat line, a floating number and a spell effect.
  send(mapgen::payloadOf({msg(171).text("Ann").text("hello there")}));
  play(5000);
  send(mapgen::payloadOf({msg(131).u8(15).u8(9).u8(1).text("-12")}));
  send(mapgen::payloadOf({msg(36).u16(Figures::kSpellEffect).u16(102).u16(99)}),
       [] { return SpellEffects::hasActiveEffects(); });
  play(6000);

  // Rain, then night with the lamps lit.
  send(mapgen::payloadOf({msg(32).u8(4)}));
  const Tally rain = play(6000);
  EXPECT_GT(rain.drawn, rain.frames * 3 / 4) << "falling rain";
  send(mapgen::payloadOf({msg(32).u8(ScreenEffects::kNightWeather)}));
  play(15000);
  const Tally night = play(10000);
  EXPECT_LE(night.drawn, 3) << "standing at night between the lamps";
  EXPECT_GT(screen->world().screenEffects().weatherStrength, 0.5f);

  EXPECT_GT(skippedSoFar, 1000);
  EXPECT_EQ(wrongFrames, 0) << "frames left undrawn that would have shown other pixels; the first: "
                            << firstWrongFrame;
}

}  // namespace
}  // namespace velmar::gametest

