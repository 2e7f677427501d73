#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmar {

// The unnamed threads that connect a login, one per attempt. Each runs its
// body and ends; the owner waits for the ones still running when it goes,
// so no worker outlives the connections it uses. Any thread.
class LoginWorkers {
 public:
  LoginWorkers() = default;
  ~LoginWorkers();
  LoginWorkers(const LoginWorkers&) = delete;
  LoginWorkers& operator=(const LoginWorkers&) = delete;

  void start(std::function<void()> body);
  // Waits for every worker started so far.
  void joinAll();
  // Workers started and not yet finished.
  size_t running() const;

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void reapFinished();

  mutable std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace velmar
