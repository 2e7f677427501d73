/*
 * Adapts the game connection to the request interface, so code that holds the interface needs no
 * knowledge of the client class.
 */
#pragma once

#include "world/GameScreenRequests.h"

namespace velmar {

// The name is enough for a reference; only the source file needs the full class.
class GameClient;

// The game screen's requests sent through the game connection.
class GameClientRequests : public GameScreenRequests {
 public:
  explicit GameClientRequests(GameClient& client) : client_(client) {}

  void sendClientInfo() override;
  void requestCharacterInfo() override;
  void sendStep(int direction) override;
  void requestTake(int slot) override;
  void requestUseSlot(int slot) override;
  void sendMenuFooterChoice(int menuId, int choice) override;
  void requestLookTile(int viewX, int viewY) override;
  void requestLookCreature(int creatureId) override;
  void sayLocally(const std::string& text) override;
  void requestChatWithNpc(int creatureId) override;
  void sendNpcReply(int choice) override;
  void requestEnterShop(int viewX, int viewY) override;
  void closeNpcDialog() override;
  void disconnect() override;
  bool wasDeathMenuShown() override;
  int getPingMillis() override;

 private:
  // Not owned: the client must outlive this object, and a reference cannot be pointed at another
  // client later.
  GameClient& client_;
};

}  // namespace velmar
