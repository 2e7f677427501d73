#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeGameConnection.h"
#include "LoopbackListener.h"
#include "net/crypto/ProtocolSecrets.h"

namespace velmar::test {

struct FakeGameServerOptions {
  ProtocolSecrets secrets = testSecrets();
  // Send the 209 switch as soon as the login (12) or creation (13) request
  // arrives after a valid session request.
  bool autoSwitch = true;
  // Called on the connection's thread for every client frame, after the
  // server's own handling (script replies, closes, stalls).
  FrameScript onFrame;
  // The port to listen on; 0 for an ephemeral one.
  int port = 0;

  // Values that differ from the client's built-in defaults.
  static ProtocolSecrets testSecrets() {
    return ProtocolSecrets{"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "test-session-label-",
                           "TO", "FR"};
  }
};

// A game server on 127.0.0.1 (ephemeral port) for tests and the local world.
//
//   FakeGameServer server;                      // or with options: secrets, autoSwitch, onFrame
//   client.connect(server.host(), server.port());
//   auto c = server.waitForConnection();
//   c->waitForOpcode(12);                       // client frames, deciphered once switched
//   c->send({1, 0x10, 0x00});                   // a server frame (enciphered after the 209)
//   c->sendRaw({10, 0, 1});                     // garbage or a frame that never completes
//   c->shutdownWrite();  c->close();            // end of stream at a boundary, or close now
//
// A stalled server is one that sends nothing (autoSwitch off); a port that
// never answers a connect is a LoopbackListener that does not accept, after
// fillQueue().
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
