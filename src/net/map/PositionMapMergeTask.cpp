/*
 * Asks the client for its listener when run, not when built, and does nothing if that is no
 * GameScreenPort.
 */
#include "net/map/PositionMapMergeTask.h"

#include "net/game/GameClient.h"
#include "net/game/WorldEventListener.h"

namespace velmar {

void PositionMapMergeTask::operator()() const {
  if (auto* screen = dynamic_cast<GameScreenPort*>(client_->worldListener())) screen->mergeServerMinimapTiles(*tiles_);
}

}  // namespace velmar
