#pragma once

#include "ScreensTestSupport.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "GameLogin.h"
#include "core/ConfigManager.h"
#include "framework/scene/TextField.h"
#include "net/crypto/ProtocolSecrets.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/LoginWorkers.h"

namespace velmar::test {

// A port that was open a moment ago and is closed now.
inline int closedLoopbackPort() {
  FakeLoginServer probe{FakeLoginScript{}};
  return probe.port();
}

// Holds the login workers started while it holds until it is released.
class HeldWorkers {
 public:
  explicit HeldWorkers(LoginWorkers& workers) : workers_(workers) {
    workers_.holdWorkers([opened = open_.get_future().share()] { opened.wait(); });
  }
  ~HeldWorkers() { release(); }
  HeldWorkers(const HeldWorkers&) = delete;
  HeldWorkers& operator=(const HeldWorkers&) = delete;
  // Workers started from now on run at once; the held ones stay held.
  void stopHolding() { workers_.holdWorkers(nullptr); }
  void release() {
    stopHolding();
    if (released_) return;
    released_ = true;
    open_.set_value();
  }

 private:
  LoginWorkers& workers_;
  std::promise<void> open_;
  bool released_ = false;
};

inline FakeGameServerOptions gameOptions() {
  FakeGameServerOptions options;
  options.secrets = ProtocolSecrets::fromEnvironment();
  return options;
}

// Both fake servers, up before the client game that is pointed at them.
struct Servers {
  FakeGameServer gameServer{gameOptions()};
  std::unique_ptr<FakeLoginServer> loginServer;
  explicit Servers(FakeLoginScript script) {
    script.secrets = ProtocolSecrets::fromEnvironment();
    script.gamePort = gameServer.port();
    loginServer = std::make_unique<FakeLoginServer>(std::move(script));
  }
  ClientConfig config() const {
    ClientConfig c = ScreensTest::config9();
    c.loginPort = loginServer->port();
    return c;
  }
};

class LoginRoadTest : public Servers, public ScreensTest {
 protected:
  explicit LoginRoadTest(FakeLoginScript script = {}) : Servers(std::move(script)), ScreensTest(1280, 720, config()) {
    ConfigManager::storeNews(nullptr, 0, std::nullopt);
  }
  ~LoginRoadTest() override {
    game.getLoginWorkers().joinAll();
    game.getGameClient().disconnect();
    game.getLoginClient().closeSilently();
  }

  // Pumps frames until the condition holds (at most about five seconds).
  bool frameUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
      if (condition()) return true;
      frames(1, 0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }

  void addCharacter(const std::u32string& name, const std::u32string& password) {
    auto screen = AddCharacterScreen::create(game);
    game.setScreen(screen);
    settle();
    tap(screen->getNameField());
    typeText(name);
    tap(screen->getPasswordField());
    typeText(password);
    key(fw::Keys::ENTER);
  }

  // The login server saw the opcode; frames run meanwhile, since the
  // requests are written on the render thread.
  bool serverSaw(const std::shared_ptr<FakeLoginSession>& session, int opcode) {
    return frameUntil([&] {
      auto seen = session->opcodes();
      return std::find(seen.begin(), seen.end(), opcode) != seen.end();
    });
  }

  // The next game connection, with frames running while it comes.
  std::shared_ptr<FakeGameConnection> nextGameConnection(size_t before) {
    if (!frameUntil([&] { return gameServer.connectionCount() > before; })) return nullptr;
    return gameServer.waitForConnection(1000);
  }
  std::optional<ClientFrame> gameServerSaw(const std::shared_ptr<FakeGameConnection>& connection, int opcode) {
    std::optional<ClientFrame> found;
    frameUntil([&] {
      for (const auto& frame : connection->frames()) {
        if (frame.opcode() == opcode) found = frame;
      }
      return found.has_value();
    });
    return found;
  }

  // Acknowledges the message of the day once it shows.
  bool acknowledgeMessage() {
    auto connecting = game.getLoadingScreen();
    if (!frameUntil([&] { return connecting->getView() == ConnectingScreen::View::Message; })) return false;
    tap(connecting->getOkButton());
    return true;
  }
};

}  // namespace velmar::test
