/*
 * Covers what surrounds a working connection: connects that fail or are overtaken, the choice of
 * TLS, malformed frames and their records, the hand-over to the game screen, and closing down at
 * exit. A failed connect is reported from another thread to the loading listener, or to the log if
 * there is none, so the tests wait for it. Malformed frames come either from the fake server or
 * straight through handleFrame, which needs no connection. Work for the render thread stays queued
 * until app.frame() runs it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "GameClientTestSupport.h"
#include "HeldLoginListener.h"
#include "LoopbackListener.h"
#include "TestFiles.h"
#include "core/CrashFolder.h"
#include "framework/core/Log.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "net/socket/StreamSocket.h"
#include "net/socket/TcpSocket.h"
#include "net/windows/GameServerWindows.h"

namespace velmar::nettest {
namespace {

namespace fs = std::filesystem;

using test::readFile;

using GameClientFailureTest = GameClientFixture;

TEST_F(GameClientFailureTest, ConnectionRefusedReachesTheLoadingListener) {
  // Leaving the inner block destroys the probe and frees its port, so nobody listens there and the
  // connect is refused.
  int freePort;
  {
    test::LoopbackListener probe([](int) {});
    freePort = probe.port();
  }
  client->connect("127.0.0.1", freePort);
  ASSERT_TRUE(waitUntil([&] { return !loading.errorList().empty(); }));
  auto errors = loading.errorList();
  EXPECT_EQ(errors[0].first, 1);
  EXPECT_EQ(errors[0].second, "[en] id_connection_to_game_server_lost");
}

TEST_F(GameClientFailureTest, ConnectTimeOutReachesTheLoadingListener) {
  makeClient(300);
  test::LoopbackListener stalled([](int) {}, 0, false);
  // With the queue full and nobody accepting, the connect gets no answer at all, so it ends by its
  // time limit and not by a refusal.
  ASSERT_TRUE(stalled.fillQueue());
  client->connect("127.0.0.1", stalled.port());
  ASSERT_TRUE(waitUntil([&] { return !loading.errorList().empty(); }, 5000));
  EXPECT_EQ(loading.errorList()[0], std::make_pair(1, std::string("[en] id_connection_to_game_server_lost")));
}

// Returns a port on which nobody listens any more: the number is read first, then the probe is
// destroyed.
int refusingPort() {
  test::LoopbackListener probe([](int) {});
  return probe.port();
}

// A replaced listener may go as soon as its setter returns: the setter waits
// for a failure being reported to it, and later failures go to the new one.
TEST_F(GameClientFailureTest, ASetterWaitsForAFailureReportedToTheListenerItReplaces) {
  auto replaced = std::make_unique<test::HeldLoginListener>();
  client->setLoadingListener(replaced.get());
  const int port = refusingPort();
  client->connect("127.0.0.1", port);
  // From here until release() the listener is held inside the failure call, which keeps a report
  // in flight while the setter is tried.
  ASSERT_TRUE(replaced->waitEntered());

  std::atomic<bool> switched{false};
  // The setter needs its own thread: called from here it would block before release() is reached,
  // and neither could go on.
  std::thread switcher([&] {
    client->setLoadingListener(&loading);
    switched.store(true);
  });
  // This wait is meant to run out: 200 ms without a switch shows that the setter is blocked.
  EXPECT_FALSE(waitUntil([&] { return switched.load(); }, 200)) << "the switch waits for the call in flight";
  replaced->release();
  switcher.join();
  EXPECT_EQ(replaced->failures(), 1u);
  // Destroyed before the next failure, so a client that still held the old pointer would call a
  // dead object below.
  replaced.reset();

  client->connect("127.0.0.1", port);
  ASSERT_TRUE(waitUntil([&] { return !loading.errorList().empty(); }));
  // Exactly one: the first failure went to the replaced listener and was not repeated to this one.
  EXPECT_EQ(loading.errorList().size(), 1u);
}

// A connect still waiting when a later one starts is the old attempt's: its
// failure reaches nobody, the new attempt's listener least of all.
TEST_F(GameClientFailureTest, AConnectOvertakenByALaterOneReportsNoFailure) {
  makeClient(300);
  test::LoopbackListener stalled([](int) {}, 0, false);
  ASSERT_TRUE(stalled.fillQueue());
  fw::ScopedLogCapture capture;
  // The connect returns while its attempt is still stuck in the full queue, which lets the next
  // one overtake it.
  client->connect("127.0.0.1", stalled.port());
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  // The log entry marks the moment when the old attempt has failed. Before it, the two checks
  // below would pass without proving anything.
  ASSERT_TRUE(waitUntil([&] { return capture.contains("GameClient", "an overtaken connect failed"); }, 5000));
  EXPECT_TRUE(loading.errorList().empty());
  EXPECT_TRUE(client->isConnected());
}

TEST_F(GameClientFailureTest, FailureWithoutLoadingListenerIsLogged) {
  client->setLoadingListener(nullptr);
  fw::ScopedLogCapture capture;
  settings.tls = true;  // no TLS connector configured: a connection failure
  client->connect("127.0.0.1", 1);
  ASSERT_TRUE(waitUntil([&] { return capture.contains("GameClient", "connect failed with no loading listener"); }));
}

// The fake server refuses a payload its 16-bit length cannot describe
// instead of sending a frame that desynchronises the client.
TEST_F(GameClientFailureTest, TheFakeServerRefusesAPayloadTooLongForOneFrame) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  // 0x10000 is 65536, one more than a 16-bit length can hold.
  EXPECT_THROW(connection->send(Bytes(0x10000, 1)), std::length_error);
  // An ordinary frame still gets through, so the refused one has put neither the framing nor the
  // cipher out of step.
  connection->send({1, 5, 0});
  ASSERT_TRUE(waitUntil([&] { return frameLog->size() == 1; }));
  EXPECT_EQ(frameLog->frames()[0], (Bytes{3, 0, 1, 5, 0}));
}

TEST_F(GameClientFailureTest, TlsSwitchUsesTheConnectorAndTheTlsPort) {
  // The connector is part of the configuration given at construction, so the fixture's client is
  // replaced by one that has it.
  client.reset();
  NetConfig config;
  config.secrets = test::FakeGameServerOptions::testSecrets();
  config.desyncFolder = desyncDir.path();
  std::atomic<int> usedPort{0};
  // Hands back a plain TCP socket, since the test is about which connector and port are used and
  // the fake server then needs no TLS.
  config.tlsConnector = [&](const std::string& host, int port, int timeoutMs) -> std::shared_ptr<StreamSocket> {
    usedPort = port;
    return TcpSocket::connect(host, port, timeoutMs);
  };
  settings.tls = true;
  settings.tlsPort = server().port();
  client = std::make_unique<GameClient>(settings, host, &login, config);
  // The frame handler belonged to the old client and has to be set again on the new one.
  client->setFrameHandler([this](const uint8_t* data, size_t length) { (*frameLog)(data, length); });
  client->connect(server().host(), 1);  // the given port is not the TLS one
  auto connection = server().waitForConnection();
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(waitUntil([&] { return connection->clientEnciphers(); }));
  EXPECT_EQ(usedPort.load(), server().port());
}

class GameClientDesyncTest : public GameClientFixture {};

TEST_F(GameClientDesyncTest, MalformedFrameIsLoggedRecordedAndDropped) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  fw::ScopedLogCapture capture;
  connection->send({1, 0x22});            // opcode 1 wants two bytes: malformed
  // The string announces 9 bytes, but only four follow.
  connection->send({2, 9, 'x', 1, 0, 0});  // a string running past the end
  connection->send({1, 0x33, 0x00});      // a good frame afterwards
  // The log receives a frame only when it was handled without error, so one entry out of three
  // frames means that the two bad ones were dropped.
  ASSERT_TRUE(waitUntil([&] { return frameLog->size() == 1; }));
  EXPECT_EQ(frameLog->frames()[0], (Bytes{3, 0, 1, 0x33, 0x00}));
  EXPECT_TRUE(client->isConnected());

  ASSERT_EQ(capture.count("PKTDESYNC", "Dropped a malformed frame: "), 2u);
  auto records = capture.sink().records();
  std::string first;
  for (const auto& r : records) {
    if (r.tag == "PKTDESYNC") {
      first = r.text;
      break;
    }
  }
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix check. The len value includes the two length bytes: 2 + 2 = 4 here, and 2 + 6 = 8 for
  // the second frame.
  EXPECT_EQ(first.rfind("Dropped a malformed frame: len=4 firstOpcode=1 cause=", 0), 0u) << first;
  EXPECT_NE(first.find(" head=[02 00 01 22]"), std::string::npos) << first;

  std::string log = readFile(desyncDir.path() / GameClient::kDesyncLog);
  std::istringstream lines(log);
  std::string line1, line2, extra;
  std::getline(lines, line1);
  std::getline(lines, line2);
  // No third line: each malformed frame adds exactly one.
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_NE(line1.find("  len=4 firstOpcode=1 cause="), std::string::npos) << line1;
  EXPECT_NE(line2.find("  len=8 firstOpcode=2 cause=String underflow: len=9"), std::string::npos) << line2;
  // The hex file keeps the first malformed frame.
  EXPECT_EQ(readFile(desyncDir.path() / GameClient::kDesyncHex), "02 00 01 22 ");
}

TEST_F(GameClientDesyncTest, ShortAndLongFramesInTheRecords) {
  fw::ScopedLogCapture capture;
  // A handler that throws stands in for any fault while reading a frame, so the records can be
  // tested without building a broken message.
  client->setFrameHandler([](const uint8_t*, size_t) { throw std::runtime_error("bad value"); });
  // The frame has a length but no payload, hence no opcode to name, and -1 is recorded in its
  // place.
  client->handleFrame({0, 0});
  EXPECT_TRUE(capture.contains("PKTDESYNC", "len=2 firstOpcode=-1 cause=bad value head=[00 00]"));
  // The file keeps the first malformed frame, so it has to go before the next one can be written
  // to it.
  fs::remove(desyncDir.path() / GameClient::kDesyncHex);

  Bytes big(40);
  big[0] = 38;
  // From index 2 on each byte holds its own index, so the dump shows exactly where it was split or
  // cut. The 38 in front is the payload length, 40 - 2.
  for (size_t i = 2; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
  client->handleFrame(big);
  std::string hex = readFile(desyncDir.path() / GameClient::kDesyncHex);
  // 32 bytes per line, a space after every other byte.
  std::string firstLine = hex.substr(0, hex.find('\n'));
  // 32 pairs of digits with 31 spaces between them make 95 characters, so the line has no space at
  // its end.
  EXPECT_EQ(firstLine.size(), 32u * 3u - 1u);
  EXPECT_EQ(hex.substr(hex.find('\n') + 1), "20 21 22 23 24 25 26 27 ");
  auto records = capture.sink().records();
  // head shows only the first 32 bytes, without a trailing space.
  EXPECT_NE(records.back().text.find("head=[26 00 02 03"), std::string::npos);
  // 1F is index 31, the last of the first 32 bytes, and the bracket follows it directly.
  EXPECT_NE(records.back().text.find(" 1E 1F]"), std::string::npos);
}

TEST_F(GameClientDesyncTest, LogRollsOverAtOneMebibyte) {
  fs::path log = desyncDir.path() / GameClient::kDesyncLog;
  {
    std::ofstream out(log, std::ios::binary);
    // Fills the log to exactly the limit, so the test also fixes the edge: a file that has just
    // reached it is already rolled over.
    out << std::string(GameClient::kDesyncLogLimit, 'o');
  }
  client->setFrameHandler([](const uint8_t*, size_t) { throw std::runtime_error("broken"); });
  fw::ScopedLogCapture capture;
  client->handleFrame({1, 0, 7});
  // The full log is moved aside whole, and the new entry starts a fresh file that holds nothing
  // else.
  EXPECT_EQ(fs::file_size(desyncDir.path() / "desync.log.1"), GameClient::kDesyncLogLimit);
  EXPECT_LT(fs::file_size(log), 200u);
}

TEST(CrashFolderTest, PlatformRules) {
  auto env = [](std::map<std::string, std::string> values) {
    // The map is captured by copy, because the returned function is called after the argument it
    // came from is gone.
    return [values](const std::string& name) -> std::optional<std::string> {
      auto it = values.find(name);
      if (it == values.end()) return std::nullopt;
      return it->second;
    };
  };
  CrashFolder::Inputs linux;
  linux.home = "/home/p";
  linux.osName = "Linux";
  linux.env = env({});
  EXPECT_EQ(CrashFolder::resolve(linux), fs::path("/home/p/.local/share/VelMar/crashes"));
  linux.env = env({{"XDG_DATA_HOME", "/data"}});
  EXPECT_EQ(CrashFolder::resolve(linux), fs::path("/data/VelMar/crashes"));

  // The copy still has XDG_DATA_HOME set, which shows that the Mac rule takes no notice of it.
  CrashFolder::Inputs mac = linux;
  mac.osName = "Mac OS X";
  EXPECT_EQ(CrashFolder::resolve(mac), fs::path("/home/p/Library/Application Support/VelMar/crashes"));

  // Has no rule of its own: without XDG_DATA_HOME the result is the same as on Linux.
  CrashFolder::Inputs ios = linux;
  ios.osName = "iOS";
  ios.env = env({});
  EXPECT_EQ(CrashFolder::resolve(ios), fs::path("/home/p/.local/share/VelMar/crashes"));

  CrashFolder::Inputs win = linux;
  win.osName = "Windows 10";
  // An empty LOCALAPPDATA counts as not set, so APPDATA is taken next. With neither, the path is
  // built from the home folder.
  win.env = env({{"LOCALAPPDATA", ""}, {"APPDATA", "/roaming"}});
  EXPECT_EQ(CrashFolder::resolve(win), fs::path("/roaming/VelMar/crashes"));
  win.env = env({});
  EXPECT_EQ(CrashFolder::resolve(win), fs::path("/home/p/AppData/Local/VelMar/crashes"));

  // Starts from empty inputs, without a home or a system name: the flag and the local storage are
  // enough.
  CrashFolder::Inputs android;
  android.android = true;
  android.localStorage = "/sandbox/files";
  EXPECT_EQ(CrashFolder::resolve(android), fs::path("/sandbox/files/crashes"));
}

TEST(GameClientDesyncFolderTest, WithoutASettingTheRecordsGoToTheCrashFolder) {
  test::TestGameSettings settings;
  RecordingHost host;
  GameClient client(settings, host, nullptr, NetConfig());
  // Never a folder relative to wherever the program was started.
  EXPECT_TRUE(client.desyncFolder().is_absolute());
  EXPECT_EQ(client.desyncFolder(), CrashFolder::path());
}

using GameClientHandOverTest = GameClientFixture;

TEST_F(GameClientHandOverTest, EnterGameRunsOnTheRenderThreadAndSends14) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  client->beginEnterGame();
  EXPECT_FLOAT_EQ(loading.lastProgress.load(), 1.0f);
  {
    std::lock_guard<std::mutex> lock(loading.mutex);
    ASSERT_FALSE(loading.statuses.empty());
    EXPECT_EQ(loading.statuses.back(), "[en] id_connection_to_game_server_preloading");
  }
  // Progress and status are reported at once, but the screen is not built yet: that waits in the
  // application's queue until the next frame runs it.
  EXPECT_EQ(host.gameScreens.load(), 0);
  app.frame();
  EXPECT_EQ(host.gameScreens.load(), 1);
  auto enter = connection->waitForOpcode(14);
  ASSERT_TRUE(enter);
  EXPECT_TRUE(enter->enciphered);
  EXPECT_EQ(host.deferredUploads.load(), 1);
}

TEST_F(GameClientHandOverTest, BrokenGameScreenGoesOnToTheRenderGuard) {
  host.failGameScreen = true;
  // The failure is printed to standard output and not logged, so a log capture would miss it.
  testing::internal::CaptureStdout();
  // The fault is printed and then passed on, so the caller still learns that there is no screen.
  EXPECT_THROW(client->enterGameScreen(), std::runtime_error);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[ENTERGAME] GameScreen construction FAILED: screen broke"), std::string::npos);
  // The uploads come after the screen is built, so a failed construction must not reach them.
  EXPECT_EQ(host.deferredUploads.load(), 0);
}

TEST_F(GameClientHandOverTest, ReconnectAfterCreationLogsInAgainAndSavesTheCharacter) {
  settings.creating = true;
  settings.characterName = "newbie";
  settings.vocationId = 2;
  settings.genderId = 1;
  settings.worldNumber = 3;
  client->reconnectAfterCreation();
  EXPECT_EQ(host.connectingScreens.load(), 1);
  EXPECT_FALSE(settings.creating.load());
  EXPECT_EQ(login.login, "17|en|velmar_client|22");
  EXPECT_EQ(login.world, "64|1");
  ASSERT_EQ(settings.saved.size(), 1u);
  const CreatedCharacter& c = settings.saved[0];
  EXPECT_EQ(c.version, "102");
  // The name arrives as it was typed; ClientSettingsGameView capitalises it when it saves.
  EXPECT_EQ(c.name, "newbie");
  EXPECT_EQ(c.password, "");
  EXPECT_EQ(c.worldNumber, 3);
  EXPECT_EQ(c.level, 1);
  EXPECT_EQ(c.lastLogin, "0");
  // Vocation and gender are turned from numbers into words before saving: 2 becomes wizard, and
  // gender 1 becomes male.
  EXPECT_EQ(c.vocation, "wizard");
  EXPECT_EQ(c.gender, "male");
  EXPECT_EQ(c.savePassword, "never");
  EXPECT_EQ(login.disconnects, 0);

  // A failed login is closed again and saves nothing, so the list keeps the one character from the
  // first run.
  login.fail = true;
  settings.vocationId = 7;
  client->reconnectAfterCreation();
  EXPECT_EQ(login.disconnects, 1);
  EXPECT_EQ(settings.saved.size(), 1u);
}

// At exit the application goes before the services that hold the client:
// its last closing down has no render thread to post to, and is no fault;
// a server window with no application to show it still is.
TEST(GameClientExitTest, ClosingDownAfterTheApplicationLogsNoError) {
  test::FakeGameServer server;
  test::TestGameSettings settings;
  RecordingHost host;
  RecordingLogin login;
  NetConfig config;
  config.secrets = test::FakeGameServerOptions::testSecrets();
  // Application and client are held by pointers, without the fixture, because the test has to
  // choose the order in which they go.
  auto app = std::make_unique<test::TestApplication>();
  auto client = std::make_unique<GameClient>(settings, host, &login, config);
  client->connect(server.host(), server.port());
  auto connection = server.waitForConnection();
  ASSERT_NE(connection, nullptr);
  ASSERT_TRUE(waitUntil([&] { return connection->clientEnciphers(); }));
  client->shutdown();  // the application's dispose
  app.reset();

  // Starts once the application is gone, so it sees only the second shutdown and the destructor,
  // both of which must stay silent.
  fw::ScopedLogCapture log;
  client->shutdown();
  client.reset();
  EXPECT_EQ(log.count("GameClient", "no application"), 0u);

  GameClient orphan(settings, host, &login, config);
  orphan.dispatcher().windows().showTopMessage("hello");
  EXPECT_EQ(log.count("GameClient", "no application"), 1u);
}

}  // namespace
}  // namespace velmar::nettest
