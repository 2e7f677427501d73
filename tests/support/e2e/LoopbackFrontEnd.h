#pragma once

#include <memory>
#include <string>
#include <utility>

#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "TempDir.h"
#include "e2e/WindowDriver.h"
#include "net/crypto/ProtocolSecrets.h"

namespace velmar::e2e {

// A fake login server that hands over to a fake game server, both on loopback
// and speaking the client's protocol secrets, a fresh data folder, and the
// driver options that point the real client at them. Needs the fake login
// and game server libraries.
class LoopbackFrontEnd {
 public:
  explicit LoopbackFrontEnd(std::string messageOfTheDay) {
    test::FakeGameServerOptions gameOptions;
    gameOptions.secrets = ProtocolSecrets::fromEnvironment();
    gameServer = std::make_unique<test::FakeGameServer>(gameOptions);
    test::FakeLoginScript script;
    script.secrets = ProtocolSecrets::fromEnvironment();
    script.gamePort = gameServer->port();
    script.motd = std::move(messageOfTheDay);
    loginServer = std::make_unique<test::FakeLoginServer>(std::move(script));
  }

  WindowDriver::Options options() const { return WindowDriver::Options::loopback(loginServer->port(), data.path()); }

  test::TempDir data;
  std::unique_ptr<test::FakeGameServer> gameServer;
  std::unique_ptr<test::FakeLoginServer> loginServer;
};

}  // namespace velmar::e2e
