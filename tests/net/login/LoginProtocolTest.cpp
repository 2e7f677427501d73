/*
 * Checks the login protocol byte by byte: how the client treats broken, unknown and error
 * messages, how often it reports a lost connection, and what its own login message contains. A
 * frame is a two-byte little-endian length followed by a payload whose first byte is the opcode.
 * Most of the cases go through answerLoginWith, which starts a server that replies to the login
 * with hand-written bytes, and then wait for the listener or a guide hook to be called. Counts of
 * reports are taken after shutdown() has joined the reader, when no further report can come.
 */
#include "LoginTestSupport.h"

// The test replaces OpenSSL's generator through its older interface, the
// one way to swap it in a running process.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rand.h>

#include <algorithm>

#include "core/GuideLinkHook.h"
#include "core/PlatformHooks.h"
#include "framework/core/Log.h"
#include "net/wire/PacketReader.h"

namespace velmar::logintest {
namespace {

using Bytes = std::vector<uint8_t>;

// The hook is called while the test thread polls list(), so both take the lock and list() hands
// out a copy.
class GuideRecorder : public GuideLinkHook {
 public:
  void openGuideLink(const std::string& first, const std::string& second) override {
    std::lock_guard<std::mutex> lock(mutex);
    calls.emplace_back(first, second);
  }
  std::vector<std::pair<std::string, std::string>> list() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> calls;
};

// The server answers the login (3) with the raw bytes given.
class LoginProtocol : public LoginFixture {
 protected:
  void answerLoginWith(Bytes raw) {
    auto s = script();
    // The bytes are captured by value because the handler runs after this function has returned.
    // They go out through sendRaw, so they must carry their own length prefix, which may be wrong
    // on purpose.
    s.onFrame = [raw](test::FakeLoginSession& session, const Bytes& payload) {
      if (payload[0] == 3) session.sendRaw(raw);
      return payload[0] == 3 || payload[0] == 19;
    };
    startServer(std::move(s));
    // The login alone: the answer may close the connection at once.
    if (!client) makeClient();
    client->connect("127.0.0.1", server->port(), 5000);
    client->sendLogin(17, "en", "velmar_client", 22);
  }
};

// In each case a length or count promises more than the frame holds, or the frame length is zero.
// The client must end the connection with one ordinary error.
TEST_F(LoginProtocol, MalformedFramesAreProtocolErrorsNotCrashes) {
  struct Case {
    const char* name;
    Bytes raw;
  };
  // Taking the third case: length 3 covers 50, 5 and 7, so the list announces five packs and stops
  // after one byte of the first. In the fourth, a chunk claims 200 bytes and brings one.
  const Case cases[] = {
      {"length zero", {0, 0, 20, 1, 0}},
      {"string past the frame", {4, 0, 100, 1, 0, 40}},
      {"pack list cut short", {3, 0, 50, 5, 7}},
      {"chunk longer than its frame", {4, 0, 42, 200, 0, 1}},
      {"strict string past the frame", {5, 0, 20, 1, 0, 9, 'a'}},
  };
  for (const auto& c : cases) {
    fw::ScopedLogCapture log;
    test::RecordingLoginListener recorder;
    // The client goes before the server, so it is not left talking to a server that is being
    // replaced.
    client.reset();
    server.reset();
    makeClient();
    // Comes after makeClient, which installs the fixture's own listener. A fresh recorder per case
    // keeps the counts apart.
    client->setProgressListener(&recorder);
    answerLoginWith(c.raw);
    ASSERT_TRUE(test::eventually([&] { return !recorder.errors().empty(); })) << c.name;
    EXPECT_EQ(recorder.errors()[0], (std::pair<int, std::string>{1, "[en] id_connection_to_login_server_failed"}))
        << c.name;
    EXPECT_TRUE(log.contains("LoginClient", "malformed login frame")) << c.name;
    EXPECT_FALSE(client->isConnected()) << c.name;
    // Joins the reader: whatever it would still report is in by now.
    client->shutdown();
    EXPECT_EQ(recorder.errors().size(), 1u) << c.name << ": reported once";
    // The recorder ends with this pass of the loop, so the client that points to it is destroyed
    // first.
    client.reset();
  }
}

// Opcodes without a handler are skipped by frame length, so the next frame is still read from the
// right place.
TEST_F(LoginProtocol, UnknownOpcodeIsPrintedAndTheConnectionGoesOn) {
  // Capturing starts before the server can answer, or an early line could escape it.
  testing::internal::CaptureStdout();
  // The last frame holds one byte where the message needs a two-byte number. The error it causes
  // proves that both unknown frames before it have been handled, so the output can be collected.
  answerLoginWith({1, 0, 52, 1, 0, 44, 2, 0, 20, 0});  // 52, 44, then a message of the day cut short
  ASSERT_TRUE(test::eventually([&] { return !listener.errors().empty(); }));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Unknown LOGIN packet ID: 0x34"), std::string::npos);
  EXPECT_NE(out.find("Unknown LOGIN packet ID: 0x2c"), std::string::npos);
}

TEST_F(LoginProtocol, ServerErrorCode4ClosesReportsAndOpensTheGuide) {
  auto guide = std::make_shared<GuideRecorder>();
  // The hook is shared by the whole process, so the test takes it out again at the end.
  PlatformHooks::setGuideLinkHook(guide);
  // Code 4 with its message and no link field.
  answerLoginWith({7, 0, 11, 4, 0, 3, 'o', 'l', 'd'});
  // The guide is the last step: once it has been called, the error must already be reported and
  // the connection closed.
  ASSERT_TRUE(test::eventually([&] { return !guide->list().empty(); }));
  EXPECT_EQ(listener.errors(), (std::vector<std::pair<int, std::string>>{{4, "old"}}));
  EXPECT_EQ(guide->list()[0], (std::pair<std::string, std::string>{"old", ""}));
  EXPECT_FALSE(client->isConnected());
  PlatformHooks::setGuideLinkHook(nullptr);
}

// The same error code with nobody listening: the guide still opens, but the connection stays up.
TEST_F(LoginProtocol, ServerErrorWithoutListenerKeepsTheConnection) {
  auto guide = std::make_shared<GuideRecorder>();
  PlatformHooks::setGuideLinkHook(guide);
  makeClient();
  client->setProgressListener(nullptr);
  // Length 10: after the one-letter text comes the link, with its own length byte 4.
  answerLoginWith({10, 0, 11, 4, 0, 1, 'm', 4, 'l', 'i', 'n', 'k'});
  ASSERT_TRUE(test::eventually([&] { return !guide->list().empty(); }));
  EXPECT_EQ(guide->list()[0], (std::pair<std::string, std::string>{"m", "link"}));
  EXPECT_TRUE(client->isConnected());
  PlatformHooks::setGuideLinkHook(nullptr);
}

// The first call uses up the pending acknowledgement, so the second finds nothing to answer. A
// doubled button press must not send 16 twice.
TEST_F(LoginProtocol, ContinueTwiceAfterOneMessageAsksOnce) {
  answerLoginWith({6, 0, 20, 5, 0, 1, 'M', 0});
  ASSERT_TRUE(test::eventually([&] { return client->isAwaitingMessageAck(); }));
  client->continueAfterMessage();
  client->continueAfterMessage();
  auto session = server->session(0);
  // A frame after both: once the server has it, a second 16 would be in too.
  client->sendFrame({99});
  ASSERT_TRUE(session->waitForOpcode(99));
  auto ops = session->opcodes();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), 16), 1);
}

TEST_F(LoginProtocol, DisconnectWhileTheReaderWaitsReportsOnce) {
  // No bytes at all: the server stays silent and the reader is left blocked, waiting for a frame.
  answerLoginWith({});
  ASSERT_TRUE(server->session(0)->waitForOpcode(3));
  // Closing the connection also wakes the blocked reader with a failure, which must not become a
  // second report.
  client->disconnect();
  // Joins the reader: a report of its own would be in by now.
  client->shutdown();
  EXPECT_EQ(listener.errors().size(), 1u);
  EXPECT_THROW(client->sendWorldChoice(64, 1), IoError) << "not connected";
}

TEST_F(LoginProtocol, FailedConnectThrowsAndTheScreensDisconnectReportsOnce) {
  makeClient();
  // Relies on nothing listening on port 1. The failed connect itself reports nothing; the single
  // report comes from the disconnect below.
  EXPECT_THROW(client->connect("127.0.0.1", 1, 1000), IoError);
  EXPECT_FALSE(client->isConnected());
  client->disconnect();
  EXPECT_EQ(listener.errors(), (std::vector<std::pair<int, std::string>>{{1, "[en] id_connection_to_login_server_failed"}}));
  EXPECT_THROW(client->sendFrame(std::vector<uint8_t>(10, 1)), IoError);
}

// Builds the message from fixed inputs without a connection and reads it back field by field,
// which pins both the order and the width of the fields.
TEST(LoginMessage, FieldsSignatureAndClientName) {
  test::TestApplication app(fw::ApplicationType::iOS);
  test::TestLoginSettings settings;
  test::RecordingLoginHost host;
  LoginConfig config;
  config.secrets = testSecrets();
  LoginClient client(settings, host, config);
  Bytes m = client.buildLoginMessage(17, "pt", "velmar_client", 22, 1700000000123, 0xdeadbeef,
                                     std::string("ios-abc"));
  PacketReader r(m);
  EXPECT_EQ(r.readU8(), 3);
  EXPECT_EQ(r.readU8(), 36);
  EXPECT_EQ(r.readString(), "pt");
  EXPECT_EQ(r.readU8(), 22);
  EXPECT_EQ(r.readU16(), 17);
  EXPECT_EQ(r.readU8(), 0);
  EXPECT_EQ(r.readString(), "velmar_client/ios");
  EXPECT_EQ(r.readU16(), 38);
  EXPECT_EQ(r.readString(), "1700000000123");
  // The nonce is the time in hex, a dash and the random number in hex: 1700000000123 is
  // 18bcfe5687b.
  EXPECT_EQ(r.readString(), "18bcfe5687b-deadbeef");
  EXPECT_EQ(r.readString(), test::FakeLoginServer::expectedSignature(testSecrets().sessionConstant, "1700000000123",
                                                                     "18bcfe5687b-deadbeef", "ios-abc"));
  EXPECT_EQ(r.readString(), "ios-abc");
  // Nothing may follow the device id.
  EXPECT_EQ(r.remaining(), 0u);

  // A name that already has a slash keeps its own suffix, and without a known platform nothing is
  // added.
  EXPECT_EQ(LoginClient::clientNameWithPlatform("velmar_client/custom", fw::ApplicationType::iOS),
            "velmar_client/custom");
  EXPECT_EQ(LoginClient::clientNameWithPlatform("velmar_client", fw::ApplicationType::Headless),
            "velmar_client/unknown");
  EXPECT_EQ(LoginClient::clientNameWithPlatform("velmar_client", std::nullopt), "velmar_client");
  EXPECT_EQ(client.sign(1, "n", std::nullopt),
            test::FakeLoginServer::expectedSignature(testSecrets().sessionConstant, "1", "n", ""));
}

// Replaces OpenSSL's generator with one that gives a fixed byte while it
// lives, so a value taken from it can be recognised on the wire.
class FixedOpenSslRandom {
 public:
  static constexpr unsigned char kByte = 0x5A;
  FixedOpenSslRandom() {
    // Returns 1, which is success in OpenSSL's convention. The lambda captures nothing, so it
    // converts to the plain function pointer the table needs.
    method_.bytes = [](unsigned char* out, int n) {
      std::fill(out, out + n, kByte);
      return 1;
    };
    method_.pseudorand = method_.bytes;
    method_.status = [] { return 1; };
    // OpenSSL keeps the pointer and does not copy the table, so method_ must live until the
    // destructor gives the default generator back.
    RAND_set_rand_method(&method_);
  }
  ~FixedOpenSslRandom() { RAND_set_rand_method(nullptr); }

 private:
  RAND_METHOD method_{};
};

TEST_F(LoginProtocol, TheNonceIsDrawnFromOpenSsl) {
  startServer(script());
  std::optional<test::LoginRequest> request;
  {
    FixedOpenSslRandom fixed;
    login();
    auto session = server->session(0);
    // Waits inside the block, so the fixed generator is still in place when the login is built.
    ASSERT_TRUE(test::eventually([&] { return session->login().has_value(); }));
    request = session->login();
  }
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->signatureValid);
  size_t dash = request->nonce.find('-');
  ASSERT_NE(dash, std::string::npos) << request->nonce;
  // Four bytes of 0x5A read the same in any byte order, so the expected text does not depend on
  // how the number is assembled.
  EXPECT_EQ(request->nonce.substr(dash + 1), "5a5a5a5a");
}

}  // namespace
}  // namespace velmar::logintest
