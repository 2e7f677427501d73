#include "framework/core/TaskQueue.h"

#include "framework/core/Clock.h"

namespace fw {

void TaskQueue::post(Task task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

template <typename KeepGoing>
size_t TaskQueue::runOldest(size_t limit, KeepGoing keepGoing) {
  size_t ran = 0;
  while (ran < limit) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) break;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Run unlocked: a task may post more (they queue behind the rest).
    ++ran;
    task();
    if (!keepGoing()) break;
  }
  return ran;
}

size_t TaskQueue::drain() {
  return runOldest(pending(), [] { return true; });
}

size_t TaskQueue::drainFor(const Clock& clock, int64_t budgetNanos) {
  const int64_t start = clock.nanoTime();
  return runOldest(pending(), [&] { return clock.nanoTime() - start < budgetNanos; });
}

size_t TaskQueue::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void TaskQueue::clear() {
  // Dropped outside the lock: what a task holds may post again as it goes.
  for (;;) {
    std::deque<Task> dropped;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      dropped.swap(tasks_);
    }
  }
}

}  // namespace fw
