/*
 * Runs named threads whose escaping exceptions end up in one process-wide handler, or on stderr
 * when none is set. Both Thread::start and startDetachedThread pass the body through runGuarded,
 * which records the name for currentName and sends failures to reportUncaught. A Thread and its
 * running body share only a State, whose done flag drives the timed join and isAlive.
 */
#include "framework/core/Thread.h"

#include <cstdio>

#include "framework/core/Log.h"

namespace fw {

namespace {

thread_local std::string currentThreadName;
// Taken during static initialization, which normally runs on the process's first thread.
const std::thread::id mainThreadId = std::this_thread::get_id();

// A local static, like the slot below, so it is built on first use even if that comes from another
// file's static initializer.
std::mutex& handlerMutex() {
  static std::mutex mutex;
  return mutex;
}

FailureHandler& handlerSlot() {
  static FailureHandler handler;
  return handler;
}

}  // namespace

Thread::Thread(std::string name, std::function<void()> body, bool daemon)
    : name_(std::move(name)), body_(std::move(body)), daemon_(daemon), state_(std::make_shared<State>()) {}

Thread::~Thread() {
  if (!thread_.joinable()) return;
  if (daemon_) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void Thread::start() {
  if (thread_.joinable()) return;
  // The thread gets its own copies and never touches this, since a detached daemon may outlive the
  // Thread object.
  auto state = state_;
  auto body = body_;
  auto name = name_;
  thread_ = std::thread([state, body, name] {
    runGuarded(name, body);
    std::lock_guard lock(state->mutex);
    state->done = true;
    state->ended.notify_all();
  });
}

bool Thread::join(long timeoutMs) {
  if (!thread_.joinable()) return true;
  // A thread waiting for its own end would use up the whole timeout, so it gets false at once.
  if (thread_.get_id() == std::this_thread::get_id()) return false;
  std::unique_lock lock(state_->mutex);
  bool ended = state_->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                                      [&] { return state_->done; });
  lock.unlock();
  // done is set as the thread's last work, so this wait is brief. After a timeout the thread stays
  // joinable and join may be called again.
  if (ended) thread_.join();
  return ended;
}

void Thread::join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool Thread::isAlive() const {
  if (!thread_.joinable()) return false;
  std::lock_guard lock(state_->mutex);
  return !state_->done;
}

bool Thread::isStarted() const { return thread_.joinable(); }

std::string Thread::currentName() {
  if (!currentThreadName.empty()) return currentThreadName;
  return std::this_thread::get_id() == mainThreadId ? "main" : "thread";
}

void Thread::sleepMillis(long millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); }

void Thread::setDefaultFailureHandler(FailureHandler handler) {
  std::lock_guard lock(handlerMutex());
  handlerSlot() = std::move(handler);
}

FailureHandler Thread::defaultFailureHandler() {
  std::lock_guard lock(handlerMutex());
  // Returns a copy, so reportUncaught calls the handler with the mutex released and the handler
  // may itself install another.
  return handlerSlot();
}

void Thread::runGuarded(const std::string& name, const std::function<void()>& body) {
  currentThreadName = name;
  try {
    if (body) body();
  } catch (...) {
    reportUncaught(name, std::current_exception());
  }
}

void Thread::reportUncaught(const std::string& threadName, std::exception_ptr failure) {
  FailureHandler handler = defaultFailureHandler();
  if (handler) {
    try {
      handler(threadName, failure);
    } catch (...) {
      std::fprintf(stderr, "failure handler threw while handling a failure of thread %s\n", threadName.c_str());
    }
    return;
  }
  std::fprintf(stderr, "Uncaught failure in thread \"%s\": %s\n", threadName.c_str(),
               Log::describe(failure).c_str());
}

void startDetachedThread(const std::string& name, std::function<void()> body) {
  std::thread([name, body = std::move(body)] { Thread::runGuarded(name, body); }).detach();
}

}  // namespace fw
