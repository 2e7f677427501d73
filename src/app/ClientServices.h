#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "net/login/ServerConfig.h"

namespace velmar {

class ClientSettings;
class ClientDispatchEnvironment;
class ClientGame;
class ClientNetworkHost;
class ClientSettingsGameView;
class ClientUi;
class ClientLoginSettings;
class LoginClient;
class GameClient;

// Creates the two server connections on first use and keeps them for the
// life of the process. Any thread may ask; both getters share one lock.
class ClientServices {
 public:
  ClientServices(ClientSettings& settings, ClientGame& game);
  ~ClientServices();

  // Closes both connections and waits for their threads, the login's
  // first; after it no thread of theirs posts to the application. The
  // render thread, any number of times.
  void shutdown();

  LoginClient& getLoginClient();
  GameClient& getGameClient();
  // The connection when it was made already, else none.
  LoginClient* loginClientIfMade();
  GameClient* gameClientIfMade();

 private:
  ClientSettings& settings_;
  ClientGame& game_;
  std::recursive_mutex mutex_;
  std::shared_ptr<ClientNetworkHost> host_;
  std::shared_ptr<ClientLoginSettings> loginView_;
  std::shared_ptr<ClientSettingsGameView> gameView_;
  std::shared_ptr<LoginClient> loginClient_;
  std::shared_ptr<GameClient> gameClient_;
  std::shared_ptr<ClientDispatchEnvironment> dispatchEnvironment_;
  std::shared_ptr<ClientUi> ui_;
  ServerConfig servers_;
};

}  // namespace velmar
