#pragma once

#include <functional>
#include <string>

#include "net/login/LoginProgressListener.h"

namespace velmar {

// Listens to one game connection attempt made from a form before any
// connecting screen exists: only a failure is of interest. Called on the
// connection's threads; the callback hands the failure over itself.
class GameAttemptListener : public LoginProgressListener {
 public:
  explicit GameAttemptListener(std::function<void(const std::string& text)> onFailure)
      : onFailure_(std::move(onFailure)) {}

  void onStatus(const std::string&) override {}
  void onProgress(float) override {}
  void onMessageOfTheDay(int, const std::string&) override {}
  void onError(int, const std::string& text) override {
    if (onFailure_) onFailure_(text);
  }

 private:
  std::function<void(const std::string& text)> onFailure_;
};

}  // namespace velmar
