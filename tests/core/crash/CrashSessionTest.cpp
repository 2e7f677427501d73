/*
 * Exercises CrashSession inside the test process, with exits counted instead of carried out and
 * reports written to a temporary folder. A failure passed to handleCrash becomes a file named
 * crash_ while undelivered, or sent_ once the server has it; a later failure is only printed and
 * ends the process. Stored crash_ files go up later through startDeferredUpload, which deletes
 * them after sending. Tests that need a server use a fake one on a real socket, so they wait for
 * frames and states instead of assuming an order between threads.
 */
#include <barrier>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "CrashTestSupport.h"
#include "FakeGameServer.h"
#include "TempDir.h"
#include "TestApplication.h"
#include "TestGameSettings.h"
#include "SocketProbe.h"
#include "ThreadProbe.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/core/Log.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/wire/PacketReader.h"

namespace velmar::crashtest {
namespace {

ClientConfig testConfig() {
  ClientConfig config = ClientConfig::defaults();
  // A key of its own lets the secrecy test search every output for it.
  config.scrambleKey = "QWERTYUIOPASDF";
  return config;
}

// A game connection to the fake server, cipher on both ways.
struct Connected {
  // The client is built from references to the settings and host and from the desync folder's
  // path, so these are declared before it and outlive it.
  test::FakeGameServer server;
  test::TestGameSettings settings;
  GameClientHost host;
  test::TempDir desync{"velmar-desync"};
  std::unique_ptr<GameClient> client;
  std::shared_ptr<test::FakeGameConnection> connection;

  Connected() {
    NetConfig config;
    config.secrets = test::FakeGameServerOptions::testSecrets();
    config.desyncFolder = desync.path();
    client = std::make_unique<GameClient>(settings, host, nullptr, config);
    client->connect(server.host(), server.port());
    // Can be null, and a constructor can't use ASSERT, so each test checks `connection` before it
    // goes on.
    connection = server.waitForConnection();
    // Returns once the client's own sending direction is enciphered, which is the later state the
    // tests want to start from.
    if (connection) waitUntil([&] { return connection->clientEnciphers(); });
  }
  // Ends the client while `connection` is still held; plain member order would drop `connection`
  // first.
  ~Connected() { client.reset(); }

  // The texts of the crash reports (206) received so far.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    for (const test::ClientFrame& frame : connection->frames()) {
      if (frame.opcode() != 206) continue;
      // Fields are read in wire order: one byte, a 16-bit value that must be 38, then the text.
      // The first two reads also move the reader on to the string.
      PacketReader reader(frame.payload);
      reader.readU8();
      EXPECT_EQ(reader.readU16(), 38);
      out.push_back(reader.readString());
    }
    return out;
  }
};

class CrashSessionTest : public ::testing::Test {
 protected:
  // Built before `game` and destroyed after it, so the application exists for the game's whole
  // life.
  test::TestApplication app;
  test::TempDir dir{"velmar-crash"};
  // Sessions are locals of the tests and call back into this object, so it has to outlive them. As
  // a fixture member it does.
  TestEnvironment env;
  ClientGame game{ClientGame::StartupSteps{}, testConfig()};
  fw::ScopedLogCapture quiet;  // reports are logged whole

  void SetUp() override { env.folder = dir.path() / "crashes"; }
};

TEST_F(CrashSessionTest, WithoutAConnectionTheReportIsKeptAsCrashFile) {
  // `env.connection` is still null here, which is what makes the session keep the report on disk.
  CrashSession session(env.make());
  fw::ScopedLogCapture log;
  session.handleCrash(&game, std::string("main"), std::make_exception_ptr(std::runtime_error("render broke")));
  std::vector<std::string> files = namesIn(env.folder);
  ASSERT_EQ(files.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(files[0].rfind("crash_", 0), 0u);
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".log");
  std::string saved = readFile(env.folder / files[0]);
  EXPECT_EQ(saved.rfind("=== VELMAR CRASH REPORT ===\n", 0), 0u);
  EXPECT_NE(saved.find("\nstd::runtime_error: render broke\n"), std::string::npos);
  EXPECT_TRUE(log.contains("CrashReporter", "=== VELMAR CRASH REPORT ==="));
  // The crash screen waits for the next frame; nothing ended the process.
  EXPECT_EQ(app->tasks().pending(), 1u);
  EXPECT_EQ(env.exits.load(), 0);
}

TEST_F(CrashSessionTest, AConnectedServerGetsTheReportAndTheFileIsSent) {
  Connected net;
  ASSERT_NE(net.connection, nullptr);
  // The session asks for the connection through a callback that reads this field, so it must be
  // set before handleCrash.
  env.connection = net.client.get();
  CrashSession session(env.make());
  session.handleCrash(&game, std::string("GameResponseListener"),
                      std::make_exception_ptr(std::runtime_error("decoder broke")));
  // The logout follows the report on the same connection. Once opcode 20 has arrived, the list
  // read next is complete and needs no wait of its own.
  ASSERT_TRUE(net.connection->waitForOpcode(20).has_value()) << "no logout after the report";
  std::vector<std::string> reports = net.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Thread: GameResponseListener\n"), std::string::npos);
  std::vector<std::string> files = namesIn(env.folder);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("sent_", 0), 0u);
  // The file and the frame must carry the same text, so a report on disk can be matched with the
  // one the server holds.
  EXPECT_EQ(readFile(env.folder / files[0]), reports[0]);
  EXPECT_TRUE(net.connection->waitForClientClose());
}

TEST_F(CrashSessionTest, AnUploadStillPendingAfterTheWaitIsSavedAsCrashFile) {
  // The server stops reading at its first frame until released, so the
  // client's sends back up and the report waits behind them. No cipher
  // switch: the frames stay as sent.
  std::mutex gate;
  // `gate` guards `released` and `gated`, which the server's thread and the test's thread share.
  std::condition_variable opened;
  bool released = false;
  bool gated = false;
  test::FakeGameServerOptions options;
  options.autoSwitch = false;
  // Blocks the server's handling of the first frame. Nothing more is read from the socket, so the
  // buffers fill up and the client's next write can't finish.
  options.onFrame = [&](test::FakeGameConnection&, const test::ClientFrame&) {
    std::unique_lock lock(gate);
    gated = true;
    opened.wait(lock, [&] { return released; });
  };
  test::FakeGameServer server(options);
  test::TestGameSettings settings;
  GameClientHost host;
  test::TempDir desync{"velmar-desync"};
  NetConfig config;
  config.secrets = test::FakeGameServerOptions::testSecrets();
  config.desyncFolder = desync.path();
  auto client = std::make_unique<GameClient>(settings, host, nullptr, config);
  client->connect(server.host(), server.port());
  auto connection = server.waitForConnection();
  ASSERT_NE(connection, nullptr);
  ASSERT_TRUE(waitUntil([&] { return client->isConnected(); }));

  // Zero means the filler has not started; it stores its id before the first send so that the
  // probe can look it up.
  std::atomic<pid_t> fillerId{0};
  std::atomic<bool> stop{false};
  std::thread filler([&] {
    fillerId.store(test::ThreadProbe::currentId());
    // A send can throw when the connection closes, and an exception leaving a thread function
    // would terminate the whole test program.
    try {
      while (!stop.load()) client->sendFrame(std::vector<uint8_t>(60000, 7));
    } catch (...) {
    }
  });
  // Blocked for good once the server has stopped reading, its window is shut
  // and the filler sleeps in the kernel's send.
  EXPECT_TRUE(waitUntil(
      [&] {
        std::lock_guard lock(gate);
        // All of these are needed together: a frame sits in the handler, the receive window is
        // shut, and the filler is asleep in its write. With fewer, a buffer might still have room
        // for the report and it would go out at once.
        return gated && fillerId.load() != 0 && test::SocketProbe::peerWindowClosed(server.port()) &&
               test::ThreadProbe::blockedInWrite(fillerId.load());
      },
      30000))
      << "the filler's write never blocked";

  env.connection = client.get();
  CrashSession::Environment shortWait = env.make();
  // Much shorter than the time the server stays blocked, so the wait runs out with the report
  // still queued and the session must fall back to a file.
  shortWait.uploadWaitMs = 200;
  CrashSession session(shortWait);
  session.handleCrash(&game, std::string("main"), std::make_exception_ptr(std::runtime_error("late report")));
  std::vector<std::string> files = namesIn(env.folder);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("crash_", 0), 0u);

  // Released, the report still reaches the server.
  stop.store(true);
  {
    // Set under the lock, so the handler can't check the flag, miss the notification and then
    // sleep for good.
    std::lock_guard lock(gate);
    released = true;
  }
  opened.notify_all();
  // The filler's frames are ahead of the report, so the server has to work through them first;
  // hence the longer limit.
  EXPECT_TRUE(connection->waitForOpcode(206, 10000).has_value());
  // Joined only after the release, as the filler could not return from its blocked write before.
  // It must end before the client it uses is destroyed.
  filler.join();
  // The client stops being the registered instance on another thread, so the test waits for that
  // before destroying it.
  EXPECT_TRUE(waitUntil([&] { return GameClient::getInstance() != client.get(); }, 10000));
  client.reset();
}

TEST_F(CrashSessionTest, NoSecretReachesTheFileTheLogOrTheErrorOutput) {
  const std::string plain = "hunter2-Secret";
  // The same password appears in three forms, plain, scrambled and encoded for storage, and each
  // has to be redacted on its own.
  const std::string scrambled = ClientUtils::scramble(plain, testConfig().scrambleKey);
  ClientUtils::setScrambleKey(testConfig().scrambleKey);
  const std::string stored = ClientUtils::encodeStoredPassword(plain);
  const std::string savedPlain = "saved-pass-77";
  game.getSettings().setPassword(scrambled);
  // Only the encoded form of this password goes into the settings, yet the plain form must be
  // hidden as well.
  game.getSettings().putSavedCharacter(
      0, SavedCharacter("102", "Mira", ClientUtils::encodeStoredPassword(savedPlain), 200, 8, "0", "1", "1", "always"));
  CrashSession session(env.make());
  session.setGame(&game);
  fw::ScopedLogCapture log;
  testing::internal::CaptureStderr();
  session.handleCrash(&game, std::string("main"),
                      std::make_exception_ptr(std::runtime_error("login failed for password " + plain + " / " +
                                                                 scrambled + " / " + stored + " / " + savedPlain +
                                                                 " key " + testConfig().scrambleKey)));
  // The second failure takes the other way out, straight to standard error, which must be redacted
  // too.
  session.handleCrash(&game, std::string("main"), std::make_exception_ptr(std::runtime_error("again " + plain)));
  std::string errors = testing::internal::GetCapturedStderr();
  std::vector<std::string> files = namesIn(env.folder);
  ASSERT_EQ(files.size(), 1u);
  std::string saved = readFile(env.folder / files[0]);
  std::string logged;
  // The failure text is kept apart from the message in a log record, so both are searched.
  for (const fw::LogRecord& record : log.sink().records()) logged += record.text + "\n" + record.failure + "\n";
  for (const std::string& secret : {plain, scrambled, stored, savedPlain, std::string(testConfig().scrambleKey)}) {
    EXPECT_EQ(saved.find(secret), std::string::npos) << "in the file: " << secret;
    EXPECT_EQ(logged.find(secret), std::string::npos) << "in the log: " << secret;
    EXPECT_EQ(errors.find(secret), std::string::npos) << "on standard error: " << secret;
  }
  // Shows that the message was written with the secrets replaced. Without this and the next check,
  // a report that lost its message would pass the loop above.
  EXPECT_NE(saved.find("login failed for password [redacted]"), std::string::npos) << saved;
  EXPECT_NE(errors.find("again [redacted]"), std::string::npos) << errors;
}

TEST_F(CrashSessionTest, TwoFailuresAtOnceGiveOneReportAndOneExit) {
  CrashSession session(env.make());
  // Holds both threads until each has arrived, so that they enter handleCrash as close together as
  // possible.
  std::barrier start(2);
  auto fail = [&](const std::string& name) {
    start.arrive_and_wait();
    // The name goes into the message, so the file and standard error show which thread took which
    // path.
    session.handleCrash(&game, name, std::make_exception_ptr(std::runtime_error("failure in " + name)));
  };
  // Started before the threads, because either may print as soon as it runs.
  testing::internal::CaptureStderr();
  std::thread first(fail, "first");
  std::thread second(fail, "second");
  first.join();
  second.join();
  std::string errors = testing::internal::GetCapturedStderr();
  std::vector<std::string> files = namesIn(env.folder);
  ASSERT_EQ(files.size(), 1u);
  std::string saved = readFile(env.folder / files[0]);
  bool firstReported = saved.find("Thread: first\n") != std::string::npos;
  // Two unequal booleans mean that exactly one of the names is in the file; a report with both or
  // neither fails.
  EXPECT_NE(firstReported, saved.find("Thread: second\n") != std::string::npos);
  // The other one was printed and ended the process.
  EXPECT_NE(errors.find(firstReported ? "failure in second" : "failure in first"), std::string::npos) << errors;
  // The reported failure leaves the process running, so the single exit belongs to the other
  // thread.
  EXPECT_EQ(env.exits.load(), 1);
  EXPECT_EQ(app->exitRequested(), true);
}

TEST_F(CrashSessionTest, TooLargeForOneFrameStaysOnDiskAndGoesUpCut) {
  Connected net;
  ASSERT_NE(net.connection, nullptr);
  env.connection = net.client.get();
  CrashSession session(env.make());
  session.handleCrash(&game, std::string("main"),
                      std::make_exception_ptr(std::runtime_error(std::string(70000, 'w'))));
  std::vector<std::string> files = namesIn(env.folder);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("crash_", 0), 0u) << "the sender refuses a report over one frame";
  std::string saved = readFile(env.folder / files[0]);
  EXPECT_GT(saved.size(), 70000u);

  // The next process enters the world and uploads it, cut to 15000 characters.
  Connected next;
  ASSERT_NE(next.connection, nullptr);
  CrashSession later(env.make());
  later.startDeferredUpload(next.client.get());
  // True means the upload thread finished within the limit; the file is gone by then, as the last
  // check expects.
  ASSERT_TRUE(later.joinDeferredUpload(5000));
  ASSERT_TRUE(next.connection->waitForOpcode(206).has_value());
  std::vector<std::string> reports = next.reports();
  ASSERT_EQ(reports.size(), 1u);
  // Cutting happens only on the way to the server. The text is sent from its start, so the head of
  // the report survives and the tail is lost.
  EXPECT_EQ(reports[0], saved.substr(0, 15000));
  EXPECT_TRUE(namesIn(env.folder).empty());
}

TEST_F(CrashSessionTest, DeferredUploadSendsStoredReportsOncePerProcess) {
  writeFile(env.folder / "crash_20261201_100000_1.log", "first report");
  writeFile(env.folder / "crash_20261202_100000_2.log", "second report");
  // A sent_ file counts as delivered: it must be neither uploaded again nor deleted.
  writeFile(env.folder / "sent_20261203_100000_3.log", "already delivered");
  Connected net;
  ASSERT_NE(net.connection, nullptr);
  CrashSession session(env.make());
  session.startDeferredUpload(nullptr);  // nothing without a connection
  // With no thread started there is nothing to wait for, so even a zero limit gives true. The null
  // call also must not use up the one upload of this process.
  EXPECT_TRUE(session.joinDeferredUpload(0));
  testing::internal::CaptureStdout();
  session.startDeferredUpload(net.client.get());
  ASSERT_TRUE(session.joinDeferredUpload(5000));
  std::string out = testing::internal::GetCapturedStdout();
  // The upload thread ending means the frames were sent, not that the server has already read
  // them.
  EXPECT_TRUE(waitUntil([&] { return net.reports().size() >= 2; }));
  // Reports go up in name order, which is also time order because the names begin with the date.
  EXPECT_EQ(net.reports(), (std::vector<std::string>{"first report", "second report"}));
  EXPECT_EQ(namesIn(env.folder), std::vector<std::string>{"sent_20261203_100000_3.log"});
  EXPECT_NE(out.find("[CrashReporter] uploaded crash_20261201_100000_1.log"), std::string::npos) << out;
  // Entering the world again does not start a second upload.
  writeFile(env.folder / "crash_20261204_100000_4.log", "third report");
  session.startDeferredUpload(net.client.get());
  // Succeeds because no new upload is running; the third report then stays for the next process.
  ASSERT_TRUE(session.joinDeferredUpload(5000));
  EXPECT_EQ(net.reports().size(), 2u);
  EXPECT_EQ(namesWithPrefix(env.folder, "crash_").size(), 1u);
}

// A client that goes before the upload's delay is over: the upload never
// uses its connection, the reports stay for the next start, and the thread
// ends at once instead of outliving the client.
TEST_F(CrashSessionTest, AStoppedUploadStillWaitingSendsNothingAndEndsAtOnce) {
  writeFile(env.folder / "crash_20261201_100000_1.log", "first report");
  Connected net;
  ASSERT_NE(net.connection, nullptr);
  CrashSession::Environment slow = env.make();
  // A minute is far beyond the limits used below, so the upload can't begin during the test.
  slow.deferredDelayMs = 60000;
  CrashSession session(std::move(slow));
  session.startDeferredUpload(net.client.get());
  // False after 50 ms shows the thread is alive and still in its delay, which the stop then has to
  // interrupt.
  EXPECT_FALSE(session.joinDeferredUpload(50));
  // Finishing within 5 seconds of a 60 second delay is possible only if the stop wakes the waiting
  // thread.
  EXPECT_TRUE(session.stopDeferredUpload(5000));
  EXPECT_TRUE(net.reports().empty());
  EXPECT_EQ(namesIn(env.folder), std::vector<std::string>{"crash_20261201_100000_1.log"});
  EXPECT_TRUE(session.stopDeferredUpload(0)) << "stopping again, or with nothing started, is harmless";
}

TEST_F(CrashSessionTest, FallbackWithoutApplicationOrOnPhones) {
  CrashSession session(env.make());
  // Headless desktop: no dialog, so the report goes to standard error.
  testing::internal::CaptureStderr();
  session.showFallback("REPORT-TEXT");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("REPORT-TEXT"), std::string::npos);
  // A desktop with dialogs shows "VELMAR - Erro".
  struct Dialogs : fw::DesktopFacilities {
    void setWindowVisible(bool) override {}
    bool setWindowedMode(int, int) override { return true; }
    void setWindowSizeLimits(int, int, int, int) override {}
    fw::DisplayMode getDisplayMode() const override { return {}; }
    void showErrorDialog(const std::string& title, const std::string& message) override {
      // Recorded before the throw, so a failed attempt is still counted as shown.
      shown.emplace_back(title, message);
      if (fails) throw std::runtime_error("no display for dialogs");
    }
    std::string osName() const override { return "Linux"; }
    std::vector<std::pair<std::string, std::string>> shown;
    bool fails = false;
  } dialogs;
  app->setDesktop(&dialogs);
  testing::internal::CaptureStderr();
  session.showFallback("REPORT-TEXT");
  // The dialog replaces standard error as the place for the report, so the text must not appear in
  // both.
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("REPORT-TEXT"), std::string::npos);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0], std::make_pair(std::string("VELMAR - Erro"), std::string("REPORT-TEXT")));
  // A dialog that cannot be shown leaves the report on standard error.
  dialogs.fails = true;
  testing::internal::CaptureStderr();
  session.showFallback("REPORT-TEXT");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("REPORT-TEXT"), std::string::npos);
  // The application holds a plain pointer to a local, so it is cleared before `dialogs` goes out
  // of scope.
  app->setDesktop(nullptr);
  // Phones log it instead.
  app->setType(fw::ApplicationType::iOS);
  fw::ScopedLogCapture log;
  session.showFallback("REPORT-TEXT");
  EXPECT_TRUE(log.contains("CrashReporter", "REPORT-TEXT"));
}

}  // namespace
}  // namespace velmar::crashtest
