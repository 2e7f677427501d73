#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestApplication.h"
#include "framework/core/Application.h"

namespace {

TEST(PostRunnable, TasksFromSeveralThreadsRunInPostingOrderInTheNextFrame) {
  velmar::test::TestApplication app;
  std::mutex mutex;
  std::vector<int> posted;
  std::vector<int> ran;
  std::vector<std::thread> threads;
  const std::thread::id renderThread = std::this_thread::get_id();
  int offThread = 0;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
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
  EXPECT_TRUE(ran.empty());
  app.frame();
  EXPECT_EQ(ran, posted);
  EXPECT_EQ(offThread, 0) << "tasks run on the thread that drives the frames";
}

TEST(PostRunnable, TaskPostedDuringTheDrainRunsOneFrameLater) {
  velmar::test::TestApplication app;
  std::vector<std::string> ran;
  app->postRunnable([&] {
    ran.push_back("first");
    fw::Application::current().postRunnable([&] { ran.push_back("second"); });
  });
  app.frame();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  app.frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
