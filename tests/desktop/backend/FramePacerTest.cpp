/*
 * Checks how long the pacer asks the loop to wait after a frame, given when the frame began, how
 * long its swap took and when it ended. All times are passed in as nanoseconds, so nothing sleeps
 * and the results are exact.
 */
#include <gtest/gtest.h>

#include "framework/desktop/FramePacer.h"

namespace fw {
namespace {

constexpr int64_t kMs = 1'000'000;

TEST(FramePacer, WaitsOutTheRestOfTheBudgetUnlessTheSwapEndedTheFrameOnARefresh) {
  struct Case {
    const char* name;
    int foreground, background;
    bool inBackground;
    int64_t usedMs, swapMs;
    int64_t waitNanos;
  };
  // At 50 Hz the budget is 20 ms, so 5 ms used leaves 15. After a 12 ms swap, 1 ms left counts as
  // a refresh and gives 0, but 3 ms left is waited out. At 10 Hz in the background, 20 of 100 ms
  // used leaves 80.
  const Case cases[] = {
      {"swap returned at once", 50, 0, false, 5, 0, 15 * kMs},
      {"swap waited for the display", 50, 0, false, 20, 12, 0},
      {"swap waited for the display, the frame a little short", 50, 0, false, 19, 12, 0},
      {"slow swap that did not wait (a large window on a virtual display)", 50, 0, false, 14, 12, 6 * kMs},
      {"slow swap, the rest just over the slack", 50, 0, false, 17, 12, 3 * kMs},
      {"frame over budget", 50, 0, false, 31, 0, 0},
      {"unknown refresh rate is 60 Hz", 0, 0, false, 0, 0, 1'000'000'000 / 60},
      {"background: the slower rate", 50, 10, true, 20, 0, 80 * kMs},
      {"background: applies even after a waiting swap", 50, 10, true, 20, 15, 80 * kMs},
      {"background slower than front never speeds up", 50, 100, true, 5, 0, 15 * kMs},
      {"background rate unset: the front rate", 50, 0, true, 5, 0, 15 * kMs},
  };
  for (const Case& c : cases) {
    FramePacer pacer(c.foreground, c.background);
    pacer.setBackground(c.inBackground);
    const int64_t start = 7'000 * kMs;
    EXPECT_EQ(pacer.waitNanos(start, c.swapMs * kMs, start + c.usedMs * kMs), c.waitNanos) << c.name;
  }
}

TEST(FramePacer, ARefreshRateChangeAndABackwardClock) {
  FramePacer pacer;
  pacer.setForegroundRate(100);
  EXPECT_EQ(pacer.frameNanos(), 10 * kMs);
  // Zero stands for an unknown rate and falls back to 60 Hz, 16,666,666 ns.
  pacer.setForegroundRate(0);
  EXPECT_EQ(pacer.frameNanos(), 1'000'000'000 / 60);
  // A frame that seems to end before it began waits one budget, not forever.
  EXPECT_EQ(pacer.waitNanos(100 * kMs, 0, 50 * kMs), pacer.frameNanos());
}

}  // namespace
}  // namespace fw
