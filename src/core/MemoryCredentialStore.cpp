/*
 * Keeps secrets in a map in memory, so they last only as long as the object. The store operations
 * take the mutex, count the call and then check the availability switch. The inspection methods
 * share the mutex but ignore the switch, so the contents can be examined while the store is
 * unavailable.
 */
#include "core/MemoryCredentialStore.h"

namespace velmar {

CredentialStore::Result MemoryCredentialStore::put(const CredentialKey& key, const std::string& secret) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++calls_;
  if (!available_) return Result::Unavailable;
  entries_[key] = secret;
  return Result::Ok;
}

CredentialStore::Result MemoryCredentialStore::get(const CredentialKey& key, std::string& found) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++calls_;
  if (!available_) return Result::Unavailable;
  auto it = entries_.find(key);
  if (it == entries_.end()) return Result::NotFound;
  // The caller's string is changed only on Ok.
  found = it->second;
  return Result::Ok;
}

CredentialStore::Result MemoryCredentialStore::erase(const CredentialKey& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++calls_;
  if (!available_) return Result::Unavailable;
  // Erasing an absent key also answers Ok.
  entries_.erase(key);
  return Result::Ok;
}

void MemoryCredentialStore::setAvailable(bool available) {
  std::lock_guard<std::mutex> lock(mutex_);
  available_ = available;
}

size_t MemoryCredentialStore::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

bool MemoryCredentialStore::contains(const CredentialKey& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.count(key) != 0;
}

int MemoryCredentialStore::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

}  // namespace velmar
