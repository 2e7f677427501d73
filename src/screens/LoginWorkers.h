#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmar {

// The unnamed threads that connect a login, one per attempt. Each runs its
// body and ends; the owner waits for the ones still running when it goes,
// so no worker outlives the connections it uses. Any thread.
//
// The login connection is shared by every attempt: a worker takes each step
// on it (connect, a request, a close) through `step`, which runs one step at
// a time and only for the latest attempt. A worker whose screen was left or
// that a newer attempt superseded thus touches the connection no more.
class LoginWorkers {
 public:
  using Attempt = uint64_t;

  LoginWorkers() = default;
  ~LoginWorkers();
  LoginWorkers(const LoginWorkers&) = delete;
  LoginWorkers& operator=(const LoginWorkers&) = delete;

  // Render thread: a new attempt, superseding every earlier one.
  Attempt beginAttempt();
  // Render thread: the attempt's screen was left; when it is still the
  // latest, no attempt is now.
  void endAttempt(Attempt attempt);
  bool isLatest(Attempt attempt) const;
  // Worker: runs the step when the attempt is still the latest once any
  // step another worker is taking has ended; false when it did not run.
  // A failure of the step reaches the caller.
  bool step(Attempt attempt, const std::function<void()>& body);

  void start(std::function<void()> body);
  // Tests: every worker started from now on first runs `gate` (a test holds
  // the workers there); none to run them at once again.
  void holdWorkers(std::function<void()> gate);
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
  std::function<void()> gate_;
  std::atomic<Attempt> latest_{0};
  // 0 once the latest attempt ended.
  std::atomic<Attempt> open_{0};
  // Held while a worker takes a step.
  std::mutex stepMutex_;
};

}  // namespace velmar
