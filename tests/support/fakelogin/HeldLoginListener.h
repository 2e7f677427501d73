#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "net/login/LoginProgressListener.h"

namespace velmar::test {

// Holds the first report it gets, of any kind, until released; counts the
// reports and keeps the failures' texts. Every report touches the listener
// after the wait, so one that comes after the listener was freed is a use
// after free that AddressSanitizer reports.
class HeldLoginListener : public LoginProgressListener {
 public:
  void onStatus(const std::string&) override { record(nullptr); }
  void onProgress(float) override { record(nullptr); }
  void onMessageOfTheDay(int, const std::string&) override { record(nullptr); }
  void onError(int, const std::string& text) override { record(&text); }

  // True once a report is being held (at most five seconds' wait).
  bool waitEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return entered_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  size_t reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
  }
  size_t failures() const {
    std::lock_guard lock(mutex_);
    return failures_.size();
  }

 private:
  void record(const std::string* failure) {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    ++reports_;
    if (failure != nullptr) failures_.push_back(*failure);
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
  size_t reports_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace velmar::test
