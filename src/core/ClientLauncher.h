#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/ClientConfig.h"
#include "core/CredentialStore.h"
#include "framework/core/ApplicationListener.h"
#include "framework/core/Screen.h"

namespace velmar {

// The one entry of the platform programs: builds the client with its real
// start-up steps from what differs per platform, so that the programs never
// see how the client is put together. Declared here, below every layer that
// uses it; the composition root (app/ClientLauncher.cpp) defines it, and only
// the programs, which link the whole chain, call it.
class ClientLauncher {
 public:
  struct Platform {
    // Where saved passwords live.
    std::function<std::shared_ptr<CredentialStore>()> credentialStore;
    // The environment's when unset.
    std::optional<ClientConfig> config;
    // Wraps the first screen when set (a test build's forced crash).
    std::function<std::shared_ptr<fw::Screen>(std::shared_ptr<fw::Screen>)> wrapFirstScreen;
  };

  // The client, for a back-end that keeps its listener.
  static std::unique_ptr<fw::ApplicationListener> newClient(Platform platform);
  // Builds the client, runs the platform's application around it and
  // returns the application's exit code.
  static int run(Platform platform, const std::function<int(fw::ApplicationListener& client)>& runApplication);
};

}  // namespace velmar
