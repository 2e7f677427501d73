#pragma once

#include <string>

#include "core/ClientGame.h"

namespace velmar {

// The start-up steps of the real client, shared by the desktop program and
// the iOS launcher.
class ClientStartup {
 public:
  static ClientGame::StartupSteps standardSteps();
};

}  // namespace velmar
