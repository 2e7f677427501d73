#include "core/ClientStartup.h"

#include "core/ConfigManager.h"

namespace velmar {

ClientGame::StartupSteps ClientStartup::standardSteps() {
  ClientGame::StartupSteps steps;
  steps.loadSettings = [](ClientSettings& settings) { ConfigManager::load(settings); };
  return steps;
}

}  // namespace velmar
