#include "core/ClientStartup.h"

#include "core/ClientSettings.h"
#include "core/ConfigManager.h"

namespace velmar {

ClientGame::StartupSteps ClientStartup::standardSteps(CredentialStoreFactory credentialStore) {
  ClientGame::StartupSteps steps;
  steps.loadSettings = [credentialStore](ClientSettings& settings) {
    // Saved passwords live in the platform's store; it must be known
    // before the document is read so that older documents migrate.
    if (credentialStore) settings.setCredentialStore(credentialStore());
    ConfigManager::load(settings);
  };
  return steps;
}

}  // namespace velmar
