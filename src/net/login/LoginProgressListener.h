#pragma once

#include <string>

namespace velmar {

// Progress of a login and of the game connection's start, for the
// connecting screen. Called from whichever thread sees the event.
class LoginProgressListener {
 public:
  virtual ~LoginProgressListener() = default;

  virtual void onStatus(const std::string& text) = 0;
  virtual void onProgress(float share) = 0;
  virtual void onMessageOfTheDay(int number, const std::string& text) = 0;
  virtual void onError(int code, const std::string& text) = 0;
};

}  // namespace velmar
