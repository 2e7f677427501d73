#pragma once

// The game screen over loopback in the world of a step responder: the
// fake game server keeps the map and the player's position and confirms or
// refuses each step; the frames run on a manual clock.
#include <functional>
#include <memory>

#include "GameScreenLoopback.h"
#include "framework/core/Clock.h"
#include "render/PlayerAvatar.h"
#include "worldmap/StepResponder.h"

namespace velmar::gametest {

class WalkLoopback : public GameScreenLoopback {
 protected:
  using GameScreenLoopback::GameScreenLoopback;

  // Enters the world of the responder's server and sends the step
  // duration, the player's position and the whole view window; true once
  // they are taken in and the test's own condition holds too.
  bool enterWalkingWorld(test::FakeGameServer& on, test::StepResponder& responder, int stepMillis,
                         const std::function<bool()>& ready) {
    connection = enterWorld(on, {{}});
    if (!connection) return false;
    screen = game.current();
    // The figure counts as dressed: no retries asking for the character
    // information, whose request (31) marks a refusal taken in.
    screen->world().player().outfitReceived = true;
    connection->send(mapgen::payloadOf({msg(1).u16(stepMillis)}));
    connection->send(responder.positionMessage());
    connection->send(responder.windowMessage());
    const TilePosition start = responder.player();
    return waitFor([&] {
      auto found = screen->world().tileMap().find(start);
      return screen->avatar().getStepDuration() == stepMillis && found != screen->world().tileMap().end() &&
             !found->second.getTileIds().empty() && ready();
    });
  }

  fw::ManualClock clock;
  fw::ScopedClockOverride clockOverride{clock};
  std::shared_ptr<test::FakeGameConnection> connection;
  GameScreen* screen = nullptr;
};

}  // namespace velmar::gametest
