#pragma once

#include "net/windows/ClientUiPort.h"

namespace velmar {

class ClientGame;

// The client's screens and audio as the game connection's render-thread
// tasks reach them.
class ClientUi : public ClientUiPort {
 public:
  explicit ClientUi(ClientGame& game) : game_(game) {}

  GameScreenPort* currentGameScreen() override;
  bool showNoticeOnCurrentScreen(const std::string& text) override;
  bool showNameProposals(const std::vector<std::string>& names) override;
  void playMusic(int number) override;
  void playSound(int number) override;
  void playEventStream(const std::string& name) override;

 private:
  ClientGame& game_;
};

}  // namespace velmar
