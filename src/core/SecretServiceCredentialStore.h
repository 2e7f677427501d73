#pragma once

#include <atomic>

#include "core/CredentialStore.h"

namespace velmar {

// Secrets kept by the desktop's Secret Service (GNOME Keyring, KWallet and
// others) through libsecret, in the default collection. Calls block on the
// session bus; with no service on it every call answers Unavailable.
class SecretServiceCredentialStore : public CredentialStore {
 public:
  static constexpr const char* kSchemaName = "org.velmar.SavedCharacter";

  Result put(const CredentialKey& key, const std::string& secret) override;
  Result get(const CredentialKey& key, std::string& found) override;
  Result erase(const CredentialKey& key) override;
};

}  // namespace velmar
