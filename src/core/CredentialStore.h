#pragma once

#include <optional>
#include <string>

namespace velmar {

// Which saved character a secret belongs to. The name is compared as given:
// callers pass one spelling per character (the saved passwords use the
// lower-cased name).
struct CredentialKey {
  std::string character;
  int world = 0;
  bool operator==(const CredentialKey&) const = default;
  bool operator<(const CredentialKey& other) const {
    return world != other.world ? world < other.world : character < other.character;
  }
};

// The operating system's store for secrets (the Secret Service on desktop
// Linux, the Keychain on iOS). Every operation may block on the system
// service; none throws.
class CredentialStore {
 public:
  enum class Result { Ok, NotFound, Unavailable };

  virtual ~CredentialStore() = default;
  // Ok once the store holds the secret; Unavailable when it refused or did not answer.
  virtual Result put(const CredentialKey& key, const std::string& secret) = 0;
  // The secret in found; NotFound when the store answered without one.
  virtual Result get(const CredentialKey& key, std::string& found) = 0;
  // Ok when the entry is gone (also when there was none).
  virtual Result erase(const CredentialKey& key) = 0;
};

}  // namespace velmar
