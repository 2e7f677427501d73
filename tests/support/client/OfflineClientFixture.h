#pragma once

#include <memory>

#include "TestApplication.h"
#include "core/ClientSettings.h"
#include "framework/core/Clock.h"
#include "framework/graphics/RecordingBatch.h"
#include "net/game/ClientSettingsGameView.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"

namespace velmar::test {

// What a test of the game's screens and HUD stands on: a headless
// application of a chosen type and size, a manual clock for the tasks that
// read the time, default settings, a game client that is not connected and
// a recording batch to draw into.
class OfflineClientFixture {
 public:
  OfflineClientFixture(fw::ApplicationType type, int width, int height);
  OfflineClientFixture(const OfflineClientFixture&) = delete;
  OfflineClientFixture& operator=(const OfflineClientFixture&) = delete;

  TestApplication app;
  fw::ManualClock clock;
  fw::ScopedClockOverride clockOverride{clock};
  ClientSettings settings{ClientConfig()};
  ClientSettingsGameView gameView{settings};
  GameClientHost clientHost;
  GameClient client{gameView, clientHost, nullptr};
  std::shared_ptr<fw::RecordingBatch> batch = std::make_shared<fw::RecordingBatch>(8000);
};

}  // namespace velmar::test
