#include "app/ClientServices.h"

#include "assets/Assets.h"
#include "app/ClientNetworkHost.h"
#include "app/ClientUi.h"
#include "app/CrashReporter.h"
#include "app/CrashSession.h"
#include "net/game/ClientSettingsGameView.h"
#include "net/dispatch/ClientDispatchEnvironment.h"
#include "net/login/ClientLoginSettings.h"
#include "net/game/GameClient.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "net/login/LoginClient.h"
#include "net/relay/RegionRouter.h"
#include "net/login/ServerConfig.h"
#include "net/socket/TlsSocketFactory.h"
#include "render/SpellEffects.h"
#include "core/ClientSettings.h"
#include "core/SavedPasswords.h"

namespace velmar {

ClientServices::ClientServices(ClientSettings& settings, ClientGame& game) : settings_(settings), game_(game) {}

ClientServices::~ClientServices() {
  shutdown();
  // The game connection refers to the login connection: it goes first.
  gameClient_.reset();
  loginClient_.reset();
}

void ClientServices::shutdown() {
  std::shared_ptr<LoginClient> login;
  std::shared_ptr<GameClient> game;
  {
    // Not held while the threads are joined: one of them may be asking for a connection.
    std::lock_guard lock(mutex_);
    login = loginClient_;
    game = gameClient_;
  }
  // The login reader may be handing a game server over: it ends first.
  if (login) login->shutdown();
  // The crash-report upload uses the game connection: one still waiting out
  // its delay is called off, and the thread is reaped here because the
  // process-wide crash session outlives every client and would never join it.
  CrashReporter::session().stopDeferredUpload(2000);
  if (game) game->shutdown();
  // A password still being saved gets a moment to finish; one the desktop
  // still holds (an unanswered keyring prompt) is abandoned, not waited for.
  if (std::shared_ptr<SavedPasswords> passwords = settings_.getSavedPasswords()) passwords->shutdown();
}

LoginClient& ClientServices::getLoginClient() {
  std::lock_guard lock(mutex_);
  if (!loginClient_) {
    if (!host_) host_ = std::make_shared<ClientNetworkHost>(game_);
    ServerConfig servers = ServerConfig::fromEnvironment();
    servers.loginHost = settings_.getLoginHost();
    servers.loginPort = settings_.getLoginPort();
    RelayConfig relays;
    relays.webHost = servers.webHost;
    RegionRouter::configure(relays);
    LoginConfig config;
    config.servers = servers;
    servers_ = servers;
    loginView_ = std::make_shared<ClientLoginSettings>(settings_, servers);
    loginClient_ = std::make_shared<LoginClient>(*loginView_, *host_, config);
  }
  return *loginClient_;
}

LoginClient* ClientServices::loginClientIfMade() {
  std::lock_guard lock(mutex_);
  return loginClient_.get();
}

GameClient* ClientServices::gameClientIfMade() {
  std::lock_guard lock(mutex_);
  return gameClient_.get();
}

GameClient& ClientServices::getGameClient() {
  std::lock_guard lock(mutex_);
  if (!gameClient_) {
    LoginClient& login = getLoginClient();
    gameView_ = std::make_shared<ClientSettingsGameView>(settings_, servers_);
    NetConfig config;
    config.tlsConnector = TlsSocketFactory::connector(servers_.certificatePin);
    gameClient_ = std::make_shared<GameClient>(*gameView_, *host_, &login, config);
    login.setGameClient(gameClient_.get());
    // Server messages move the player in the settings and follow the client's sprite, password and link rules.
    dispatchEnvironment_ =
        std::make_shared<ClientDispatchEnvironment>(settings_, [] { return Assets::getTileDictionary(); },
                                                    [](int effectId, int x, int y) { SpellEffects::play(effectId, x, y); });
    gameClient_->dispatcher().setEnvironment(dispatchEnvironment_.get());
    // Server windows, popups and sounds reach the current screen through it.
    ui_ = std::make_shared<ClientUi>(game_);
    gameClient_->dispatcher().setUi(ui_.get());
  }
  return *gameClient_;
}

}  // namespace velmar
