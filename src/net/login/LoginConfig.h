#pragma once

#include <cstdint>
#include <functional>

#include "net/crypto/ProtocolSecrets.h"
#include "net/login/ServerConfig.h"

namespace velmar {

// Connection values of the login client that are not player settings.
struct LoginConfig {
  ProtocolSecrets secrets = ProtocolSecrets::fromEnvironment();
  ServerConfig servers;
  // How long connect waits for the previous reader thread.
  int readerJoinMs = 500;
  // The random part of the login nonce; OpenSSL's generator when empty.
  std::function<uint32_t()> random;
};

}  // namespace velmar
