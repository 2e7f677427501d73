#include "LoginTestSupport.h"

#include <random>

namespace velmar::logintest {
namespace {

using Bytes = std::vector<uint8_t>;

// Sends from many threads at once: every frame the server reads must be one
// whole message (opcode 19 and two equal bytes naming its sender).
TEST_F(LoginFixture, FramesFromManyThreadsNeverInterleave) {
  auto s = script();
  s.onFrame = [](test::FakeLoginSession&, const Bytes&) { return true; };
  startServer(std::move(s));
  makeClient();
  client->connect("127.0.0.1", server->port(), 5000);
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) client->sendWorldChoice(t, t);
    });
  }
  for (auto& t : threads) t.join();
  auto session = server->session(0);
  ASSERT_TRUE(test::eventually([&] { return session->frames().size() >= kThreads * kEach; }));
  std::map<int, int> perThread;
  for (const auto& f : session->frames()) {
    ASSERT_EQ(f.size(), 3u);
    ASSERT_EQ(f[0], 19);
    ASSERT_EQ(f[1], f[2]);
    ++perThread[f[1]];
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(perThread[t], kEach);
  client->closeSilently();
}

// Closing while the reader writes chunks: never a crash, never a temporary
// folder left behind, never a pack marked complete.
TEST_F(LoginFixture, ClosingDuringChunksIsSerialisedWithTheReader) {
  auto s = script();
  test::FakePack big;
  big.folder = 7;
  std::vector<uint8_t> content(200 * 1024, 'z');
  big.files = {{"a.bin", content}, {"b/c.bin", content}};
  s.graphics[7] = big;
  s.chunkSize = 512;
  s.sendMotd = false;
  startServer(std::move(s));
  makeClient();
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    login();
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    if (round % 2 == 0) {
      std::thread other([&] { client->disconnect(); });
      other.join();
    } else {
      client->closeSilently();
    }
    EXPECT_FALSE(fs::exists(data() / "pack7.tmp")) << round;
    if (fs::exists(data() / "pack7" / ".complete")) {
      EXPECT_EQ(PackStore::sizeOfAllFiles(data() / "pack7"), 2 * 200 * 1024) << "complete means whole";
      fs::remove_all(data() / "pack7");
      client->store().versions().remove("pack7");
    }
  }
}

}  // namespace
}  // namespace velmar::logintest
