/*
 * Threads are started with bodies that fail, wait or outlive their owner, and the tests check what
 * the rest of the program sees of that. Failures reach a process-wide handler, which each test
 * installs for its own duration and which runs on the failing thread, so what it records is
 * guarded by a mutex. Waits have a time limit where a fault would otherwise hang the run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <thread>
#include <mutex>

#include "framework/core/Thread.h"

namespace {

// The handlers capture a test's locals by reference. The scope is declared after those locals, so
// it is destroyed first and the handler is cleared before they disappear.
class DefaultHandlerScope {
 public:
  explicit DefaultHandlerScope(fw::FailureHandler handler) { fw::Thread::setDefaultFailureHandler(std::move(handler)); }
  ~DefaultHandlerScope() { fw::Thread::setDefaultFailureHandler(nullptr); }
};

TEST(Thread, AFailureEscapingANamedThreadReachesTheDefaultHandlerOnce) {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> seen;
  DefaultHandlerScope scope([&](const std::string& name, std::exception_ptr failure) {
    std::lock_guard lock(mutex);
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      seen.emplace_back(name, e.what());
    }
  });
  fw::Thread thread("Worker-1", [] { throw std::runtime_error("boom"); });
  thread.start();
  // The handler has to be finished by the time join returns, or the count below would race with
  // it.
  EXPECT_TRUE(thread.join(5000));
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "Worker-1");
  EXPECT_EQ(seen[0].second, "boom");
}

TEST(Thread, ADetachedThreadsFailureOfAnyTypeReachesTheDefaultHandlerOnce) {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> seen;
  DefaultHandlerScope scope([&](const std::string& name, std::exception_ptr failure) {
    std::string what = "?";
    try {
      std::rethrow_exception(failure);
    } catch (int code) {
      // The thrown value is an int, not a std::exception, and must arrive with its type intact.
      what = std::to_string(code);
    } catch (...) {
    }
    std::lock_guard lock(mutex);
    seen.push_back(name + ":" + what);
    arrived.notify_all();
  });
  fw::startDetachedThread("Detached", [] { throw 42; });
  std::unique_lock lock(mutex);
  ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(5), [&] { return !seen.empty(); }));
  // The handler needs this mutex to record anything. Sleeping with it held would block a second
  // report and hide it.
  lock.unlock();
  fw::Thread::sleepMillis(50);  // a second report would have come by now
  lock.lock();
  EXPECT_EQ(seen, std::vector<std::string>{"Detached:42"});
}

TEST(Thread, TimedJoinReportsWhetherTheBodyEnded) {
  std::atomic<bool> release{false};
  fw::Thread thread("Sleeper", [&] {
    while (!release.load()) fw::Thread::sleepMillis(1);
  });
  thread.start();
  EXPECT_TRUE(thread.isAlive());
  // The body loops until release is set, so this join runs into its 20 ms limit. A timed-out join
  // leaves the thread joinable, and the later one succeeds.
  EXPECT_FALSE(thread.join(20));
  release = true;
  EXPECT_TRUE(thread.join(5000));
  EXPECT_FALSE(thread.isAlive());
}

TEST(Thread, TheBodyKnowsItsName) {
  std::string name;
  fw::Thread thread("GameResponseListener", [&] { name = fw::Thread::currentName(); });
  thread.start();
  // Joining also makes the body's write to name visible here.
  thread.join();
  EXPECT_EQ(name, "GameResponseListener");
  EXPECT_EQ(fw::Thread::currentName(), "main");
}

TEST(Thread, ADaemonStillRunningDoesNotBlockItsOwnerGoingAway) {
  struct Shared {
    std::atomic<bool> release{false};
    std::atomic<bool> running{false};
    std::atomic<bool> ended{false};
  };
  // Shared ownership, because the daemon outlives the stack frame that created it and still reads
  // these flags.
  auto shared = std::make_shared<Shared>();
  // The owner lives and dies on its own thread, so a join in its destructor
  // shows as an owner that never returns rather than a test that hangs.
  std::promise<void> ownerGone;
  std::future<void> gone = ownerGone.get_future();
  std::thread owner([shared, &ownerGone] {
    {
      fw::Thread daemon("Daemon", [shared] {
        shared->running = true;
        while (!shared->release.load()) fw::Thread::sleepMillis(1);
        shared->ended = true;
      }, true);
      daemon.start();
      while (!shared->running.load()) fw::Thread::sleepMillis(1);
    }  // detached, not joined
    ownerGone.set_value();
  });
  // This does not end the test on failure: the daemon must still be released and the owner joined,
  // since destroying a joinable std::thread terminates the program.
  EXPECT_EQ(gone.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the owner waited for its daemon";
  EXPECT_FALSE(shared->ended.load()) << "the daemon still runs after its owner is gone";
  shared->release = true;
  owner.join();
  // A detached thread cannot be joined, so its end is polled for, up to 5000 sleeps of at least 1
  // ms.
  for (int i = 0; i < 5000 && !shared->ended.load(); ++i) fw::Thread::sleepMillis(1);
  EXPECT_TRUE(shared->ended.load());
}

}  // namespace
