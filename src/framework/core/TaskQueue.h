#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace fw {

using Task = std::function<void()>;

// Tasks posted from any thread, run on the render thread in posting order.
// A task posted while the queue drains waits for the next drain.
class TaskQueue {
 public:
  void post(Task task);
  // Runs the tasks posted before this call; returns how many ran. A task
  // that throws is handed to onFailure (or rethrown when none is given) and
  // the remaining tasks still run in the next drain.
  size_t drain();
  size_t pending() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Task> tasks_;
};

}  // namespace fw
