/*
 * Runs a GameClient against the fixture's fake server and compares what both ends saw: the frames
 * the server recorded, and the frame log, counters and settings on the client's side. Tests about
 * the handshake itself, or about frames in the clear, call connect directly; the others go through
 * connectAndSwitch and start with the cipher already on. The client reads on a thread of its own,
 * so results are polled with waitUntil before they are asserted. A check that something does not
 * happen again needs a short sleep first, as there is no event to wait for.
 */
#include <thread>

#include "GameClientTestSupport.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "net/crypto/SessionCipher.h"
#include "net/socket/IoError.h"

namespace velmar::nettest {
namespace {

using GameClientConnectionTest = GameClientFixture;

// Takes the client's frames one at a time, so the calls also pin their order: 3, 208, 12, 210,
// then the speech.
TEST_F(GameClientConnectionTest, HandshakeSignsSwitchesAndEnciphersBothWays) {
  client->connect(server().host(), server().port());
  auto connection = server().waitForConnection();
  ASSERT_NE(connection, nullptr);

  auto info = connection->nextFrame();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->opcode(), 3);
  EXPECT_FALSE(info->enciphered);
  auto session = connection->nextFrame();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->opcode(), 208);
  ASSERT_TRUE(connection->session());
  EXPECT_TRUE(connection->session()->signatureValid);
  EXPECT_EQ(connection->session()->deviceId, settings.deviceId);
  EXPECT_EQ(connection->session()->build, "38");
  auto loginFrame = connection->nextFrame();
  ASSERT_TRUE(loginFrame);
  EXPECT_EQ(loginFrame->opcode(), 12);
  EXPECT_FALSE(loginFrame->enciphered);

  // The server's 209 is answered by one 210 in the clear and is not dispatched.
  auto answer = connection->nextFrame();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->wire, Bytes{210});
  EXPECT_FALSE(answer->enciphered);
  // The first speech frame is already expected to be enciphered, so the switch has to be complete
  // before anything more is sent.
  ASSERT_TRUE(waitUntil([&] { return connection->clientEnciphers(); }));

  client->sendLocalSpeech("a");
  client->sendLocalSpeech("b");
  client->sendLocalSpeech("c");
  // Numbering starts at 0 with the first enciphered frame, so the 210 has used no number. For n =
  // 1 the frame has counter 1 and ends in 'b'.
  for (uint64_t n = 0; n < 3; ++n) {
    auto f = connection->nextFrame();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->enciphered);
    EXPECT_EQ(f->counter, n);
    EXPECT_EQ(f->payload, (Bytes{150, 1, static_cast<uint8_t>('a' + n)}));
    // The payload is what the server made of the bytes on the wire. If the two were equal, the
    // frame would have travelled as plain text.
    EXPECT_NE(f->wire, f->payload);
  }
  EXPECT_EQ(connection->clearSwitchAnswers(), 1);

  // Server payloads are deciphered, a 209 among them is an ordinary frame now.
  connection->send({1, 0x10, 0x00});
  connection->send({209, 1, 7, 0});
  ASSERT_TRUE(waitUntil([&] { return frameLog->size() == 2; }));
  auto frames = frameLog->frames();
  // The handler gets the length prefix too: two bytes, low byte first, counting only the payload.
  // Three payload bytes therefore arrive as five, beginning 3, 0.
  EXPECT_EQ(frames[0], (Bytes{3, 0, 1, 0x10, 0x00}));
  EXPECT_EQ(frames[1], (Bytes{4, 0, 209, 1, 7, 0}));
  auto cipher = client->sessionCipher();
  ASSERT_NE(cipher, nullptr);
  // Each direction counts for itself: two frames came in since the switch and three went out.
  EXPECT_EQ(cipher->incomingCounter(), 2u);
  EXPECT_EQ(cipher->outgoingCounter(), 3u);
}

TEST_F(GameClientConnectionTest, CreationSendsRequest13InTheClear) {
  settings.creating = true;
  GameClient::setPendingAccount(std::string("TESTER"), std::string("t@example.org"));
  client->connect(server().host(), server().port());
  auto connection = server().waitForConnection();
  ASSERT_NE(connection, nullptr);
  auto create = connection->waitForOpcode(13);
  // The pending account belongs to the class and not to this client. It is cleared ahead of the
  // next assertion, which could end the test early and leave the account to later ones.
  GameClient::setPendingAccount(std::nullopt, std::nullopt);
  ASSERT_TRUE(create);
  EXPECT_FALSE(create->enciphered);
  ASSERT_GE(create->payload.size(), 3u);
  // Ends with the e-mail marker and the address, as the names match ignoring case.
  Bytes tail(create->payload.end() - 15, create->payload.end());
  // The fifteen bytes are the marker 225, one more byte that is not checked here, and the thirteen
  // characters of the address.
  EXPECT_EQ(tail[0], 225);
  EXPECT_EQ(std::string(tail.begin() + 2, tail.end()), "t@example.org");
}

TEST_F(GameClientConnectionTest, ClientInfoCarriesPlatformAndLocksTheViewSize) {
  client->connect(server().host(), server().port());
  auto connection = server().waitForConnection();
  ASSERT_NE(connection, nullptr);
  auto info = connection->waitForOpcode(3);
  ASSERT_TRUE(info);
  std::string text(info->payload.begin(), info->payload.end());
  // The payload holds more than this text, so it is searched for and not compared as a whole.
  EXPECT_NE(text.find("velmar_client/ios"), std::string::npos);
  EXPECT_TRUE(settings.viewSizeLocked.load());
  ASSERT_FALSE(settings.computedViewSizes.empty());
  EXPECT_EQ(settings.computedViewSizes[0], std::make_pair(1280, 720));
}

TEST_F(GameClientConnectionTest, SecondConnectionStartsInTheClear) {
  auto first = connectAndSwitch();
  ASSERT_NE(first, nullptr);
  client->sendLocalSpeech("x");
  // Five frames are the 3, 208, 12 and 210 of the handshake and then the speech.
  ASSERT_TRUE(first->waitForFrameCount(5));

  // There is no disconnect in between: connect has to give up the old connection itself and begin
  // again in the clear, although the old session was already enciphering.
  client->connect(server().host(), server().port());
  auto second = server().waitForConnection();
  ASSERT_NE(second, nullptr);
  auto info = second->nextFrame();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->opcode(), 3);
  auto session = second->nextFrame();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->opcode(), 208);
  EXPECT_TRUE(second->session()->signatureValid);
  // Each connection negotiates its own session; an equal nonce would mean that the first one's was
  // used again.
  EXPECT_NE(first->session()->nonce, second->session()->nonce);
  ASSERT_TRUE(waitUntil([&] { return second->clientEnciphers(); }));
  // The old connection was closed by the client, without a lost-connection report.
  EXPECT_TRUE(first->waitForClientClose());
  EXPECT_EQ(disconnected.calls.load(), 0);
}

TEST_F(GameClientConnectionTest, EmptyFramesAreSkipped) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  // Four zero bytes read as two frames of length 0. The ordinary frame after them arrives intact
  // only if neither the frame boundary nor the cipher's numbering has slipped.
  connection->sendRaw({0, 0, 0, 0});
  connection->send({1, 5, 0});
  ASSERT_TRUE(waitUntil([&] { return frameLog->size() == 1; }));
  EXPECT_EQ(frameLog->frames()[0], (Bytes{3, 0, 1, 5, 0}));
}

TEST_F(GameClientConnectionTest, EndOfStreamAtAFrameBoundaryDisconnectsQuietlyOnce) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  fw::ScopedLogCapture capture;
  // Only the server's sending half is closed, so the client meets the end of the stream between
  // two frames and not in the middle of one.
  connection->shutdownWrite();
  ASSERT_TRUE(waitUntil([&] { return disconnected.calls.load() == 1; }));
  EXPECT_TRUE(waitUntil([&] { return !client->isConnected(); }));
  // Unlocking the view size comes after the popups' task was posted.
  EXPECT_TRUE(waitUntil([&] { return !settings.viewSizeLocked.load(); }));
  // The wait above ends at the first report, so a second one needs time to turn up before the
  // count is checked again.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(disconnected.calls.load(), 1);
  EXPECT_EQ(capture.count("GameClient", "read failed"), 0u);
  // The world and the inventory were emptied, popups go on the render thread.
  EXPECT_EQ(world.lastMapSize.load(), 0);
  EXPECT_TRUE(inventory.allZero.load());
  EXPECT_GE(host.stopMusicCalls.load(), 1);
  EXPECT_EQ(host.removePopupCalls.load(), 0);
  app.frame();
  EXPECT_EQ(host.removePopupCalls.load(), 1);
  EXPECT_EQ(GameClient::getInstance(), nullptr);
}

TEST_F(GameClientConnectionTest, EndOfStreamInsideAFrameIsALostConnection) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  fw::ScopedLogCapture capture;
  connection->sendRaw({10, 0, 1, 2});  // announces ten bytes, sends two
  connection->shutdownWrite();
  ASSERT_TRUE(waitUntil([&] { return disconnected.calls.load() == 1; }));
  EXPECT_EQ(frameLog->size(), 0u);
  // The disconnect report is the same as for an end between frames; what differs is this log
  // entry, which is absent there.
  EXPECT_EQ(capture.count("GameClient", "read failed"), 1u);
}

// A server that stops inside a frame, against one that is slow or quiet.
struct FrameTimingCase {
  const char* name;
  std::vector<std::pair<int, Bytes>> pieces;  // wait in ms, then these bytes
  // Frames the handler must have seen by the end, length prefix included. In a lost case these are
  // the ones completed before the stop.
  std::vector<Bytes> dispatched;
  // True if the client must give up the connection by itself, with the server's side still open.
  bool lost;
};

// GoogleTest finds this function by its name and signature and prints the case's name in place of
// the struct's raw bytes.
void PrintTo(const FrameTimingCase& c, std::ostream* out) { *out << c.name; }

// The time limit is set in the constructor because GoogleTest runs that before SetUp. With the
// switch turned off, the cases can spell out frames, and parts of frames, as literal bytes.
class GameClientFrameTimeoutTest : public GameClientFixture, public ::testing::WithParamInterface<FrameTimingCase> {
 protected:
  // Far above the slow case's 200 ms of pauses, so that a loaded machine's
  // late wake-ups do not make that frame late.
  GameClientFrameTimeoutTest() { frameTimeoutMs = 1000; }
  test::FakeGameServerOptions serverOptions() override {
    test::FakeGameServerOptions options;
    options.autoSwitch = false;  // frames stay in the clear
    return options;
  }
};

TEST_P(GameClientFrameTimeoutTest, OnlyAFrameLeftUnfinishedCountsAsALostConnection) {
  const FrameTimingCase& c = GetParam();
  client->connect(server().host(), server().port());
  auto connection = server().waitForConnection();
  ASSERT_NE(connection, nullptr);
  // The login frame is the last one the client sends on connecting, so the pieces start after the
  // handshake is over.
  ASSERT_TRUE(connection->waitForOpcode(12));
  fw::ScopedLogCapture capture;
  for (const auto& [waitMs, bytes] : c.pieces) {
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    connection->sendRaw(bytes);
  }
  if (c.lost) {
    ASSERT_TRUE(waitUntil([&] { return disconnected.calls.load() == 1; })) << "the reader still waits";
    EXPECT_FALSE(client->isConnected());
    EXPECT_TRUE(connection->waitForClientClose());
    // The 1000 in the message is the limit set by the fixture, so the two must be changed
    // together.
    EXPECT_EQ(capture.count("GameClient", "no whole frame from the game server within 1000 ms"), 1u);
  } else {
    ASSERT_TRUE(waitUntil([&] { return frameLog->size() == c.dispatched.size(); }));
    // All expected frames are in by now; the pause gives a mistaken time-out the chance to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(disconnected.calls.load(), 0);
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(capture.count("GameClient", "no whole frame"), 0u);
  }
  EXPECT_EQ(frameLog->frames(), c.dispatched);
}

// FF FF announces 65535 bytes and ten follow; a lone 5 is half a length; 4, 0, 1 announces four
// bytes and brings one. The slow case spreads one frame over 200 ms, well under the limit of 1000.
// The quiet case pauses for 1300 ms, over the limit, but between frames, where the limit does not
// apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameClientFrameTimeoutTest,
    ::testing::Values(
        FrameTimingCase{"stops_inside_the_payload", {{0, {0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, {}, true},
        FrameTimingCase{"stops_inside_the_length", {{0, {5}}}, {}, true},
        FrameTimingCase{"stops_after_a_whole_frame",
                        {{0, {3, 0, 1, 5, 0}}, {0, {4, 0, 1}}}, {{3, 0, 1, 5, 0}}, true},
        FrameTimingCase{"slow_but_whole_in_time", {{0, {3, 0, 1}}, {100, {5}}, {100, {0}}}, {{3, 0, 1, 5, 0}}, false},
        FrameTimingCase{"quiet_between_frames",
                        {{0, {3, 0, 1, 5, 0}}, {1300, {3, 0, 1, 6, 0}}}, {{3, 0, 1, 5, 0}, {3, 0, 1, 6, 0}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameClientConnectionTest, ConcurrentSendersNeverInterleaveFrames) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  // Frames of the handshake are left out of the count. If there were 4, the first message would be
  // at index 4 with counter 0.
  size_t before = connection->frames().size();
  constexpr int kThreads = 4;
  constexpr int kEach = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Lengths vary so that a torn frame would show.
        std::string text(static_cast<size_t>(1 + (i * 7 + t) % 200), static_cast<char>('A' + t));
        // The target names the sending thread, T0 to T3, so that each received frame can be traced
        // back to its sender.
        client->sendChannelMessage(std::string("T").append(std::to_string(t)), text);
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_TRUE(connection->waitForFrameCount(before + kThreads * kEach, 5000));
  auto frames = connection->frames();
  std::vector<int> next(kThreads, 0);
  for (size_t k = before; k < frames.size(); ++k) {
    const auto& f = frames[k];
    ASSERT_TRUE(f.enciphered);
    // Counters must rise in the order of arrival, so taking a number and writing the frame have to
    // be one step. If two senders took 7 and 8 but wrote them the other way round, this would
    // fail.
    EXPECT_EQ(f.counter, k - before);
    PacketReader reader(f.payload);
    ASSERT_EQ(reader.readU8(), 151);
    std::string target = reader.readString();
    std::string text = reader.readString();
    // Bytes left over would mean that parts of two messages had ended up in one frame.
    EXPECT_EQ(reader.remaining(), 0u);
    int t = target[1] - '0';
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    // The threads may mix in any way, but each one's own messages must keep their order. The count
    // rebuilds the expected text: the first from thread 2 has 1 + (0 * 7 + 2) % 200 = 3 letters,
    // CCC.
    int i = next[t]++;
    EXPECT_EQ(text, std::string(static_cast<size_t>(1 + (i * 7 + t) % 200), static_cast<char>('A' + t)));
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
}

TEST_F(GameClientConnectionTest, ConcurrentDisconnectsRunTheSequenceOnce) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  // Slows the world down, so that the two calls overlap instead of running one after the other.
  world.delayMs = 100;
  std::thread a([&] { client->disconnect(); });
  std::thread b([&] { client->disconnect(); });
  a.join();
  b.join();
  // A second run would replace the map and empty the slots again, so both counts have to stay at
  // exactly one.
  EXPECT_EQ(world.mapReplaced.load(), 1);
  EXPECT_EQ(inventory.allSlots.load(), 1);
  EXPECT_TRUE(connection->waitForClientClose());
  // The client closed it itself: the reader ends without a second run.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(world.mapReplaced.load(), 1);
  EXPECT_EQ(disconnected.calls.load(), 1);
  client->disconnect();  // idle: harmless
}

TEST_F(GameClientConnectionTest, NoticeWindowSuppressesTheLostConnectionReport) {
  fw::ManualClock clock;
  // Declared after the clock, so it is undone before the clock it refers to is destroyed.
  fw::ScopedClockOverride useClock(clock);

  auto first = connectAndSwitch();
  ASSERT_NE(first, nullptr);
  client->markServerNotice("Restart");
  // The window ends somewhere between the two waits in this test: 1500 ms after a notice still
  // counts as inside, 2500 ms does not.
  clock.advanceMillis(1500);
  first->close();
  ASSERT_TRUE(waitUntil([&] { return !client->isConnected(); }));
  ASSERT_TRUE(waitUntil([&] { return world.mapReplaced.load() == 1; }));
  // The disconnect's last step clears the notice.
  ASSERT_TRUE(waitUntil([&] { return !client->isWithinNoticeWindow(); }));
  EXPECT_EQ(disconnected.calls.load(), 0);
  // Told the other way, with the notice's text.
  EXPECT_EQ(disconnected.afterNotice.load(), 1);

  auto second = connectAndSwitch();
  ASSERT_NE(second, nullptr);
  client->markServerNotice();
  clock.advanceMillis(2500);
  EXPECT_FALSE(client->isWithinNoticeWindow());
  second->close();
  ASSERT_TRUE(waitUntil([&] { return disconnected.calls.load() == 1; }));
  // Still 1 from the first connection: once the window has passed, the loss is reported in the
  // ordinary way only.
  EXPECT_EQ(disconnected.afterNotice.load(), 1);
}

TEST_F(GameClientConnectionTest, ConnectFromTheOldReaderThreadDoesNotWaitForItself) {
  auto first = connectAndSwitch();
  ASSERT_NE(first, nullptr);
  std::atomic<bool> reconnected{false};
  // The handler runs on the reader thread, so this connect replaces the very connection whose
  // reader is executing it. Joining that reader here would make the thread wait for itself for
  // ever.
  client->setFrameHandler([&](const uint8_t*, size_t) {
    // The exchange lets only the first frame reconnect; later ones find the flag set.
    if (!reconnected.exchange(true)) client->connect(server().host(), server().port());
  });
  first->send({1, 0, 0});
  auto second = server().waitForConnection();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(waitUntil([&] { return second->clientEnciphers(); }));
  EXPECT_EQ(disconnected.calls.load(), 0);
}

TEST_F(GameClientConnectionTest, SendFrameRefusals) {
  // Caught by hand because EXPECT_THROW checks the type only, and the text matters here.
  try {
    client->sendFrame({1});
    FAIL() << "sent without a connection";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "not connected");
  }
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  auto cipher = client->sessionCipher();
  uint64_t counter = cipher->outgoingCounter();
  // The length prefix has 16 bits, so 65535 bytes is the longest payload: one more is refused
  // here, and exactly that many goes through below.
  EXPECT_THROW(client->sendFrame(Bytes(65536, 1)), IoError);
  EXPECT_EQ(cipher->outgoingCounter(), counter);  // a refused payload uses no sequence number
  size_t before = connection->frames().size();
  client->sendFrame(Bytes(65535, 2));
  ASSERT_TRUE(connection->waitForFrameCount(before + 1));
  EXPECT_EQ(connection->frames().back().payload, Bytes(65535, 2));
  // A crash report too big for one frame is refused and not sent.
  EXPECT_ANY_THROW(client->sendCrashReport(std::string(70000, 'r')));
}

TEST_F(GameClientConnectionTest, InstanceIsRegisteredAgainOnEveryConnect) {
  EXPECT_EQ(GameClient::getInstance(), client.get());
  // Disconnecting drops the registration, so a later connect on the same object has to restore it.
  client->disconnect();
  EXPECT_EQ(GameClient::getInstance(), nullptr);
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(GameClient::getInstance(), client.get());
}

TEST_F(GameClientConnectionTest, CrashReportAndCloseSendsReportThenLogout) {
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  size_t before = connection->frames().size();
  EXPECT_TRUE(client->sendCrashReportAndClose("=== report ==="));
  ASSERT_TRUE(connection->waitForFrameCount(before + 2));
  auto frames = connection->frames();
  EXPECT_EQ(frames[before].opcode(), 206);
  EXPECT_EQ(frames[before + 1].opcode(), 20);
  EXPECT_TRUE(connection->waitForClientClose());
  EXPECT_EQ(GameClient::getInstance(), nullptr);
  // Without a connection the close still answers, with false.
  EXPECT_FALSE(client->sendCrashReportAndClose("report"));
}

TEST_F(GameClientConnectionTest, MenuRepliesLogSendFailures) {
  // No connection was made, so all three replies fail. They end in the log without an exception,
  // whereas requestLogout below passes its failure on to the caller.
  fw::ScopedLogCapture capture;
  client->sendMenuFooterChoice(1, 2);
  client->sendMenuOptionChoice(1, 0, 3);
  client->sendMenuTextInput(1, 1, std::nullopt);
  EXPECT_EQ(host.lastSound.load(), 3);
  EXPECT_TRUE(capture.contains("MenuSend", "sendMenuFooterChoice failed"));
  EXPECT_TRUE(capture.contains("MenuSend", "sendMenuOptionChoice failed"));
  EXPECT_TRUE(capture.contains("MenuSend", "sendMenuTextInput failed"));
  EXPECT_THROW(client->requestLogout(), IoError);
  // The sound is stopped even though the logout could not be sent.
  EXPECT_EQ(host.stopSoundCalls.load(), 1);
}

TEST_F(GameClientConnectionTest, PingIsTheTimeFromStepToMapShift) {
  fw::ManualClock clock;
  fw::ScopedClockOverride useClock(clock);
  auto connection = connectAndSwitch();
  ASSERT_NE(connection, nullptr);
  client->measurePing();  // nothing pending
  EXPECT_EQ(client->getPingMillis(), 0);
  client->sendStep(101);
  auto step = connection->waitForOpcode(101);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->payload, Bytes{101});
  // Only this advance counts towards the ping, however long the step really took to reach the
  // server.
  clock.advanceMillis(87);
  client->measurePing();
  EXPECT_EQ(client->getPingMillis(), 87);
  // The first measurement used up the pending step, so another 50 ms does not turn 87 into 137.
  clock.advanceMillis(50);
  client->measurePing();
  EXPECT_EQ(client->getPingMillis(), 87);
}

}  // namespace
}  // namespace velmar::nettest
