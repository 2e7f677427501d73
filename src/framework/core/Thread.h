#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fw {

// Receives a failure that escaped a thread's body. Installed process-wide
// (the crash reporter installs one at start-up).
using FailureHandler = std::function<void(const std::string& threadName, std::exception_ptr failure)>;

// A named thread. Its body runs inside a wrapper that forwards an escaping
// failure to the default failure handler exactly once. A daemon thread never
// keeps the process alive: destroying a running daemon detaches it. Destroying
// a running non-daemon thread joins it.
class Thread {
 public:
  Thread(std::string name, std::function<void()> body, bool daemon = false);
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  void start();
  // Waits up to timeoutMs for the body to end; true when it ended.
  bool join(long timeoutMs);
  void join();
  bool isAlive() const;
  bool isStarted() const;
  const std::string& name() const { return name_; }
  bool isDaemon() const { return daemon_; }

  // Name of the calling thread: the name of the Thread running it, or "main"
  // for the process's first thread, or "thread" for any other.
  static std::string currentName();
  static void sleepMillis(long millis);

  static void setDefaultFailureHandler(FailureHandler handler);
  static FailureHandler defaultFailureHandler();
  // Runs body as a named thread would: failures go to the default handler.
  static void runGuarded(const std::string& name, const std::function<void()>& body);
  // Hands a failure to the default handler (or prints it when none is set).
  static void reportUncaught(const std::string& threadName, std::exception_ptr failure);

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
  };

  std::string name_;
  std::function<void()> body_;
  bool daemon_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

// Starts a named thread that owns itself: nobody joins it, it ends on its own.
void startDetachedThread(const std::string& name, std::function<void()> body);

}  // namespace fw
