#include "framework/desktop/FramePacer.h"

namespace fw {

FramePacer::FramePacer(int foregroundRate, int backgroundRate)
    : foregroundNanos_(nanosFor(foregroundRate)), backgroundRate_(backgroundRate) {}

int64_t FramePacer::nanosFor(int framesPerSecond) {
  return 1'000'000'000LL / (framesPerSecond > 0 ? framesPerSecond : kDefaultRate);
}

void FramePacer::setForegroundRate(int framesPerSecond) { foregroundNanos_ = nanosFor(framesPerSecond); }

int64_t FramePacer::frameNanos() const {
  if (background_ && backgroundRate_ > 0) {
    const int64_t slower = nanosFor(backgroundRate_);
    return slower > foregroundNanos_ ? slower : foregroundNanos_;
  }
  return foregroundNanos_;
}

int64_t FramePacer::waitNanos(int64_t frameStart, int64_t swapNanos, int64_t now) const {
  const int64_t budget = frameNanos();
  const int64_t used = now - frameStart;
  if (used < 0) return budget;  // a clock that went back: one frame's budget at most
  if (used >= budget) return 0;
  const int64_t rest = budget - used;
  // A slow swap is not always one that waited for the display: only when
  // it also ended the frame on its budget is the frame already paced.
  if (swapNanos * 2 >= foregroundNanos_ && rest < kRefreshSlack) return 0;
  return rest;
}

}  // namespace fw
