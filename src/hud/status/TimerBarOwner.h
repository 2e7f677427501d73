#pragma once

#include <string>

namespace fw {
class Texture;
}

namespace velmar {

// What a timer bar needs of the column that holds it.
class TimerBarOwner {
 public:
  virtual ~TimerBarOwner() = default;
  // Called from inside the bar's own act when it runs out.
  virtual void removeTimerBar(std::string key) = 0;
  // The one white pixel every bar draws with; null draws nothing.
  virtual const fw::Texture* whitePixel() const = 0;
};

}  // namespace velmar
