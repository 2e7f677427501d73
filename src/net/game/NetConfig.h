#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "net/crypto/ProtocolSecrets.h"

namespace velmar {

class StreamSocket;

// Connection settings of the game client that are not player settings.
struct NetConfig {
  using Connector = std::function<std::shared_ptr<StreamSocket>(const std::string& host, int port, int timeoutMs)>;

  ProtocolSecrets secrets = ProtocolSecrets::fromEnvironment();
  int connectTimeoutMs = 5000;
  // How long connect waits for the previous reader, and disconnect for the current one.
  int connectJoinMs = 500;
  int disconnectJoinMs = 200;
  // A frame begun but not whole within this counts as a lost connection;
  // a connection quiet between frames may stay so for ever.
  int frameTimeoutMs = 30000;
  // Where the desync logs go; empty means the crash folder.
  std::filesystem::path desyncFolder;
  // Makes the TLS connection when the settings switch it on; without one a
  // TLS connection fails as a connection failure.
  Connector tlsConnector;
};

}  // namespace velmar
