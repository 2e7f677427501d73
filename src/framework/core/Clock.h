#pragma once

#include <atomic>
#include <cstdint>

namespace fw {

// Wall-clock milliseconds and a monotonic nanosecond clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t currentTimeMillis() const = 0;
  virtual int64_t nanoTime() const = 0;
};

class SystemClock : public Clock {
 public:
  int64_t currentTimeMillis() const override;
  int64_t nanoTime() const override;
};

// A clock that only moves when told to. For tests.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t startMillis = 1'000'000, int64_t startNanos = 1'000'000'000)
      : millis_(startMillis), nanos_(startNanos) {}
  int64_t currentTimeMillis() const override { return millis_.load(); }
  int64_t nanoTime() const override { return nanos_.load(); }
  void setMillis(int64_t millis) { millis_.store(millis); }
  void advanceMillis(int64_t delta) {
    millis_.fetch_add(delta);
    nanos_.fetch_add(delta * 1'000'000);
  }
  void advanceNanos(int64_t delta) { nanos_.fetch_add(delta); }

 private:
  std::atomic<int64_t> millis_;
  std::atomic<int64_t> nanos_;
};

// The process's time source: the system clock unless a test overrides it.
class Time {
 public:
  static int64_t currentTimeMillis();
  static int64_t nanoTime();
  static const Clock& clock();
  // Replaces the clock; nullptr restores the system clock. The clock must
  // outlive its use (tests keep it on the stack of the test body).
  static void setClockForTesting(const Clock* clock);
};

class ScopedClockOverride {
 public:
  explicit ScopedClockOverride(const Clock& clock) { Time::setClockForTesting(&clock); }
  ~ScopedClockOverride() { Time::setClockForTesting(nullptr); }
  ScopedClockOverride(const ScopedClockOverride&) = delete;
  ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;
};

}  // namespace fw
