#pragma once

#include <cstdint>

namespace fw {

// How long the desktop loop waits after a frame: the rest of the frame's
// budget, instead of drawing the next frame straight away. Where the buffer
// swap waits for the display itself the frame ends on a refresh with its
// budget used, and nothing is added; where it returns at once (offscreen,
// many compositors) or is only slow (a large window copied out to a
// virtual display) the rest is waited out.
// A window in the background may run at a lower rate. Pure arithmetic on
// monotonic nanoseconds, so the loop stays the only place that sleeps.
class FramePacer {
 public:
  static constexpr int kDefaultRate = 60;

  // Frames per second in front and in the background; 0 or less in front
  // means the default, 0 or less in the background means the front rate.
  explicit FramePacer(int foregroundRate = kDefaultRate, int backgroundRate = 0);

  // The display's refresh rate (0 when it is not known).
  void setForegroundRate(int framesPerSecond);
  void setBackground(bool background) { background_ = background; }
  bool isBackground() const { return background_; }

  int64_t frameNanos() const;
  // The wait after a frame that began at frameStart, whose buffer swap took
  // swapNanos, at time now. 0 when the frame used up its budget, or when
  // the swap waited for the display (it took half a frame or more) and
  // less than kRefreshSlack is left: that is the loop's own jitter, and
  // waiting it out could miss the next refresh.
  int64_t waitNanos(int64_t frameStart, int64_t swapNanos, int64_t now) const;
  static constexpr int64_t kRefreshSlack = 2'000'000;

 private:
  static int64_t nanosFor(int framesPerSecond);

  int64_t foregroundNanos_;
  int backgroundRate_;
  bool background_ = false;
};

}  // namespace fw
