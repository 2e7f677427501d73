/*
 * Tests TLS connections that trust a server by the fingerprint of its certificate instead of by an
 * authority. An echo server with a fresh self-signed certificate sends back what it gets, so one
 * socket can check writing, reading, time limits and closing. The pin check is also called
 * directly, without a network. The last test goes through the login client, where settings choose
 * the port and the config supplies the pin.
 */
#include "LoginTestSupport.h"

#include <cstring>

#include "TestCertificates.h"
#include "ThreadProbe.h"
#include "TlsEchoServer.h"
#include "framework/core/TextUtil.h"
#include "net/socket/CertificateError.h"
#include "net/socket/IoError.h"
#include "net/socket/PinnedTrustManager.h"
#include "net/socket/StreamSocket.h"
#include "net/socket/TlsSocketFactory.h"

namespace velmar::logintest {
namespace {

// The certificate is declared before the echo server because the server is built from it.
class TlsTest : public ::testing::Test {
 protected:
  test::TestCertificate cert = test::TestCertificates::selfSigned("127.0.0.1");
  test::TlsEchoServer echo{cert};
};

std::string upper(std::string s) {
  // The cast to unsigned char is needed since toupper is undefined for negative values other than
  // EOF.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST_F(TlsTest, PinnedSelfSignedServerIsAcceptedInAnyCase) {
  for (const std::string& pin : {cert.sha256Hex(), upper(cert.sha256Hex())}) {
    auto socket = TlsSocketFactory::connect("127.0.0.1", echo.port(), 3000, pin);
    const uint8_t frame[] = {3, 0, 19, 64, 1};
    socket->writeAll(frame, sizeof frame);
    uint8_t back[5] = {0};
    size_t got = 0;
    // A stream may deliver the five bytes in pieces, so reading goes on until all are there; a
    // result of 0 would mean the end and must not loop forever.
    while (got < sizeof back) {
      size_t n = socket->read(back + got, sizeof back - got);
      ASSERT_GT(n, 0u);
      got += n;
    }
    EXPECT_EQ(std::memcmp(frame, back, sizeof frame), 0);
    socket->close();
  }
}

TEST_F(TlsTest, ReadWithinWaitsOnlyItsTime) {
  auto socket = TlsSocketFactory::connect("127.0.0.1", echo.port(), 3000, cert.sha256Hex());
  uint8_t back[5] = {0};
  // Nothing has been sent, so the echo has nothing to return. The exchange after it shows that a
  // time-out leaves the connection usable.
  EXPECT_THROW(socket->readWithin(back, sizeof back, 100), ReadTimeoutError);
  const uint8_t frame[] = {3, 0, 19, 64, 1};
  socket->writeAll(frame, sizeof frame);
  size_t got = 0;
  while (got < sizeof back) {
    size_t n = socket->readWithin(back + got, sizeof back - got, 3000);
    ASSERT_GT(n, 0u);
    got += n;
  }
  EXPECT_EQ(std::memcmp(frame, back, sizeof frame), 0);
  socket->close();
  // After a close on this side the read reports the end of the stream at once instead of throwing.
  EXPECT_EQ(socket->readWithin(back, 1, 3000), 0u);
}

TEST_F(TlsTest, WrongPinIsRefusedInTheHandshake) {
  // Made for the same host name but with its own key, so only the fingerprint tells the two
  // certificates apart.
  test::TestCertificate other = test::TestCertificates::selfSigned("127.0.0.1");
  try {
    TlsSocketFactory::connect("127.0.0.1", echo.port(), 3000, other.sha256Hex());
    FAIL() << "connected";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "Server certificate pin mismatch");
  }
  EXPECT_THROW(TlsSocketFactory::connect("127.0.0.1", echo.port(), 3000, ""), IoError) << "no pin trusts nobody";
}

TEST(PinnedTrustManager, ChecksOnlyTheServersOwnCertificate) {
  test::TestCertificate cert = test::TestCertificates::selfSigned("x");
  PinnedTrustManager manager(upper(cert.sha256Hex()));
  EXPECT_NO_THROW(manager.checkServerTrusted({cert.der()}, "ECDHE"));
  try {
    manager.checkServerTrusted({}, "ECDHE");
    FAIL();
  } catch (const CertificateError& e) {
    EXPECT_STREQ(e.what(), "No server certificate presented");
  }
  // The pinned certificate stands second here. Only the first in the chain is the server's own, so
  // the match further back does not help.
  EXPECT_THROW(manager.checkServerTrusted({test::TestCertificates::selfSigned("y").der(), cert.der()}, "ECDHE"),
               CertificateError);
  EXPECT_EQ(TlsSocketFactory::toHex({0x00, 0xAB, 0x0f}), "00ab0f");
}

TEST_F(TlsTest, CloseEndsABlockedReadFromAnotherThread) {
  auto socket = TlsSocketFactory::connect("127.0.0.1", echo.port(), 3000, cert.sha256Hex());
  std::atomic<bool> ended{false};
  std::atomic<pid_t> readerId{0};
  std::thread reader([&] {
    readerId.store(test::ThreadProbe::currentId());
    uint8_t b[4];
    // Both a normal return and an IoError are accepted, since the test asks only that the read
    // ends.
    try {
      socket->read(b, sizeof b);
    } catch (const IoError&) {
    }
    ended.store(true);
  });
  // Closing before the reader is blocked in the system call would not test the wake-up, so the
  // thread's state is polled first.
  EXPECT_TRUE(test::eventually([&] { return readerId.load() != 0 && test::ThreadProbe::blockedInRead(readerId.load()); }, 30000))
      << "the read never blocked";
  socket->close();
  reader.join();
  EXPECT_TRUE(ended.load());
}

// With the switch on, the login goes to the TLS port whatever port the caller
// passes; the echo sends the login back, which the client does not know.
TEST_F(LoginFixture, TlsSwitchUsesTheTlsPortAndThePin) {
  test::TestCertificate cert = test::TestCertificates::selfSigned("127.0.0.1");
  test::TlsEchoServer echo(cert);
  settings.tls = true;
  settings.loginTlsPort = echo.port();
  LoginConfig c = config();
  c.servers.certificatePin = cert.sha256Hex();
  client = std::make_unique<LoginClient>(settings, host, c);
  client->setProgressListener(&listener);
  testing::internal::CaptureStdout();
  // Port 1 is a decoy: the handshake counted below can only come from the port in the settings.
  client->connect("127.0.0.1", 1, 3000);
  client->sendWorldChoice(64, 1);
  ASSERT_TRUE(test::eventually([&] { return echo.handshakes() == 1; }));
  // A message of the day after it comes back behind the choice: once the
  // client waits for its acknowledgement, the choice has been handled.
  client->sendFrame({20, 5, 0, 1, 'M', 0});
  EXPECT_TRUE(test::eventually([&] { return client->isAwaitingMessageAck(); }));
  std::string out = testing::internal::GetCapturedStdout();
  // The choice goes out with 19 as its packet number, which is the 0x13 in this message.
  EXPECT_NE(out.find("Unknown LOGIN packet ID: 0x13"), std::string::npos);
  client->closeSilently();

  // This pin has the right length but belongs to another certificate, so the refusal comes from
  // the comparison.
  c.servers.certificatePin = std::string(64, 'a');
  client = std::make_unique<LoginClient>(settings, host, c);
  EXPECT_THROW(client->connect("127.0.0.1", 1, 3000), IoError);
}

}  // namespace
}  // namespace velmar::logintest
