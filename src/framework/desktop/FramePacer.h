#pragma once

#include <cstdint>

namespace fw {

// How long the desktop loop waits after a frame. Where the buffer swap
// waits for the display itself, nothing is added; where it returns at once
// (offscreen, virtual displays, many compositors) the rest of the frame's
// budget is waited out instead of drawing the next frame straight away.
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
  // swapNanos, at time now. 0 when the swap already waited for the display
  // (it took half a frame or more) or the frame used up its budget.
  int64_t waitNanos(int64_t frameStart, int64_t swapNanos, int64_t now) const;

 private:
  static int64_t nanosFor(int framesPerSecond);

  int64_t foregroundNanos_;
  int backgroundRate_;
  bool background_ = false;
};

}  // namespace fw
