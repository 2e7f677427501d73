#pragma once

#include <functional>
#include <memory>

#include "app/ClientGame.h"
#include "core/CredentialStore.h"

namespace velmar {

// The start-up steps of the real client, shared by the desktop program and
// the iOS launcher; each platform names its credential store.
class ClientStartup {
 public:
  using CredentialStoreFactory = std::function<std::shared_ptr<CredentialStore>()>;
  static ClientGame::StartupSteps standardSteps(CredentialStoreFactory credentialStore);
};

}  // namespace velmar
