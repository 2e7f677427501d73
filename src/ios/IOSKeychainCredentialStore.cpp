/*
 * Maps each credential operation to one keychain call under a shared service name, reporting a
 * refused call as Unavailable.
 */
#include "ios/IOSKeychainCredentialStore.h"

#include "ios/UIKitStandIn.h"

namespace velmar::ios {

std::string IOSKeychainCredentialStore::account(const CredentialKey& key) {
  // World 3 and character Ada give "3:Ada"; changing this form would orphan items already saved.
  return std::to_string(key.world) + ":" + key.character;
}

CredentialStore::Result IOSKeychainCredentialStore::put(const CredentialKey& key, const std::string& secret) {
  return UIKitStandIn::keychainAdd(kService, account(key), secret) ? Result::Ok : Result::Unavailable;
}

CredentialStore::Result IOSKeychainCredentialStore::get(const CredentialKey& key, std::string& found) {
  std::optional<std::string> item;
  if (!UIKitStandIn::keychainFind(kService, account(key), item)) return Result::Unavailable;
  // Here found keeps its earlier value.
  if (!item) return Result::NotFound;
  found = *item;
  return Result::Ok;
}

CredentialStore::Result IOSKeychainCredentialStore::erase(const CredentialKey& key) {
  // Erasing an absent item also gives Ok, since keychainDelete succeeds then.
  return UIKitStandIn::keychainDelete(kService, account(key)) ? Result::Ok : Result::Unavailable;
}

}  // namespace velmar::ios
