#pragma once

#include <optional>
#include <string>

namespace velmar {

class GameClient;

// The game requests that server messages and their menus answer with.
// The default sends through a GameClient; tests record instead.
class GameReplySender {
 public:
  virtual ~GameReplySender() = default;

  virtual void sendProbeReply() = 0;
  virtual void requestCharacterInfo() = 0;
  virtual void sendMenuFooterChoice(int menuId, int choice) = 0;
  virtual void sendMenuOptionChoice(int menuId, int footerId, int optionId) = 0;
  virtual void sendMenuTextInput(int menuId, int inputNumber, const std::string& text) = 0;
  virtual void sendMenuClosed(int menuId, int second, int third) = 0;
  virtual void sendNpcReply(int reply) = 0;
  virtual void requestLeaveShop() = 0;
  virtual void markLeavingShop() = 0;
  virtual void sendLocalSpeech(const std::string& text) = 0;
};

// Sends through the client; failures reach the caller as the client throws them.
class GameClientReplySender : public GameReplySender {
 public:
  explicit GameClientReplySender(GameClient& client) : client_(client) {}

  void sendProbeReply() override;
  void requestCharacterInfo() override;
  void sendMenuFooterChoice(int menuId, int choice) override;
  void sendMenuOptionChoice(int menuId, int footerId, int optionId) override;
  void sendMenuTextInput(int menuId, int inputNumber, const std::string& text) override;
  void sendMenuClosed(int menuId, int second, int third) override;
  void sendNpcReply(int reply) override;
  void requestLeaveShop() override;
  void markLeavingShop() override;
  void sendLocalSpeech(const std::string& text) override;

 private:
  GameClient& client_;
};

}  // namespace velmar
