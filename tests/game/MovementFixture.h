/*
 * Drives a Movement over an ASCII map without a screen or connection. A call to frame advances
 * both clocks and runs the movement, whose sends are recorded as text lines in requests;
 * confirmSteps reads the new step lines back and moves the position in the settings, playing the
 * server's part. walkOut alternates the two until nothing is left to walk.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingGameUi.h"
#include "RecordingScreenRequests.h"
#include "TestApplication.h"
#include "core/KeyBindings.h"
#include "core/ClientConfig.h"
#include "core/ClientSettings.h"
#include "framework/core/Clock.h"
#include "framework/core/Input.h"
#include "framework/graphics/OrthographicCamera.h"
#include "game/Movement.h"
#include "game/NavigationGuide.h"
#include "game/TargetFollower.h"
#include "render/PlayerAvatar.h"
#include "world/Creature.h"
#include "world/WorldState.h"
#include "worldmap/AsciiMap.h"

namespace velmar::test {

// The player's movement over an ASCII map ('@' is the player), with a
// recording HUD and requests, a manual clock and key state of its own. The
// server position moves only when a test confirms the sent steps.
struct MovementFixture {
  explicit MovementFixture(std::vector<std::string> rows, AsciiMapBuilder builder = {})
      : world(builder.rows(std::move(rows)).build()) {
    // The bindings are static and outlive a fixture, so they are dropped here and in the
    // destructor: a test neither inherits another's keys nor leaves its own.
    KeyBindings::unload();
    world.fill(state);
    settings.setViewWidthTiles(29);
    settings.setViewHeightTiles(21);
    settings.setTileSize(64);
    TilePosition player = world.at('@');
    settings.setPlayerPosition(player.getX(), player.getY(), player.getFloor());
    // The movement was constructed before this body ran, so the camera is centred only now that
    // the view size, tile size and player tile are set.
    movement.centerCamera();
  }

  ~MovementFixture() { KeyBindings::unload(); }
  MovementFixture(const MovementFixture&) = delete;
  MovementFixture& operator=(const MovementFixture&) = delete;

  // The callbacks read the fixture's members when called, so a test can change withHud, menuOpen
  // or outfitShopOpen halfway through. They capture this, which is why the fixture cannot be
  // copied.
  MovementContext context() {
    MovementContext c{state, settings, avatar, requests, camera, input};
    c.hud = [this] { return withHud ? &hud : nullptr; };
    c.outfitShopOpen = [this] { return outfitShopOpen; };
    c.menuOpen = [this] { return menuOpen; };
    c.clockSeconds = [this] { return clockSeconds; };
    c.showTopMessage = [this](const std::string& text) { topMessages.push_back(text); };
    c.placeNpcTalkFrame = [this](bool visible, float x, float y) {
      npcFrameVisible = visible;
      npcFrameX = x;
      npcFrameY = y;
    };
    c.nowMillis = [this] { return clock.nanoTime() / 1'000'000; };
    c.spriteFlags = &world.flags;
    return c;
  }

  // The letter's creature must still be in the state, as the lookup's result is dereferenced
  // directly.
  Creature& creature(char letter) { return *state.findCreature(world.creature(letter).id); }
  int idOf(char letter) const { return world.creature(letter).id; }
  TilePosition player() const { return settings.getPlayerPosition(); }
  TilePosition predicted() const { return movement.predictedPlayerTile(); }
  std::vector<std::string> sent() const { return requests.lines(); }
  int sentCount(const std::string& line) const { return requests.count(line); }

  // The server takes every step sent since the last call.
  void confirmSteps() {
    std::vector<std::string> lines = requests.lines();
    // The index counts request lines of every kind and is kept between calls, so no step is
    // applied twice.
    for (; confirmed < lines.size(); ++confirmed) {
      const std::string& line = lines[confirmed];
      if (line.rfind("sendStep ", 0) != 0) continue;
      // The prefix "sendStep " is nine characters long, and the direction number follows it. Each
      // step starts from the tile the previous one reached, and none is refused, not even into a
      // wall.
      TilePosition next = Directions::neighbourPosition(player(), std::stoi(line.substr(9)));
      settings.setPlayerPosition(next.getX(), next.getY(), next.getFloor());
    }
  }
  // One frame: the cooldown, then the walking steps.
  void frame(float delta, bool textFocused = false) {
    // Cut to whole milliseconds: 0.016 advances this clock by 16, and a delta below 0.001 not at
    // all, while clockSeconds takes the full value.
    clock.advanceMillis(static_cast<int64_t>(delta * 1000.0f));
    clockSeconds += delta;
    movement.coolDown(delta);
    movement.stepWorldLogic(delta, textFocused);
    input.endFrame();
  }
  // Frames until the walk is over, the server confirming each step.
  void walkOut(int maxFrames = 2000, float delta = 0.016f) {
    // Running out of frames is no failure here; the test's own checks have to notice an unfinished
    // walk.
    for (int i = 0; i < maxFrames; ++i) {
      frame(delta);
      confirmSteps();
      const WalkState& w = movement.walk();
      // An empty queue is not enough: the last step may still be gliding or cooling down, and a
      // target can bring further steps.
      if (!w.gliding && w.walkQueue.empty() && w.stepCooldown <= 0 && !movement.target().hasTarget() &&
          !w.walkTarget) {
        // The last confirmation came after the last frame, so one more lets the movement see the
        // final position.
        frame(delta);
        return;
      }
    }
  }

  TestApplication application;  // the key bindings' preferences
  AsciiWorld world;
  WorldState state;
  ClientSettings settings{ClientConfig()};
  PlayerAvatar avatar{settings};
  RecordingScreenRequests requests;
  fw::OrthographicCamera camera;
  fw::Input input;
  RecordingGameUi hud;
  fw::ManualClock clock;
  fw::ScopedClockOverride clockOverride{clock};
  bool withHud = true;
  bool outfitShopOpen = false;
  bool menuOpen = false;
  float clockSeconds = 0;
  std::vector<std::string> topMessages;
  bool npcFrameVisible = false;
  float npcFrameX = 0, npcFrameY = 0;
  size_t confirmed = 0;
  // Declared last because context() hands it the members above; it is also destroyed first, before
  // anything it refers to.
  Movement movement{context()};
};

}  // namespace velmar::test
