#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A file whose bytes arrive only when the test writes them (a named pipe):
// a read started early is known to be still running while the test acts.
class HeldFile {
 public:
  explicit HeldFile(std::filesystem::path path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make a named pipe");
  }
  // Blocks until the reader has the pipe open, then hands it the bytes.
  void arrive(const std::filesystem::path& from) {
    std::ifstream source(from, std::ios::binary);
    std::ofstream(path_, std::ios::binary) << source.rdbuf();
  }

 private:
  std::filesystem::path path_;
};

TEST_F(AssetManagerTest, AReadStartedEarlyIsCollectedOnceAndWhatIsQueuedLaterIsReadOnFinishing) {
  Pixmap(3, 3).writePng((dir.path() / "late.png").string());
  HeldFile slow(dir.path() / "slow.png");
  manager.load("slow.png");
  manager.startLoading();  // returns while the read waits for the file's bytes
  EXPECT_EQ(resolverCalls.load(), 1);
  EXPECT_EQ(resolverThread, std::this_thread::get_id()) << "an early read finds its files before it returns";
  manager.startLoading();  // a read is running: nothing more starts
  manager.load("broken.png");
  manager.load("late.png");
  EXPECT_FALSE(manager.isLoaded("slow.png")) << "textures are made on finishing only";
  slow.arrive(dir.path() / "ok.png");
  try {
    manager.finishLoading();
    ADD_FAILURE() << "broken.png cannot load";
  } catch (const AssetLoadingError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
  }
  EXPECT_EQ(manager.get("slow.png")->getWidth(), 8);
  EXPECT_EQ(manager.get("late.png")->getWidth(), 3);
  EXPECT_EQ(manager.getQueuedAssets(), 0);
  EXPECT_EQ(resolverCalls.load(), 3) << "each file found once";
}

TEST_F(AssetManagerTest, TheFirstFailureInQueueOrderIsReportedAcrossAnEarlyAndALateRead) {
  manager.load("missing.png");
  manager.startLoading();
  manager.load("broken.png");
  try {
    manager.finishLoading();
    ADD_FAILURE() << "neither file can load";
  } catch (const AssetLoadingError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos) << e.what();
  }
}

// A key queued again after a clear is read again: the early read found no
// file, the file is there by the time the key comes back.
TEST_F(AssetManagerTest, AKeyQueuedAgainAfterAClearIsNotTakenFromTheEarlyRead) {
  manager.load("later.png");
  manager.startLoading();
  manager.clear();
  Pixmap(5, 1).writePng((dir.path() / "later.png").string());
  manager.load("later.png");
  EXPECT_NO_THROW(manager.finishLoading());
  EXPECT_EQ(manager.get("later.png")->getWidth(), 5);
}

TEST_F(AssetManagerTest, AClearDuringAnEarlyReadDropsWhatItReadAndTheManagerLoadsAgain) {
  HeldFile slow(dir.path() / "slow.png");
  manager.load("slow.png");
  manager.startLoading();
  manager.clear();
  slow.arrive(dir.path() / "ok.png");
  manager.finishLoading();
  EXPECT_EQ(manager.getLoadedAssets(), 0);
  manager.load("ok.png");
  manager.finishLoading();
  EXPECT_TRUE(manager.isLoaded("ok.png"));
  {
    // A manager going away with a read under way waits for it.
    AssetManager leaving([this](const std::string& key) { return FileHandle(key, FileType::Local, dir.path()); });
    leaving.load("ok.png");
    leaving.startLoading();
  }
  manager.dispose();
  EXPECT_THROW(manager.startLoading(), std::runtime_error);
}

}  // namespace
}  // namespace fw
