#include "screens/LoginStart.h"

#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "net/IoError.h"
#include "net/LoginClient.h"
#include "screens/ConnectingScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndScreen.h"
#include "screens/LoginWorkers.h"

namespace velmar {

namespace {

constexpr const char* kTag = "Login";

void onRenderThread(std::function<void()> task) {
  if (fw::Application::hasCurrent()) {
    fw::Application::current().postRunnable(std::move(task));
  } else {
    task();
  }
}

}  // namespace

void LoginStart::begin(FrontEndHost& host, std::shared_ptr<FrontEndScreen> form,
                       std::shared_ptr<ConnectingScreen> connecting) {
  // The hand-over gives the game server to the game connection: it must be
  // made (and known to the login connection) before the login runs.
  host.getLoginClient().setGameClient(&host.getGameClient());
  ClientSettings& settings = host.getSettings();
  const std::string loginHost = settings.getLoginHost();
  const int port = settings.getLoginPort();
  host.getLoginWorkers().start([&host, form, connecting, loginHost, port] {
    bool connected = false;
    try {
      host.getLoginClient().connect(loginHost, port, kConnectTimeoutMs);
      connected = true;
    } catch (const IoError& e) {
      fw::Log::error(kTag, std::string("Could not reach the login server: ") + e.what());
    }
    onRenderThread([&host, form, connecting, connected] {
      (void)form;  // kept alive until the outcome is handled
      if (connected) {
        sendLogin(host, *connecting);
      } else {
        connectionFailed(host, *connecting);
      }
    });
  });
}

bool LoginStart::wasLeft(FrontEndHost& host, const ConnectingScreen& connecting) {
  return connecting.isLeaving() || connecting.isDisposed() || host.getLoadingScreen().get() != &connecting;
}

void LoginStart::sendLogin(FrontEndHost& host, const ConnectingScreen& connecting) {
  LoginClient& login = host.getLoginClient();
  if (wasLeft(host, connecting)) {
    login.closeSilently();
    return;
  }
  ClientSettings& settings = host.getSettings();
  settings.setCreatingCharacter(false);
  try {
    login.sendLogin(settings.getProtocolVersion(), settings.getLanguage(), settings.getClientName(),
                    settings.getClientRevision());
    login.sendWorldChoice(settings.getTileSize(), kWorldChoiceFlag);
  } catch (const IoError& e) {
    fw::Log::error(kTag, std::string("Login request failed: ") + e.what());
    login.disconnect();
  }
}

void LoginStart::connectionFailed(FrontEndHost& host, const ConnectingScreen& connecting) {
  if (wasLeft(host, connecting)) return;
  host.getLoginClient().disconnect();
}

}  // namespace velmar
