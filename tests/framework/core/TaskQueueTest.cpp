/*
 * Posted tasks wait in a queue until a frame drains it on the thread that drives the frames. A
 * drain runs tasks in posting order until its time budget is spent, and the rest wait for the next
 * one. Time comes from a clock the tests move by hand, often from inside the tasks, so the number
 * of tasks per drain is exact. The last test covers the other way out of the queue, where the
 * application stops and the waiting tasks are dropped unrun.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TestApplication.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/HeadlessApplication.h"
#include "framework/core/TaskQueue.h"

namespace {

TEST(PostRunnable, TasksFromSeveralThreadsRunInPostingOrderInTheNextFrame) {
  velmar::test::TestApplication app;
  std::mutex mutex;
  std::vector<int> posted;
  // The tasks write ran and offThread without a lock. They run inside app.frame() on this thread,
  // after the posting threads have been joined.
  std::vector<int> ran;
  std::vector<std::thread> threads;
  const std::thread::id renderThread = std::this_thread::get_id();
  int offThread = 0;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Numbers from different threads cannot collide: thread 2 posts 2000 to 2049.
        int id = t * 1000 + i;
        std::lock_guard lock(mutex);  // posting order is the order under this lock
        posted.push_back(id);
        fw::Application::current().postRunnable([&ran, &offThread, renderThread, id] {
          if (std::this_thread::get_id() != renderThread || !fw::Application::current().isRenderThread()) ++offThread;
          ran.push_back(id);
        });
      }
    });
  }
  for (auto& th : threads) th.join();
  // Posting alone must run nothing, not even on the posting thread.
  EXPECT_TRUE(ran.empty());
  // The test's clock stands still, so the frame's budget never runs out.
  fw::ManualClock clock;
  fw::ScopedClockOverride still(clock);
  app.frame();
  EXPECT_EQ(ran, posted);
  EXPECT_EQ(offThread, 0) << "tasks run on the thread that drives the frames";
}

TEST(PostRunnable, TaskPostedDuringTheDrainRunsOneFrameLater) {
  velmar::test::TestApplication app;
  std::vector<std::string> ran;
  app->postRunnable([&] {
    ran.push_back("first");
    // If a drain also took what its own tasks post, a task that posts itself again would keep the
    // frame from ending.
    fw::Application::current().postRunnable([&] { ran.push_back("second"); });
  });
  app.frame();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  app.frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

// Tasks that each take `millis` of a manual clock and record their number.
class TimedTasks : public ::testing::Test {
 protected:
  // A task moves the clock first and then records its number, so the drain sees the time as spent
  // once the task returns.
  void post(int number, int64_t millis = 1) {
    queue.post([this, number, millis] {
      clock.advanceMillis(millis);
      ran.push_back(number);
    });
  }
  std::vector<int> upTo(int last) const {
    std::vector<int> numbers;
    for (int i = 1; i <= last; ++i) numbers.push_back(i);
    return numbers;
  }

  // Four milliseconds in nanoseconds, enough for four tasks of the default length.
  static constexpr int64_t kBudget = 4'000'000;
  fw::ManualClock clock;
  fw::TaskQueue queue;
  std::vector<int> ran;
};

// Ten tasks of 1 ms against a budget of 4 ms leave in drains of 4, 4 and 2. The budget counts as
// spent when it is reached exactly, so a fifth task does not start.
TEST_F(TimedTasks, ADrainStopsWhenTheBudgetIsSpentAndTheRestFollowInOrder) {
  for (int i = 1; i <= 10; ++i) post(i);
  EXPECT_EQ(queue.drainFor(clock, kBudget), 4u);
  EXPECT_EQ(ran, upTo(4));
  EXPECT_EQ(queue.pending(), 6u);
  EXPECT_EQ(queue.drainFor(clock, kBudget), 4u);
  EXPECT_EQ(queue.drainFor(clock, kBudget), 2u);
  EXPECT_EQ(ran, upTo(10));
  EXPECT_EQ(queue.drainFor(clock, kBudget), 0u);
}

// The budget is checked between tasks and cannot interrupt one. Each 50 ms task overruns the 4 ms
// on its own, so each drain runs exactly one.
TEST_F(TimedTasks, ATaskLongerThanTheBudgetStillRunsAloneSoTheQueueMovesOn) {
  post(1, 50);
  post(2, 50);
  EXPECT_EQ(queue.drainFor(clock, kBudget), 1u);
  EXPECT_EQ(queue.drainFor(clock, kBudget), 1u);
  EXPECT_EQ(ran, upTo(2));
}

// Task 2 does not move the clock, so tasks 1, 3 and 4 use up the 3 ms and four tasks run in the
// first drain. Task 6 was posted while 3, 4 and 5 were already waiting, so it comes after 5.
TEST_F(TimedTasks, ATaskPostedByATaskRunsAfterTheOnesAlreadyWaiting) {
  post(1);
  queue.post([this] {
    ran.push_back(2);
    queue.post([this] { ran.push_back(6); });
  });
  for (int i = 3; i <= 5; ++i) post(i);
  // The budget runs out after task 4: 5 waits, and 6 queued behind it.
  EXPECT_EQ(queue.drainFor(clock, 3'000'000), 4u);
  EXPECT_EQ(ran, upTo(4));
  EXPECT_EQ(queue.drainFor(clock, kBudget), 2u);
  EXPECT_EQ(ran, upTo(6));
}

TEST_F(TimedTasks, AThrowingTaskLeavesTheOnesBehindItQueuedAheadOfNewerOnes) {
  post(1);
  queue.post([] { throw std::runtime_error("task failed"); });
  post(2);
  EXPECT_THROW(queue.drainFor(clock, kBudget), std::runtime_error);
  // Posted after the failure, so it must queue behind task 2, which the exception left waiting.
  // The throwing task itself is gone and does not throw again.
  post(3);
  queue.drainFor(clock, kBudget);
  EXPECT_EQ(ran, upTo(3));
}

// A listener that counts its frames.
class CountingListener : public fw::NullApplicationListener {
 public:
  void render() override { ++frames; }
  int frames = 0;
};

TEST(FrameLoop, AFloodOfPostedTasksSpreadsOverFramesAndEveryFrameDraws) {
  // Declared before the application, so it is still alive when the application is destroyed.
  CountingListener listener;
  velmar::test::TestApplication app(listener);
  fw::ManualClock clock;
  fw::ScopedClockOverride driven(clock);
  constexpr int kTasks = 1000;
  std::vector<int> ran;
  // Each task takes a quarter of a millisecond of the frame.
  for (int i = 0; i < kTasks; ++i) {
    app->postRunnable([&ran, &clock, i] {
      clock.advanceNanos(250'000);
      ran.push_back(i);
    });
  }
  // Only the tasks move this clock, so a frame fits as many quarter milliseconds as its budget
  // holds.
  const int64_t perFrame = fw::Application::kTaskBudgetNanos / 250'000;
  app.frame();
  EXPECT_EQ(listener.frames, 1);
  EXPECT_EQ(static_cast<int64_t>(ran.size()), perFrame);
  EXPECT_EQ(app->tasks().pending(), static_cast<size_t>(kTasks - perFrame));

  while (app->tasks().pending() > 0 && listener.frames < kTasks) app.frame();
  // The division rounds up, because a last, partly filled frame is still a frame. With 16 tasks
  // per frame, 1015 / 16 gives 63 frames.
  EXPECT_EQ(listener.frames, (kTasks + perFrame - 1) / perFrame);
  ASSERT_EQ(ran.size(), static_cast<size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], i) << "order kept across frames";
}

}  // namespace

namespace {

// Says, when the task holding it goes, whether the listener was still there.
struct HeldByATask {
  HeldByATask(const bool* alive, std::vector<bool>* seenAtEnd) : listenerAlive(alive), seen(seenAtEnd) {}
  // Without copies, each object adds exactly one entry to seen when it goes.
  HeldByATask(const HeldByATask&) = delete;
  HeldByATask& operator=(const HeldByATask&) = delete;
  ~HeldByATask() { seen->push_back(*listenerAlive); }
  const bool* listenerAlive;
  std::vector<bool>* seen;
};

class OwningListener : public fw::NullApplicationListener {
 public:
  // HeldByATask objects point at this flag and read it in their destructor, so they have to go
  // before the listener does.
  bool alive = true;
  ~OwningListener() override { alive = false; }
};

TEST(StoppedApplication, TasksThatNeverRanGoBeforeTheListenerWhatTheyHoldPostingAgainIncluded) {
  std::vector<bool> seen;
  auto listener = std::make_unique<OwningListener>();
  {
    fw::HeadlessApplication app(*listener);
    app.start();
    auto held = std::make_shared<HeldByATask>(&listener->alive, &seen);
    // The second holder is posted again by the task that holds it, as it goes.
    struct PostsWhenDropped {
      fw::Application* app;
      std::shared_ptr<HeldByATask> next;
      ~PostsWhenDropped() {
        if (next) app->postRunnable([next = std::move(next)] {});
      }
    };
    auto second = std::make_shared<HeldByATask>(&listener->alive, &seen);
    app.postRunnable([held] {});
    app.postRunnable([dropper = std::make_shared<PostsWhenDropped>(PostsWhenDropped{&app, second})] {});
    // With both local pointers dropped, only queued tasks keep the two objects alive, and seen can
    // grow only when those tasks are destroyed.
    second.reset();
    held.reset();
    // Dropping a task here can post another one from a destructor, so stopping has to go on until
    // the queue stays empty, and all of it while the listener still exists.
    app.stop();
    ASSERT_EQ(seen.size(), 2u) << "both held objects go when the application stops";
    EXPECT_EQ(app.tasks().pending(), 0u);
  }
  listener.reset();
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

}  // namespace
