#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "WalkLoopback.h"
#include "framework/core/Keys.h"
#include "framework/graphics/OrthographicCamera.h"
#include "game/MapTouchInput.h"
#include "game/Movement.h"
#include "render/PlayerAvatar.h"
#include "worldmap/AsciiMap.h"

namespace velmar::gametest {
namespace {

// A walk over loopback, frame by frame on a manual clock, each frame's camera
// recorded: the server keeps the map and the player's position and confirms
// or refuses every step. Each step the client sends is answered and taken in
// before the next frame runs, so the record does not depend on the network's
// timing.
class RecordedWalk : public WalkLoopback {
 protected:
  static constexpr int kStepMillis = 200;

  struct Camera {
    float x, y;
  };

  // 4, 16 and 33 ms in turn, every 17th frame a 60 ms hitch.
  static float frameSeconds(size_t frame) {
    static constexpr int kCycle[] = {4, 16, 33};
    return static_cast<float>(frame % 17 == 16 ? 60 : kCycle[frame % 3]) / 1000.0f;
  }

  // The map with its '@' on the player's start, (100, 100) on floor 7.
  static test::AsciiWorld mapAround(const std::vector<std::string>& rows) {
    for (size_t row = 0; row < rows.size(); ++row) {
      const size_t column = rows[row].find('@');
      if (column == std::string::npos) continue;
      return test::AsciiMapBuilder(rows)
          .origin(100 - static_cast<int32_t>(column), 100 - static_cast<int32_t>(row), 7)
          .build();
    }
    throw std::invalid_argument("a map without '@'");
  }

  // Enters the world of the responder's server: the step duration, the
  // position and the whole view window.
  bool enter(test::FakeGameServer& on, test::StepResponder& responder) {
    steps = &responder;
    if (!enterWalkingWorld(on, responder, kStepMillis, [&] { return characterInfoRequests() == 1; })) {
      return false;
    }
    for (int i = 0; i < 3; ++i) app.frame(0);  // the recentring on the position runs
    return true;
  }

  size_t characterInfoRequests() const {
    size_t n = 0;
    for (const auto& frame : connection->frames()) n += frame.opcode() == 31;
    return n;
  }

  Camera cameraNow() { return {screen->worldCamera().position.x, screen->worldCamera().position.y}; }
  WalkState& walk() { return screen->movement().walk(); }

  // One recorded frame.
  void recordFrame() {
    const float delta = frameSeconds(frameCount++);
    clock.advanceMillis(std::lround(delta * 1000.0f));
    app.frame(delta);
    const std::optional<TilePosition> destination = walk().playerStepDestination;
    if (destination && destination != lastDestination) ++stepsSent;
    lastDestination = destination;
    cameras.push_back(cameraNow());
    ASSERT_TRUE(awaitAnswers()) << "frame " << frameCount;
  }

  // Waits, running no frame, until the server has answered every step sent
  // and the client has taken the answers in: a confirmed step moves the
  // client's server position; after a refusal the client asks for the
  // character information (31) once it has handed the recentring on.
  bool awaitAnswers() const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto answered = [&] {
      const size_t refusals = refusalsDelivered ? *refusalsDelivered : steps->refusedCount();
      return steps->steps().size() >= stepsSent && settings.getPlayerPosition() == steps->player() &&
             characterInfoRequests() >= 1 + refusals;
    };
    while (!answered()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Frames until the condition holds, at most limit of them.
  bool recordUntil(const std::function<bool()>& condition, size_t limit = 2000) {
    for (size_t i = 0; i < limit && !condition(); ++i) {
      recordFrame();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return condition();
  }

  bool walkEnded() { return !walk().gliding && walk().walkQueue.empty(); }

  // The client's view around the player shows the server's map.
  ::testing::AssertionResult viewShowsTheMap(const test::AsciiWorld& world) {
    const TilePosition p = settings.getPlayerPosition();
    const auto ids = world.tileIds();
    for (int32_t y = p.getY() - 10; y <= p.getY() + 10; ++y) {
      for (int32_t x = p.getX() - 14; x <= p.getX() + 14; ++x) {
        const TilePosition cell(x, y, p.getFloor());
        auto expected = ids.find(cell);
        auto seen = screen->world().tileMap().find(cell);
        std::vector<int> got;
        if (seen != screen->world().tileMap().end()) {
          for (int32_t id : seen->second.getTileIds()) got.push_back(id);
        }
        if (got != (expected == ids.end() ? std::vector<int>{} : expected->second)) {
          return ::testing::AssertionFailure() << "the client's tile at " << x << "," << y << " is not the map's";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  test::StepResponder* steps = nullptr;
  // Refusals sent on to the client, when a test holds them back.
  std::optional<size_t> refusalsDelivered;
  std::vector<Camera> cameras;
  size_t frameCount = 0;
  size_t stepsSent = 0;
  std::optional<TilePosition> lastDestination;
};

const std::vector<std::string> kMeadow{
    "..................",
    "..@...............",
    "..................",
};

TEST_F(RecordedWalk, AHeldKeyGlidesInWholePixelsFromStepToStep) {
  test::AsciiWorld world = mapAround(kMeadow);
  test::StepResponder responder(generated, world, world.at('@'));
  test::FakeGameServer walkServer(test::FakeGameServerOptions{.onFrame = responder.script()});
  ASSERT_TRUE(enter(walkServer, responder));
  const float tile = static_cast<float>(settings.getTileSize());
  const Camera start = cameraNow();

  app->getInput().keyDown(fw::Keys::D);
  ASSERT_TRUE(recordUntil([&] { return stepsSent == 10; }));
  app->getInput().keyUp(fw::Keys::D);
  ASSERT_TRUE(recordUntil([&] { return walkEnded(); }, 100));

  EXPECT_EQ(responder.steps(), std::vector<int>(10, 101));
  EXPECT_EQ(responder.refusedCount(), 0u);
  EXPECT_EQ(settings.getPlayerPosition(), TilePosition(110, 100, 7));
  EXPECT_TRUE(viewShowsTheMap(world));

  float previous = start.x;
  for (size_t i = 0; i < cameras.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cameras[i].x, std::round(cameras[i].x)) << "whole pixels";
    EXPECT_EQ(cameras[i].y, start.y);
    EXPECT_GE(cameras[i].x, previous) << "never backwards";
    previous = cameras[i].x;
  }
  // Each step's glide lands exactly on its tile...
  size_t lastTarget = 0;
  for (int k = 1; k <= 10; ++k) {
    const float target = start.x + static_cast<float>(k) * tile;
    auto landed = std::find_if(cameras.begin(), cameras.end(), [&](const Camera& c) { return c.x == target; });
    ASSERT_NE(landed, cameras.end()) << "step " << k << " never reached " << target;
    lastTarget = static_cast<size_t>(landed - cameras.begin());
  }
  // ...and, the key held, the next glide goes on from there: every frame
  // from the first to the last tile moved the camera on.
  for (size_t i = 1; i <= lastTarget; ++i) EXPECT_GT(cameras[i].x, cameras[i - 1].x) << "frame " << i;
  EXPECT_EQ(cameras.back().x, start.x + 10 * tile);
}

TEST_F(RecordedWalk, ARefusedStepRecentresTheCameraOnce) {
  test::AsciiWorld world = mapAround(kMeadow);
  const auto tiles = world.tileIds();
  const TilePosition refusedTile(104, 100, 7);
  std::atomic<bool> refusedOnce{false};
  test::StepResponder responder(
      generated, tiles,
      [&](const TilePosition& p) {
        if (p == refusedTile && !refusedOnce.exchange(true)) return false;
        return tiles.count(p) != 0;
      },
      world.at('@'));
  // The refusal is held back until the camera has glided into the step.
  std::mutex heldMutex;
  std::vector<uint8_t> heldRefusal;
  test::FakeGameServer walkServer(test::FakeGameServerOptions{
      .onFrame = [&](test::FakeGameConnection& c, const test::ClientFrame& frame) {
        if (frame.opcode() < 100 || frame.opcode() > 103 || frame.payload.size() != 1) return;
        std::vector<uint8_t> answer = responder.answerStep(frame.opcode());
        if (answer[0] != 105) return c.send(answer);
        std::lock_guard<std::mutex> lock(heldMutex);
        heldRefusal = std::move(answer);
      }});
  ASSERT_TRUE(enter(walkServer, responder));
  refusalsDelivered = 0;
  const float tile = static_cast<float>(settings.getTileSize());
  const Camera start = cameraNow();

  app->getInput().keyDown(fw::Keys::D);
  ASSERT_TRUE(recordUntil([&] { return responder.refusedCount() == 1; }));
  for (int i = 0; i < 3; ++i) recordFrame();
  ASSERT_GT(cameras.back().x, start.x + 3 * tile) << "gliding into the refused step";
  {
    std::lock_guard<std::mutex> lock(heldMutex);
    ASSERT_FALSE(heldRefusal.empty());
    connection->send(heldRefusal);
  }
  refusalsDelivered = 1;
  // Still held: the refusal stops the walk until the key is pressed again.
  for (int i = 0; i < 40; ++i) recordFrame();
  const size_t beforeRepress = cameras.size();
  app->getInput().keyUp(fw::Keys::D);
  recordFrame();
  app->getInput().keyDown(fw::Keys::D);
  ASSERT_TRUE(recordUntil([&] { return stepsSent == 5; }));
  app->getInput().keyUp(fw::Keys::D);
  ASSERT_TRUE(recordUntil([&] { return walkEnded(); }, 100));

  EXPECT_EQ(responder.steps(), std::vector<int>(5, 101));
  EXPECT_EQ(settings.getPlayerPosition(), refusedTile);
  size_t backwards = 0;
  for (size_t i = 1; i < cameras.size(); ++i) {
    EXPECT_EQ(cameras[i].x, std::round(cameras[i].x)) << "frame " << i;
    if (cameras[i].x < cameras[i - 1].x) {
      ++backwards;
      EXPECT_EQ(cameras[i].x, start.x + 3 * tile) << "recentred on the tile the server kept";
    }
  }
  EXPECT_EQ(backwards, 1u);
  EXPECT_EQ(cameras[beforeRepress - 1].x, start.x + 3 * tile) << "held after the refusal: no creeping on";
  EXPECT_EQ(cameras.back().x, start.x + 4 * tile);
}

TEST_F(RecordedWalk, TenStepsFromATapReachTheServerInOrder) {
  groundFlags.define(test::AsciiMapBuilder::kWall, SpriteFlags{.up = true});
  // Up three, right four, down two, left one: the only short way round.
  test::AsciiWorld world = mapAround({
      "#######",
      "#.....#",
      "#.###.#",
      "#.##G.#",
      "#@#####",
      "#######",
  });
  test::StepResponder responder(generated, world, world.at('@'));
  test::FakeGameServer walkServer(test::FakeGameServerOptions{.onFrame = responder.script()});
  ASSERT_TRUE(enter(walkServer, responder));
  const TilePosition goal = world.at('G');
  const int tile = settings.getTileSize();
  // The camera shows the player's tile two tiles left of the window's centre.
  const int sx = 720 + (goal.getX() - 102) * tile + tile / 2;
  const int sy = 450 + (goal.getY() - 100) * tile + tile / 2;
  ASSERT_EQ(MapTouchInput(settings, *screen).tileUnder(sx, sy), goal);

  app->getInput().touchDown(sx, sy, 0, 0);
  app->getInput().touchUp(sx, sy, 0, 0);
  ASSERT_TRUE(recordUntil([&] { return stepsSent == 10 && walkEnded(); }));
  for (int i = 0; i < 10; ++i) recordFrame();

  EXPECT_EQ(responder.steps(), (std::vector<int>{100, 100, 100, 101, 101, 101, 101, 102, 102, 103}));
  EXPECT_EQ(responder.refusedCount(), 0u);
  EXPECT_EQ(settings.getPlayerPosition(), goal);
  EXPECT_TRUE(viewShowsTheMap(world));
}

}  // namespace
}  // namespace velmar::gametest
