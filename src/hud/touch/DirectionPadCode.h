#pragma once

#include <functional>

namespace velmar {

// Which direction a point of the on-screen pad means, and the hand-over of
// each new code: inside the dead zone (0.28 of the smaller half-size on
// both axes) nothing; otherwise the dominant axis (ties horizontal), pad
// coordinates growing upward. A code goes out only when it differs from
// the last one sent.
class DirectionPadCode {
 public:
  static constexpr float kDeadZone = 0.28f;

  explicit DirectionPadCode(std::function<void(int)> consumer = {}) : consumer_(std::move(consumer)) {}
  void setConsumer(std::function<void(int)> consumer) { consumer_ = std::move(consumer); }

  // 0 inside the dead zone.
  static int codeAt(float x, float y, float width, float height);
  // Measures the point and hands a changed code to the consumer.
  void update(float x, float y, float width, float height);
  void reset() { lastSent_ = 0; }
  int lastSent() const { return lastSent_; }

 private:
  std::function<void(int)> consumer_;
  int lastSent_ = 0;
};

}  // namespace velmar
