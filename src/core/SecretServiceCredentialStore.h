#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "core/CredentialStore.h"

namespace velmar {

// Secrets kept by the desktop's Secret Service (GNOME Keyring, KWallet and
// others) through libsecret, in the default collection. Calls block on the
// session bus; with no service on it every call answers Unavailable. The
// client library is opened on the first call, not at start-up; without it
// every call answers Unavailable too.
class SecretServiceCredentialStore : public CredentialStore {
 public:
  static constexpr const char* kSchemaName = "org.velmar.SavedCharacter";
  static constexpr const char* kLibrary = "libsecret-1.so.0";
  struct Calls;

  SecretServiceCredentialStore();
  // Opens the first of these libraries instead.
  explicit SecretServiceCredentialStore(std::vector<const char*> libraryNames);
  ~SecretServiceCredentialStore() override;

  Result put(const CredentialKey& key, const std::string& secret) override;
  Result get(const CredentialKey& key, std::string& found) override;
  Result erase(const CredentialKey& key) override;

 private:
  // None when the library or one of its functions is missing.
  const Calls* calls();

  std::vector<const char*> libraryNames_;
  std::once_flag loadOnce_;
  std::unique_ptr<Calls> calls_;
};

}  // namespace velmar
