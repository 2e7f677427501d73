/*
 * Passes the task's tiles to the world listener's minimap; a null listener, or one that is no
 * GameScreenPort, is skipped.
 */
#include "net/PositionMapMergeTask.h"

#include "net/GameClient.h"
#include "net/WorldEventListener.h"

namespace velmar {

void PositionMapMergeTask::operator()() const {
  if (auto* screen = dynamic_cast<GameScreenPort*>(client_->worldListener())) screen->mergeServerMinimapTiles(*tiles_);
}

}  // namespace velmar
