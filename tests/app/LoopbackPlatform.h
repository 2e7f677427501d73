#pragma once

#include <memory>

#include "core/ClientLauncher.h"
#include "core/MemoryCredentialStore.h"

namespace velmar::test {

// The launcher's platform for tests: an in-memory credential store and a
// login host on loopback.
inline ClientLauncher::Platform loopbackPlatform() {
  ClientLauncher::Platform platform;
  platform.credentialStore = [] { return std::make_shared<MemoryCredentialStore>(); };
  ClientConfig config;
  config.loginHost = "127.0.0.1";
  platform.config = config;
  return platform;
}

}  // namespace velmar::test
