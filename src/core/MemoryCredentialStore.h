#pragma once

#include <map>
#include <mutex>

#include "core/CredentialStore.h"

namespace velmar {

// A credential store in memory: for tests, and where a platform offers none
// that a run should still exercise. Can be switched to not answering.
class MemoryCredentialStore : public CredentialStore {
 public:
  Result put(const CredentialKey& key, const std::string& secret) override;
  Result get(const CredentialKey& key, std::string& found) override;
  Result erase(const CredentialKey& key) override;

  // While unavailable every operation answers Unavailable and changes nothing.
  void setAvailable(bool available);
  size_t size() const;
  bool contains(const CredentialKey& key) const;
  // Number of operations asked of the store (also while unavailable).
  int calls() const;

 private:
  mutable std::mutex mutex_;
  std::map<CredentialKey, std::string> entries_;
  bool available_ = true;
  int calls_ = 0;
};

}  // namespace velmar
