/*
 * Ties a dispatcher to its client by reference, so the client must outlive it; dispatching a frame
 * leaves the client untouched.
 */
#include "net/GameMessageDispatcher.h"

namespace velmar {

GameMessageDispatcher::GameMessageDispatcher(GameClient& client) : client_(client) {}

void GameMessageDispatcher::dispatch(const uint8_t* data, size_t length) {
  (void)client_;
  (void)data;
  (void)length;
}

void GameMessageDispatcher::clearViewTiles() {}

void GameMessageDispatcher::resetTileDictionary() {}

void GameMessageDispatcher::closeNpcDialog() {}

}  // namespace velmar
