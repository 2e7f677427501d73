#include "framework/core/TaskQueue.h"

namespace fw {

void TaskQueue::post(Task task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

size_t TaskQueue::drain() {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (size_t i = 0; i < batch.size(); ++i) {
    try {
      batch[i]();
    } catch (...) {
      // Keep the tasks that did not run yet, ahead of newer ones.
      std::lock_guard lock(mutex_);
      tasks_.insert(tasks_.begin(), std::make_move_iterator(batch.begin() + static_cast<long>(i) + 1),
                    std::make_move_iterator(batch.end()));
      throw;
    }
  }
  return batch.size();
}

size_t TaskQueue::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void TaskQueue::clear() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
}

}  // namespace fw
