#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace fw {

class Clock;

using Task = std::function<void()>;

// Tasks posted from any thread, run on the render thread in posting order.
// A task posted while the queue drains waits for the next drain.
class TaskQueue {
 public:
  void post(Task task);
  // Runs the tasks posted before this call; returns how many ran. A task
  // that throws is handed to the caller and the tasks behind it stay
  // queued, ahead of newer ones, for the next drain.
  size_t drain();
  // The same, but stops once budgetNanos of the clock's time have passed
  // since the call began (checked after each task, so at least one runs):
  // a flood of tasks spreads over frames instead of stalling one.
  size_t drainFor(const Clock& clock, int64_t budgetNanos);
  size_t pending() const;
  void clear();

 private:
  // Runs up to limit of the oldest tasks while keepGoing() holds after each.
  template <typename KeepGoing>
  size_t runOldest(size_t limit, KeepGoing keepGoing);

  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
};

}  // namespace fw
