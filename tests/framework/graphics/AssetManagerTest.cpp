#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "framework/graphics/AssetManager.h"
#include "framework/graphics/Pixmap.h"

namespace fw {
namespace {

// Without a GL context textures keep only their size, which is all these
// tests need.
class AssetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Pixmap p(8, 4);
    p.writePng((dir.path() / "ok.png").string());
    std::ofstream((dir.path() / "broken.png").string()) << "not a png";
  }
  velmar::test::TempDir dir{"velmar-assets"};
  std::atomic<int> resolverCalls{0};
  std::thread::id resolverThread;
  AssetManager manager{[this](const std::string& key) {
    ++resolverCalls;
    resolverThread = std::this_thread::get_id();
    return FileHandle(key, FileType::Local, dir.path());
  }};
};

TEST_F(AssetManagerTest, LoadsQueuedTexturesThroughTheResolver) {
  manager.load("ok.png");
  manager.load("ok.png");  // queued once
  EXPECT_FALSE(manager.isLoaded("ok.png"));
  EXPECT_EQ(manager.getQueuedAssets(), 1);
  manager.finishLoading();
  ASSERT_TRUE(manager.isLoaded("ok.png"));
  EXPECT_EQ(manager.get("ok.png")->getWidth(), 8);
  EXPECT_EQ(resolverCalls.load(), 1);
  EXPECT_NE(resolverThread, std::this_thread::get_id()) << "files are read on the loader thread";
  manager.load("ok.png");  // already loaded: nothing queued
  EXPECT_EQ(manager.getQueuedAssets(), 0);
}

TEST_F(AssetManagerTest, MissingOrUndecodableFilesAreLoadingErrorsNamingTheFile) {
  for (const char* key : {"missing.png", "broken.png"}) {
    manager.load(key);
    manager.load("ok.png");
    try {
      manager.finishLoading();
      ADD_FAILURE() << key;
    } catch (const AssetLoadingError& e) {
      EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
    }
    EXPECT_FALSE(manager.isLoaded(key));
    EXPECT_TRUE(manager.isLoaded("ok.png")) << "the good file still loads";
    EXPECT_EQ(manager.getQueuedAssets(), 0);
  }
  EXPECT_THROW(manager.get("never-queued.png"), AssetLoadingError);
}

// A long queue is decoded by several threads: each key still gets its own
// file's texture, the resolver is still called in queue order from one
// thread, and the error names the first failing file in queue order.
TEST_F(AssetManagerTest, ALongQueueLoadsEveryFileAsItsOwnAndReportsTheFirstFailureInOrder) {
  std::vector<std::string> queued;
  for (int i = 0; i < 60; ++i) {
    std::string key = "image_" + std::to_string(i) + ".png";
    if (i == 23) key = "missing.png";
    if (i == 41) key = "broken.png";
    if (i != 23 && i != 41) Pixmap(i + 1, 2).writePng((dir.path() / key).string());
    queued.push_back(key);
  }
  std::vector<std::string> resolved;
  AssetManager ordered([&](const std::string& key) {
    resolved.push_back(key);
    return FileHandle(key, FileType::Local, dir.path());
  });
  for (const auto& key : queued) ordered.load(key);
  try {
    ordered.finishLoading();
    ADD_FAILURE() << "two files cannot load";
  } catch (const AssetLoadingError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos) << e.what();
  }
  EXPECT_EQ(resolved, queued);
  EXPECT_EQ(ordered.getLoadedAssets(), 58);
  for (int i = 0; i < 60; ++i) {
    if (i == 23 || i == 41) continue;
    EXPECT_EQ(ordered.get(queued[static_cast<size_t>(i)])->getWidth(), i + 1) << queued[static_cast<size_t>(i)];
  }
}

TEST_F(AssetManagerTest, AfterDisposeQueueingAndFinishingFailWithDisposed) {
  manager.load("ok.png");
  manager.finishLoading();
  auto texture = manager.get("ok.png");
  manager.dispose();
  EXPECT_TRUE(texture->isDisposed());
  EXPECT_FALSE(manager.isLoaded("ok.png"));
  for (auto action : {std::function<void()>([&] { manager.load("ok.png"); }),
                      std::function<void()>([&] { manager.finishLoading(); })}) {
    try {
      action();
      ADD_FAILURE() << "no failure after dispose";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("disposed"), std::string::npos) << e.what();
    }
  }
}

TEST_F(AssetManagerTest, ClearEmptiesButKeepsTheManagerUsable) {
  manager.load("ok.png");
  manager.finishLoading();
  manager.load("missing.png");
  manager.clear();
  EXPECT_EQ(manager.getLoadedAssets(), 0);
  EXPECT_EQ(manager.getQueuedAssets(), 0);
  manager.load("ok.png");
  manager.finishLoading();
  EXPECT_TRUE(manager.isLoaded("ok.png"));
}

// A resolver held shut until the test opens it, so a read started early is
// known to be still running when the test acts.
class HeldResolver {
 public:
  explicit HeldResolver(std::filesystem::path root) : root_(std::move(root)), opened_(gate_.get_future().share()) {}
  FileHandle operator()(const std::string& key) {
    opened_.wait();
    std::lock_guard<std::mutex> lock(mutex_);
    resolved_.push_back(key);
    return FileHandle(key, FileType::Local, root_);
  }
  void open() { gate_.set_value(); }
  std::vector<std::string> resolved() {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolved_;
  }

 private:
  std::filesystem::path root_;
  std::promise<void> gate_;
  std::shared_future<void> opened_;
  std::mutex mutex_;
  std::vector<std::string> resolved_;
};

TEST_F(AssetManagerTest, AReadStartedEarlyIsCollectedOnceAndWhatIsQueuedLaterIsReadOnFinishing) {
  Pixmap(3, 3).writePng((dir.path() / "late.png").string());
  HeldResolver resolver(dir.path());
  AssetManager early([&](const std::string& key) { return resolver(key); });
  early.load("ok.png");
  early.startLoading();  // returns while its read waits at the gate
  early.startLoading();  // a read is running: nothing more starts
  early.load("broken.png");
  early.load("late.png");
  EXPECT_FALSE(early.isLoaded("ok.png")) << "textures are made on finishing only";
  resolver.open();
  try {
    early.finishLoading();
    ADD_FAILURE() << "broken.png cannot load";
  } catch (const AssetLoadingError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
  }
  EXPECT_EQ(early.get("ok.png")->getWidth(), 8);
  EXPECT_EQ(early.get("late.png")->getWidth(), 3);
  EXPECT_EQ(early.getQueuedAssets(), 0);
  std::vector<std::string> resolved = resolver.resolved();
  std::sort(resolved.begin(), resolved.end());
  EXPECT_EQ(resolved, (std::vector<std::string>{"broken.png", "late.png", "ok.png"})) << "each file read once";
}

TEST_F(AssetManagerTest, AClearDuringAnEarlyReadDropsWhatItReadAndTheManagerLoadsAgain) {
  HeldResolver resolver(dir.path());
  AssetManager early([&](const std::string& key) { return resolver(key); });
  early.load("ok.png");
  early.startLoading();
  early.clear();
  resolver.open();
  early.finishLoading();
  EXPECT_EQ(early.getLoadedAssets(), 0);
  early.load("ok.png");
  early.finishLoading();
  EXPECT_TRUE(early.isLoaded("ok.png"));
  {
    // A manager going away with a read under way waits for it.
    AssetManager leaving([this](const std::string& key) { return FileHandle(key, FileType::Local, dir.path()); });
    leaving.load("ok.png");
    leaving.startLoading();
  }
  early.dispose();
  EXPECT_THROW(early.startLoading(), std::runtime_error);
}

}  // namespace
}  // namespace fw
