/*
 * Checks that the asynchronous wrapper runs store calls one after another on its own thread and
 * reports through completions. A memory store serves the plain cases; a store that can hold a call
 * stands for a system prompt left open. Completions run on another thread, so they write to locked
 * or atomic data, which the tests read after waiting or to show that nothing was answered.
 * Shutdown is checked both when the work can finish and when a call is stuck.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BlockingCredentialStore.h"
#include "core/AsyncCredentialStore.h"

namespace velmar::test {
namespace {

using Result = CredentialStore::Result;
// An upper limit, not a delay: waiting ends as soon as the work is done.
constexpr std::chrono::seconds kWait{5};

// What the completions heard, and on which thread.
class Answers {
 public:
  // Both lists grow under one lock, so the same index in each belongs to the same answer.
  void add(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(what);
    threads_.push_back(std::this_thread::get_id());
  }
  // Returns a copy made under the lock, so the caller can read it while answers still arrive.
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  std::vector<std::thread::id> threads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> seen_;
  std::vector<std::thread::id> threads_;
};

TEST(AsyncCredentialStore, AnswersInTheOrderAskedOnAThreadOfItsOwn) {
  auto store = std::make_shared<MemoryCredentialStore>();
  AsyncCredentialStore async(store);
  Answers answers;
  const CredentialKey arya{"arya", 3};
  // The four answers depend on the order: the first get finds "one" only after the put, and the
  // second finds nothing only after the erase.
  async.put(arya, "one", [&](Result r) { answers.add(r == Result::Ok ? "put" : "put refused"); });
  async.get(arya, [&](Result, const std::string& secret) { answers.add("got " + secret); });
  async.erase(arya, [&](Result r) { answers.add(r == Result::Ok ? "erased" : "erase refused"); });
  async.get(arya, [&](Result r, const std::string&) { answers.add(r == Result::NotFound ? "gone" : "still there"); });
  ASSERT_TRUE(async.waitIdle(kWait));
  EXPECT_EQ(answers.seen(), (std::vector<std::string>{"put", "got one", "erased", "gone"}));
  for (std::thread::id id : answers.threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AsyncCredentialStore, AskingDoesNotWaitForAStoreThatHoldsACall) {
  auto store = std::make_shared<BlockingCredentialStore>();
  store->hold();
  AsyncCredentialStore async(store);
  std::atomic<int> answered{0};
  async.put({"arya", 3}, "one", [&](Result) { ++answered; });
  // Makes sure the worker is inside the store before more is asked; otherwise the next calls might
  // not meet a busy store.
  ASSERT_TRUE(store->waitForHeldCall());
  async.put({"bran", 3}, "two", [&](Result) { ++answered; });
  async.erase({"cat", 3}, [&](Result) { ++answered; });
  EXPECT_EQ(answered.load(), 0);
  // A zero timeout asks for the state without waiting, and three calls are still open.
  EXPECT_FALSE(async.waitIdle(std::chrono::milliseconds(0)));
  store->release();
  ASSERT_TRUE(async.waitIdle(kWait));
  EXPECT_EQ(answered.load(), 3);
  // The entries for arya and bran remain; erasing cat removed nothing but was answered all the
  // same.
  EXPECT_EQ(store->size(), 2u);
}

TEST(AsyncCredentialStore, ShutdownLetsWhatWasAskedFinishAndTakesNothingAfter) {
  auto store = std::make_shared<MemoryCredentialStore>();
  std::atomic<int> answered{0};
  {
    AsyncCredentialStore async(store);
    for (int i = 0; i < 5; ++i) {
      async.put({std::string("c").append(std::to_string(i)), 1}, "x", [&](Result) { ++answered; });
    }
    async.shutdown();
    // Asked after shutdown, so it is neither stored nor answered: both counts below stay at 5.
    async.put({"late", 1}, "x", [&](Result) { ++answered; });
  }
  EXPECT_EQ(store->size(), 5u);
  EXPECT_EQ(answered.load(), 5);
  EXPECT_FALSE(store->contains({"late", 1}));
}

TEST(AsyncCredentialStore, ShutdownAbandonsACallTheSystemStillHolds) {
  auto store = std::make_shared<BlockingCredentialStore>();
  store->hold();
  // The completions share ownership of the counter because the worker may still hold them after
  // the wrapper is gone.
  auto answered = std::make_shared<std::atomic<int>>(0);
  auto async = std::make_unique<AsyncCredentialStore>(store);
  async->put({"arya", 3}, "one", [answered](Result) { ++*answered; });
  async->put({"bran", 3}, "two", [answered](Result) { ++*answered; });
  ASSERT_TRUE(store->waitForHeldCall());
  // Returns although the prompt is still up; the object may go at once.
  async->shutdown(std::chrono::milliseconds(20));
  async.reset();
  // The wrapper no longer exists, yet its call is still waiting inside the store.
  EXPECT_EQ(store->heldCalls(), 1);

  // The prompt answered late: its call ends, nothing more is asked or answered.
  store->release();
  // With the wrapper gone there is nothing to wait on, so the store is polled for up to 500 times
  // 10 ms, or 5 seconds.
  for (int i = 0; i < 500 && !store->contains({"arya", 3}); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(store->contains({"arya", 3}));
  // Something that must not happen cannot be waited for, so a late answer or a second put gets 50
  // ms to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(answered->load(), 0);
  EXPECT_FALSE(store->contains({"bran", 3}));
}

}  // namespace
}  // namespace velmar::test
