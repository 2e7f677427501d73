#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeGameConnection.h"
#include "LoopbackListener.h"
#include "net/ProtocolSecrets.h"

namespace velmar::test {

struct FakeGameServerOptions {
  ProtocolSecrets secrets = testSecrets();
  // Send the 209 switch as soon as the login (12) or creation (13) request
  // arrives after a valid session request.
  bool autoSwitch = true;
  // Called on the connection's thread for every client frame, after the
  // server's own handling (script replies, closes, stalls).
  FrameScript onFrame;

  // Values that differ from the client's built-in defaults.
  static ProtocolSecrets testSecrets() {
    return ProtocolSecrets{"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "test-session-label-",
                           "TO", "FR"};
  }
};

// A game server on 127.0.0.1 (ephemeral port) for tests and the local world.
class FakeGameServer {
 public:
  explicit FakeGameServer(FakeGameServerOptions options = {});
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  std::string host() const { return "127.0.0.1"; }
  int port() const { return listener_->port(); }
  const ProtocolSecrets& secrets() const { return options_.secrets; }

  // The next accepted connection not yet handed out.
  std::shared_ptr<FakeGameConnection> waitForConnection(int timeoutMs = 3000);
  size_t connectionCount() const;
  void stop();

 private:
  FakeGameServerOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable accepted_;
  std::vector<std::shared_ptr<FakeGameConnection>> connections_;
  size_t handedOut_ = 0;
  std::unique_ptr<LoopbackListener> listener_;
};

}  // namespace velmar::test
