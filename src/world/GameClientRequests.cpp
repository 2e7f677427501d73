/*
 * Forwards each request of the game screen straight to the game connection, one call for one call.
 * Arguments and results pass unchanged, and no state is kept here, so the connection decides what
 * a request does. Nothing is caught either: an exception from the client reaches the screen's
 * caller, which the interface expects to handle it.
 */
#include "world/GameClientRequests.h"

#include "net/game/GameClient.h"

namespace velmar {

void GameClientRequests::sendClientInfo() { client_.sendClientInfo(); }
void GameClientRequests::requestCharacterInfo() { client_.requestCharacterInfo(); }
void GameClientRequests::sendStep(int direction) { client_.sendStep(direction); }
void GameClientRequests::requestTake(int slot) { client_.requestTake(slot); }
void GameClientRequests::requestUseSlot(int slot) { client_.requestUseSlot(slot); }
void GameClientRequests::sendMenuFooterChoice(int menuId, int choice) { client_.sendMenuFooterChoice(menuId, choice); }
void GameClientRequests::requestLookTile(int viewX, int viewY) { client_.requestLookTile(viewX, viewY); }
void GameClientRequests::requestLookCreature(int creatureId) { client_.requestLookCreature(creatureId); }
// The one request whose name differs on the client.
void GameClientRequests::sayLocally(const std::string& text) { client_.sendLocalSpeech(text); }
void GameClientRequests::requestChatWithNpc(int creatureId) { client_.requestChatWithNpc(creatureId); }
void GameClientRequests::sendNpcReply(int choice) { client_.sendNpcReply(choice); }
void GameClientRequests::requestEnterShop(int viewX, int viewY) { client_.requestEnterShop(viewX, viewY); }
void GameClientRequests::closeNpcDialog() { client_.closeNpcDialog(); }
void GameClientRequests::disconnect() { client_.disconnect(); }
bool GameClientRequests::wasDeathMenuShown() { return client_.wasDeathMenuShown(); }
// Asked of the client at each call, so no old value is held here.
int GameClientRequests::getPingMillis() { return client_.getPingMillis(); }

}  // namespace velmar
