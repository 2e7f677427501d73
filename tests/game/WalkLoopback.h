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
    const bool entered = enterRespondersWorld(on, responder, stepMillis, connection, [&] {
      screen = game.current();
      return ready();
    });
    screen = game.current();
    return entered;
  }

  fw::ManualClock clock;
  fw::ScopedClockOverride clockOverride{clock};
  std::shared_ptr<test::FakeGameConnection> connection;
  GameScreen* screen = nullptr;
};

}  // namespace velmar::gametest
