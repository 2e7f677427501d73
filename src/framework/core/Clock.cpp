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
const SystemClock systemClock;
std::atomic<const Clock*> currentClock{&systemClock};
}  // namespace

int64_t Time::currentTimeMillis() { return currentClock.load()->currentTimeMillis(); }
int64_t Time::nanoTime() { return currentClock.load()->nanoTime(); }
const Clock& Time::clock() { return *currentClock.load(); }
void Time::setClockForTesting(const Clock* clock) { currentClock.store(clock ? clock : &systemClock); }

}  // namespace fw
