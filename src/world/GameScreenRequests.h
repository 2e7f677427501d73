#pragma once

#include <string>

namespace velmar {

// The requests the game screen sends to the game server, and what it asks
// of the connection. Render thread. A send that fails throws; the callers
// catch and log it.
class GameScreenRequests {
 public:
  virtual ~GameScreenRequests() = default;

  virtual void sendClientInfo() = 0;
  virtual void requestCharacterInfo() = 0;
  virtual void sendStep(int direction) = 0;
  virtual void requestTake(int slot) = 0;
  virtual void requestUseSlot(int slot) = 0;
  virtual void sendMenuFooterChoice(int menuId, int choice) = 0;
  virtual void requestLookTile(int viewX, int viewY) = 0;
  virtual void requestLookCreature(int creatureId) = 0;
  virtual void sayLocally(const std::string& text) = 0;
  virtual void requestChatWithNpc(int creatureId) = 0;
  virtual void sendNpcReply(int choice) = 0;
  virtual void requestEnterShop(int viewX, int viewY) = 0;
  virtual void closeNpcDialog() = 0;
  // Closes the connection; the lost connection is reported afterwards.
  virtual void disconnect() = 0;
  // The server opened its own death menu on this connection.
  virtual bool wasDeathMenuShown() = 0;
  virtual int getPingMillis() = 0;
};

}  // namespace velmar
