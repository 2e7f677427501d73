#pragma once

#include "net/game/GameClientHost.h"
#include "net/login/LoginClientHost.h"

namespace velmar {

class ClientGame;

// What the two connections ask of the rest of the client: texts, sounds,
// popups, screen changes and the asset reload after a download.
class ClientNetworkHost : public GameClientHost, public LoginClientHost {
 public:
  explicit ClientNetworkHost(ClientGame& game) : game_(game) {}

  std::string translate(const std::string& language, const std::string& key) override;
  void stopMusic() override;
  void stopAllSounds() override;
  void playSound(int soundId) override;
  void reloadAssets(const AssetReloadTask& task) override;
  void startDeferredCrashUpload(GameClient& client) override;
  void removePopups() override;
  void showGameScreen(GameClient& client) override;
  // After the game server created a character: its login goes on under a
  // new connecting screen, made as the screens make one.
  void showConnectingScreen() override;

 private:
  ClientGame& game_;
};

}  // namespace velmar
