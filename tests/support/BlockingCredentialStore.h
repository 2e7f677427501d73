#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "core/MemoryCredentialStore.h"

namespace velmar::test {

// A credential store in memory whose calls, while it is held, wait until the
// test releases it, as the desktop's store waits while it asks the player to
// unlock a keyring. A held call gives up after ten seconds, so a test of a
// caller that waits for it still ends.
class BlockingCredentialStore : public MemoryCredentialStore {
 public:
  static constexpr std::chrono::seconds kGiveUp{10};

  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // Waits until a call is held (at most `limit`).
  bool waitForHeldCall(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return waiting_ > 0; });
  }
  // Calls waiting for the release right now.
  int heldCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
  }

  Result put(const CredentialKey& key, const std::string& secret) override {
    waitWhileHeld();
    return MemoryCredentialStore::put(key, secret);
  }
  Result get(const CredentialKey& key, std::string& found) override {
    waitWhileHeld();
    return MemoryCredentialStore::get(key, found);
  }
  Result erase(const CredentialKey& key) override {
    waitWhileHeld();
    return MemoryCredentialStore::erase(key);
  }

 private:
  void waitWhileHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!held_) return;
    ++waiting_;
    changed_.notify_all();
    changed_.wait_for(lock, kGiveUp, [&] { return !held_; });
    --waiting_;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int waiting_ = 0;
};

}  // namespace velmar::test
