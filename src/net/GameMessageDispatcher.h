#pragma once

#include <cstddef>
#include <cstdint>

namespace velmar {

class GameClient;

// Turns one deciphered game-server frame (the two length bytes followed by
// the payload) into listener calls, settings changes, replies and render
// thread tasks. Runs on the connection's reader thread. Throws when a
// message runs past the end of the frame; the caller drops the rest.
class GameMessageDispatcher {
 public:
  explicit GameMessageDispatcher(GameClient& client);

  void dispatch(const uint8_t* data, size_t length);

  // Connection teardown hooks, called by GameClient::disconnect in order.
  void clearViewTiles();        // empties the view tile map
  void resetTileDictionary();   // resets and forgets the map dictionary
  void closeNpcDialog();        // closes the NPC dialogue window, if any

 private:
  GameClient& client_;
};

}  // namespace velmar
