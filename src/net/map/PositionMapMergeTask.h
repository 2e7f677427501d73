#pragma once

#include <memory>

#include "net/dispatch/GameScreenPort.h"

namespace velmar {

class GameClient;

// Hands a decoded position map to the minimap on the render thread, when
// the connection's world listener is the game screen.
class PositionMapMergeTask {
 public:
  PositionMapMergeTask(GameClient& client, std::shared_ptr<const PositionMap> tiles)
      : client_(&client), tiles_(std::move(tiles)) {}

  void operator()() const;

 private:
  GameClient* client_;
  std::shared_ptr<const PositionMap> tiles_;
};

}  // namespace velmar
