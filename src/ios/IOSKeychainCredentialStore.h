#pragma once

#include "core/CredentialStore.h"

namespace velmar::ios {

// Saved passwords in the iOS keychain, one generic-password item per
// character and world.
class IOSKeychainCredentialStore : public CredentialStore {
 public:
  static constexpr const char* kService = "velmar.saved-password";

  Result put(const CredentialKey& key, const std::string& secret) override;
  Result get(const CredentialKey& key, std::string& found) override;
  Result erase(const CredentialKey& key) override;

 private:
  static std::string account(const CredentialKey& key);
};

}  // namespace velmar::ios
