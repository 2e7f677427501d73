#include "LoginTestSupport.h"

#include <atomic>
#include <functional>
#include <random>
#include <thread>

#include "HeldLoginListener.h"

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

// A pack of many small chunks sent slowly: the reader reports progress for
// each, for several seconds, until the connection closes.
test::FakeLoginScript floodingScript(test::FakeLoginScript s) {
  test::FakePack pack;
  pack.folder = 7;
  pack.files = {{"a.bin", std::vector<uint8_t>(96 * 1024, 'p')}};
  s.graphics[7] = pack;
  s.chunkSize = 64;
  s.chunkDelayMs = 1;
  s.sendMotd = false;
  return s;
}

// A replaced progress listener may go as soon as its setter returns: the
// setter waits for a report in flight, and every later report of the
// download goes to the new listener.
TEST_F(LoginFixture, ASwitchWaitsForAReportInFlightAndTheReplacedListenerHearsNoMore) {
  startServer(floodingScript(script()));
  login();
  ASSERT_TRUE(test::eventually([&] { return listener.progress().size() > 5; })) << "the download reports";
  auto replaced = std::make_unique<test::HeldLoginListener>();
  client->setProgressListener(replaced.get());
  ASSERT_TRUE(replaced->waitEntered());

  test::RecordingLoginListener next;
  std::atomic<bool> switched{false};
  std::thread switcher([&] {
    client->setProgressListener(&next);
    switched.store(true);
  });
  EXPECT_FALSE(test::eventually([&] { return switched.load(); }, 200)) << "the switch waits for the report in flight";
  replaced->release();
  switcher.join();
  const size_t heard = replaced->reports();
  EXPECT_GE(heard, 1u);
  ASSERT_TRUE(test::eventually([&] { return next.progress().size() > 20; })) << "the download goes on reporting";
  EXPECT_EQ(replaced->reports(), heard) << "no report after the switch";
  replaced.reset();
  ASSERT_TRUE(test::eventually([&] { return next.progress().size() > 40; }));
  client->closeSilently();
  EXPECT_TRUE(next.errors().empty());
}

// Calls back into the connection from inside reports: one listener hands
// over to another from a report of the reader, the other closes the
// connection from a report made on the sending thread while the reader
// comes to report its next chunk. Nothing waits for ever.
TEST_F(LoginFixture, AListenerMaySwitchListenersAndCloseFromInsideAReport) {
  class CallingBack : public test::RecordingLoginListener {
   public:
    std::function<void()> onReport;
    void onProgress(float share) override {
      test::RecordingLoginListener::onProgress(share);
      if (onReport) onReport();
    }
    void onStatus(const std::string& text) override {
      test::RecordingLoginListener::onStatus(text);
      if (onReport) onReport();
    }
  };
  startServer(floodingScript(script()));
  std::atomic<bool> closed{false};
  std::atomic<std::thread::id> sender{};
  CallingBack closing;
  closing.onReport = [&] {
    if (std::this_thread::get_id() == sender.load()) {
      // Long enough for the reader to take its next chunk and come to report it.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      client->closeSilently();
      closed.store(true);
    }
  };
  CallingBack handingOver;
  handingOver.onReport = [&] {
    if (handingOver.progress().size() == 5) client->setProgressListener(&closing);
  };
  login();
  client->setProgressListener(&handingOver);
  ASSERT_TRUE(test::eventually([&] { return closing.progress().size() > 5; })) << "handed over from inside a report";
  EXPECT_EQ(handingOver.progress().size(), 5u);

  std::thread sending([&] {
    sender.store(std::this_thread::get_id());
    try {
      for (int i = 0; i < 200 && !closed.load(); ++i) client->sendWorldChoice(1, 1);
    } catch (const IoError&) {
      // The report closed the connection before the message went.
    }
  });
  sending.join();
  EXPECT_TRUE(closed.load());
  EXPECT_FALSE(client->isConnected());
}

}  // namespace
}  // namespace velmar::logintest
