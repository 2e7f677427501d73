#include "framework/core/Clock.h"

#include <chrono>

namespace fw {

int64_t SystemClock::currentTimeMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::nanoTime() const {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
// Never destroyed: a worker thread still finishing while the process exits
// may ask the time after static destructors have begun.
const Clock& systemClock() {
  static const Clock* const clock = new SystemClock();
  return *clock;
}
std::atomic<const Clock*> testClock{nullptr};
const Clock& currentClock() {
  const Clock* clock = testClock.load();
  return clock ? *clock : systemClock();
}
}  // namespace

int64_t Time::currentTimeMillis() { return currentClock().currentTimeMillis(); }
int64_t Time::nanoTime() { return currentClock().nanoTime(); }
const Clock& Time::clock() { return currentClock(); }
void Time::setClockForTesting(const Clock* clock) { testClock.store(clock); }

}  // namespace fw
