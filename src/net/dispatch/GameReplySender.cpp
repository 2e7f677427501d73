/*
 * Forwards the replies that server messages and menus call for to the client's request of the same
 * name, with the arguments unchanged. It keeps only a reference, so the client must outlive it.
 * The client logs an IoError from the footer, option and text answers and returns normally, while
 * sendMenuClosed and sendNpcReply let it reach the caller.
 */
#include "net/dispatch/GameReplySender.h"

#include "net/game/GameClient.h"

namespace velmar {

void GameClientReplySender::sendProbeReply() { client_.sendProbeReply(); }
void GameClientReplySender::requestCharacterInfo() { client_.requestCharacterInfo(); }
void GameClientReplySender::sendMenuFooterChoice(int menuId, int choice) { client_.sendMenuFooterChoice(menuId, choice); }
void GameClientReplySender::sendMenuOptionChoice(int menuId, int footerId, int optionId) {
  client_.sendMenuOptionChoice(menuId, footerId, optionId);
}
void GameClientReplySender::sendMenuTextInput(int menuId, int inputNumber, const std::string& text) {
  client_.sendMenuTextInput(menuId, inputNumber, text);
}
void GameClientReplySender::sendMenuClosed(int menuId, int second, int third) {
  client_.sendMenuClosed(menuId, second, third);
}
void GameClientReplySender::sendNpcReply(int reply) { client_.sendNpcReply(reply); }
void GameClientReplySender::requestLeaveShop() { client_.requestLeaveShop(); }
void GameClientReplySender::markLeavingShop() { client_.markLeavingShop(); }
void GameClientReplySender::sendLocalSpeech(const std::string& text) { client_.sendLocalSpeech(text); }

}  // namespace velmar
