/*
 * Builds the client from the standard start-up steps, the platform's own parts and a
 * configuration, then lends it to the platform's run function.
 */
#include "core/ClientLauncher.h"

#include <utility>

#include "app/BlankScreen.h"
#include "app/ClientGame.h"
#include "app/ClientStartup.h"

namespace velmar {

std::unique_ptr<fw::ApplicationListener> ClientLauncher::newClient(Platform platform) {
  ClientGame::StartupSteps steps = ClientStartup::standardSteps(std::move(platform.credentialStore));
  if (platform.wrapFirstScreen) {
    // The captures move the old step out before the new one is assigned, so first is the step
    // being replaced and wrap always receives a screen.
    steps.makeFirstScreen = [first = std::move(steps.makeFirstScreen), wrap = std::move(platform.wrapFirstScreen)](
                                ClientGame& game) -> std::shared_ptr<fw::Screen> {
      std::shared_ptr<fw::Screen> inner = first ? first(game) : nullptr;
      if (!inner) inner = std::make_shared<BlankScreen>();
      return wrap(std::move(inner));
    };
  }
  ClientConfig config = platform.config ? std::move(*platform.config) : ClientConfig::fromEnvironment();
  return std::make_unique<ClientGame>(std::move(steps), std::move(config));
}

int ClientLauncher::run(Platform platform, const std::function<int(fw::ApplicationListener& client)>& runApplication) {
  std::unique_ptr<fw::ApplicationListener> client = newClient(std::move(platform));
  // The client is owned here and destroyed only after runApplication returns.
  return runApplication(*client);
}

}  // namespace velmar
