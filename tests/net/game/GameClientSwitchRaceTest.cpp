#include <condition_variable>
#include <thread>

#include "GameClientTestSupport.h"
#include "net/crypto/SessionCipher.h"
#include "SocketProbe.h"
#include "ThreadProbe.h"
#include "net/socket/IoError.h"

namespace velmar::nettest {
namespace {

// The server stops reading at the first filler frame (opcode 7) until
// released, so the client's sends back up behind a blocked write.
class GameClientSwitchRaceTest : public GameClientFixture {
 protected:
  test::FakeGameServerOptions serverOptions() override {
    test::FakeGameServerOptions options;
    options.autoSwitch = false;
    options.onFrame = [this](test::FakeGameConnection&, const test::ClientFrame& frame) {
      if (frame.opcode() != 7) return;
      std::unique_lock lock(gate);
      gated = true;
      opened.wait(lock, [&] { return released; });
    };
    return options;
  }

  void release() {
    {
      std::lock_guard lock(gate);
      released = true;
    }
    opened.notify_all();
  }

  void TearDown() override {
    release();
    GameClientFixture::TearDown();
  }

  // Sends filler frames until a write blocks; returns the filler thread.
  // Blocked: the server has stopped reading, its window is shut and the
  // filler sleeps in the kernel's send. (The kernel may still make a little
  // room later, so callers wait for what they need, not for a pause.)
  std::thread fillUntilBlocked() {
    std::thread filler([this] {
      fillerId.store(test::ThreadProbe::currentId());
      try {
        while (!stopFilling.load()) {
          client->sendFrame(Bytes(60000, 7));
          ++filled;
        }
      } catch (const IoError&) {
      }
    });
    bool blocked = waitUntil(
        [&] {
          std::lock_guard lock(gate);
          return gated && fillerId.load() != 0 && test::SocketProbe::peerWindowClosed(server().port()) &&
                 test::ThreadProbe::blockedInWrite(fillerId.load());
        },
        30000);
    EXPECT_TRUE(blocked) << "the filler's write never blocked";
    return filler;
  }

  std::mutex gate;
  std::condition_variable opened;
  bool released = false;
  bool gated = false;
  std::atomic<pid_t> fillerId{0};
  std::atomic<int> filled{0};
  std::atomic<bool> stopFilling{false};
};

// Every client frame after the 208 as the server saw it, in order: clear up
// to and including one 210, enciphered with counters 0, 1, 2... after it.
// A close may come before the reader could answer: then no 210 at all.
void expectCleanSwitch(const std::vector<test::ClientFrame>& frames, bool answerRequired = true) {
  int answers = 0;
  uint64_t next = 0;
  for (const test::ClientFrame& f : frames) {
    if (f.enciphered) {
      EXPECT_EQ(answers, 1) << "an enciphered frame before the 210";
      EXPECT_EQ(f.counter, next++);
    } else if (f.wire == Bytes{210}) {
      ++answers;
    } else {
      EXPECT_EQ(answers, 0) << "a clear frame (opcode " << f.opcode() << ") after the 210";
    }
    // Nothing the client sends after the switch is garbage to the server.
    EXPECT_TRUE(f.opcode() == 3 || f.opcode() == 7 || f.opcode() == 12 || f.opcode() == 206 || f.opcode() == 20 ||
                f.opcode() == 208 || f.opcode() == 210 || f.opcode() == 150)
        << "opcode " << f.opcode();
  }
  if (answerRequired) {
    EXPECT_EQ(answers, 1);
  } else {
    EXPECT_LE(answers, 1);
  }
}

TEST_F(GameClientSwitchRaceTest, CrashCloseAfterASwitchDuringABlockedSendDeliversTheQueuedReport) {
  client->connect(server().host(), server().port());
  auto connection = server().waitForConnection();
  ASSERT_NE(connection, nullptr);
  ASSERT_TRUE(connection->waitForOpcode(12).has_value());
  std::thread filler = fillUntilBlocked();

  // The switch and enciphered server frames arrive while the write is blocked.
  connection->sendSwitch();
  connection->send({1, 0x22, 0x00});
  connection->send({2, 2, 0, 'h', 'i'});

  // A crash report queued behind the blocked write, then the close. The
  // server goes on talking meanwhile: data arriving on a socket whose input
  // was shut makes the kernel reset it, dropping what was still queued.
  std::atomic<bool> delivered{false};
  std::atomic<pid_t> crashId{0};
  std::atomic<bool> crashDone{false};
  std::thread crash([&] {
    crashId.store(test::ThreadProbe::currentId());
    delivered.store(client->sendCrashReportAndClose("=== late report ==="));
    crashDone.store(true);
  });
  EXPECT_TRUE(waitUntil(
      [&] { return crashDone.load() || (crashId.load() != 0 && test::ThreadProbe::waitingOnLock(crashId.load())); },
      30000))
      << "the report never queued behind the blocked write";
  std::atomic<bool> quiet{false};
  std::thread chatter([&] {
    while (!quiet.load()) {
      connection->send({1, 0x01, 0x00});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  struct Joiner {
    std::atomic<bool>& stop;
    std::vector<std::thread*> threads;
    ~Joiner() {
      stop.store(true);
      for (std::thread* t : threads) {
        if (t->joinable()) t->join();
      }
    }
  } joiner{quiet, {&chatter, &crash, &filler}};
  stopFilling.store(true);
  release();

  auto report = connection->waitForOpcode(206, 10000);
  ASSERT_TRUE(report.has_value()) << "the queued report never reached the server";
  PacketReader reader(report->payload);
  reader.readU8();
  reader.readU16();
  EXPECT_EQ(reader.readString(), "=== late report ===");
  EXPECT_TRUE(connection->waitForOpcode(20, 10000).has_value());
  crash.join();
  filler.join();
  EXPECT_TRUE(delivered.load());
  EXPECT_TRUE(connection->waitForClientClose(10000));
  quiet.store(true);
  chatter.join();
  expectCleanSwitch(connection->frames(), false);
  EXPECT_FALSE(client->isConnected());
  // Whatever was dispatched before the close was deciphered in step; what
  // arrives after it is drained unread.
  for (const Bytes& f : frameLog->frames()) {
    EXPECT_TRUE(f == (Bytes{3, 0, 1, 0x22, 0x00}) || f == (Bytes{5, 0, 2, 2, 0, 'h', 'i'}) ||
                f == (Bytes{3, 0, 1, 0x01, 0x00}));
  }
}

TEST_F(GameClientSwitchRaceTest, FramesSentAfterTheSwitchDuringABlockedSendAreEnciphered) {
  std::vector<pid_t> before = test::ThreadProbe::all();
  client->connect(server().host(), server().port());
  auto connection = server().waitForConnection();
  ASSERT_NE(connection, nullptr);
  ASSERT_TRUE(connection->waitForOpcode(12).has_value());
  std::thread filler = fillUntilBlocked();
  // The client's reader is among the threads waiting for input. Once it has
  // the 209 it waits for the send lock: the lock it sleeps on while the
  // filler sleeps in the same blocked write, before and after. Should the
  // write have found room for a moment, the reader has switched already.
  std::vector<pid_t> readers;
  ASSERT_TRUE(waitUntil([&] { return !(readers = test::ThreadProbe::newReaders(before)).empty(); }, 30000));
  connection->sendSwitch();
  std::optional<unsigned long> sendLock;
  ASSERT_TRUE(waitUntil(
      [&] {
        std::shared_ptr<SessionCipher> cipher = client->sessionCipher();
        if (cipher && cipher->isIncomingEnabled()) return true;
        int frame = filled.load();
        if (!test::ThreadProbe::blockedInWrite(fillerId.load())) return false;
        for (pid_t id : readers) {
          std::optional<unsigned long> lock = test::ThreadProbe::lockAddress(id);
          if (lock && test::ThreadProbe::blockedInWrite(fillerId.load()) && filled.load() == frame &&
              test::ThreadProbe::lockAddress(id) == lock) {
            sendLock = lock;
            return true;
          }
        }
        return false;
      },
      30000))
      << "the reader never took the 209";
  // Queued behind the reader on the send lock (or after the switch), so
  // sent enciphered.
  std::atomic<pid_t> speakerId{0};
  std::atomic<bool> speakerDone{false};
  std::thread speaker([&] {
    speakerId.store(test::ThreadProbe::currentId());
    for (int i = 0; i < 3; ++i) client->sendLocalSpeech(std::string(1, static_cast<char>('a' + i)));
    speakerDone.store(true);
  });
  EXPECT_TRUE(waitUntil(
      [&] {
        if (speakerDone.load()) return true;
        std::optional<unsigned long> lock = speakerId.load() != 0 ? test::ThreadProbe::lockAddress(speakerId.load())
                                                                  : std::nullopt;
        return lock && (!sendLock || lock == sendLock);
      },
      30000))
      << "the speech never queued behind the blocked write";
  stopFilling.store(true);
  release();
  speaker.join();
  filler.join();
  // A filler frame may still follow the speech when the write found room.
  ASSERT_TRUE(waitUntil([&] {
    auto frames = connection->frames();
    return std::any_of(frames.begin(), frames.end(),
                       [](const test::ClientFrame& f) { return f.opcode() == 150 && f.payload.back() == 'c'; });
  }, 10000));
  auto frames = connection->frames();
  expectCleanSwitch(frames);
  std::string spoken;
  for (const auto& f : frames) {
    if (f.opcode() == 150) {
      EXPECT_TRUE(f.enciphered);
      spoken += static_cast<char>(f.payload.back());
    }
  }
  EXPECT_EQ(spoken, "abc");
  // Still in step both ways afterwards.
  connection->send({1, 0x05, 0x00});
  EXPECT_TRUE(waitUntil([&] { return frameLog->size() == 1; }));
  if (frameLog->size() == 1) {
    EXPECT_EQ(frameLog->frames()[0], (Bytes{3, 0, 1, 0x05, 0x00}));
  }
}

}  // namespace
}  // namespace velmar::nettest
