/*
 * Creates the login and game connections on first request and keeps them for later calls, under
 * mutex_. The game client is built on the login client, so getGameClient always goes through
 * getLoginClient first. That call also creates host_, which the game client's constructor
 * arguments dereference.
 */
#include "core/ClientServices.h"

#include "core/ClientNetworkHost.h"
#include "net/ClientSettingsGameView.h"
#include "net/ClientLoginSettings.h"
#include "net/GameClient.h"
#include "net/LoginClient.h"

namespace velmar {

ClientServices::ClientServices(ClientSettings& settings, ClientGame& game) : settings_(settings), game_(game) {}

ClientServices::~ClientServices() {
  // The game connection refers to the login connection: it goes first.
  gameClient_.reset();
  loginClient_.reset();
}

LoginClient& ClientServices::getLoginClient() {
  std::lock_guard lock(mutex_);
  if (!loginClient_) {
    if (!host_) host_ = std::make_shared<ClientNetworkHost>(game_);
    loginView_ = std::make_shared<ClientLoginSettings>(settings_);
    loginClient_ = std::make_shared<LoginClient>(*loginView_, *host_);
  }
  return *loginClient_;
}

GameClient& ClientServices::getGameClient() {
  std::lock_guard lock(mutex_);
  if (!gameClient_) {
    // getLoginClient locks mutex_ again, so the mutex must be one its holder can lock twice.
    LoginClient& login = getLoginClient();
    gameView_ = std::make_shared<ClientSettingsGameView>(settings_);
    gameClient_ = std::make_shared<GameClient>(*gameView_, *host_, &login);
    login.setGameClient(gameClient_.get());
  }
  return *gameClient_;
}

}  // namespace velmar
