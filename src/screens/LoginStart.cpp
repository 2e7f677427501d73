/*
 * Runs one login attempt in two stages: a worker makes the blocking connect, then a task on the
 * render thread sends the requests or handles the failure. The attempt number travels through both
 * stages and is checked again in each, because a newer attempt may have started in between. The
 * host is captured by reference and must outlive the workers.
 */
#include "screens/LoginStart.h"

#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "net/login/LoginClient.h"
#include "net/socket/IoError.h"
#include "screens/ConnectingScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndScreen.h"
#include "screens/LoginWorkers.h"

namespace velmar {

namespace {

constexpr const char* kTag = "Login";

// Without an application the task runs at once on the calling thread, which for a login is the
// worker.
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
  // Host and port are read here, before the thread starts, so the worker does not read the
  // settings.
  const std::string loginHost = settings.getLoginHost();
  const int port = settings.getLoginPort();
  LoginWorkers& workers = host.getLoginWorkers();
  const LoginWorkers::Attempt attempt = workers.beginAttempt();
  workers.start([&host, &workers, attempt, form, connecting, loginHost, port] {
    bool connected = false;
    try {
      // A superseded attempt connects nothing and reports nothing.
      if (!workers.step(attempt, [&] { host.getLoginClient().connect(loginHost, port, kConnectTimeoutMs); })) return;
      // Reached only when connect returned without throwing; an IoError leaves it false and the
      // failure branch runs.
      connected = true;
    } catch (const IoError& e) {
      fw::Log::error(kTag, std::string("Could not reach the login server: ") + e.what());
    }
    onRenderThread([&host, attempt, form, connecting, connected] {
      (void)form;  // kept alive until the outcome is handled
      if (connected) {
        sendLogin(host, attempt, *connecting);
      } else {
        connectionFailed(host, attempt, *connecting);
      }
    });
  });
}

bool LoginStart::wasLeft(FrontEndHost& host, const ConnectingScreen& connecting) {
  // Any one of the three is enough: the screen is closing, is disposed, or is no longer the host's
  // loading screen.
  return connecting.isLeaving() || connecting.isDisposed() || host.getLoadingScreen().get() != &connecting;
}

void LoginStart::sendLogin(FrontEndHost& host, LoginWorkers::Attempt attempt, const ConnectingScreen& connecting) {
  // The connection is a newer attempt's now.
  if (!host.getLoginWorkers().isLatest(attempt)) return;
  LoginClient& login = host.getLoginClient();
  if (wasLeft(host, connecting)) {
    login.closeSilently();
    return;
  }
  ClientSettings& settings = host.getSettings();
  settings.setCreatingCharacter(false);
  // Both requests share one try, so when the first fails the second is not sent.
  try {
    login.sendLogin(settings.getProtocolVersion(), settings.getLanguage(), settings.getClientName(),
                    settings.getClientRevision());
    login.sendWorldChoice(settings.getTileSize(), kWorldChoiceFlag);
  } catch (const IoError& e) {
    fw::Log::error(kTag, std::string("Login request failed: ") + e.what());
    login.disconnect();
  }
}

void LoginStart::connectionFailed(FrontEndHost& host, LoginWorkers::Attempt attempt,
                                  const ConnectingScreen& connecting) {
  if (!host.getLoginWorkers().isLatest(attempt) || wasLeft(host, connecting)) return;
  host.getLoginClient().disconnect();
}

}  // namespace velmar
