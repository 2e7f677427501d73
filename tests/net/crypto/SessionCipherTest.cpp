/*
 * Checks what the client and server must agree on to open a session: the request signature, the
 * nonce's form, the session key and the payload numbering. The client's results are compared with
 * ServerSessionCipher, which works them out for the server's side from the same secrets.
 * Enciphering starts separately for each direction, and from then on each payload uses up one
 * number of that direction. The last test covers how secrets are overridden from the environment
 * and kept out of the log.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeGameServer.h"
#include "ServerSessionCipher.h"
#include "framework/core/Log.h"
#include "net/crypto/ProtocolSecrets.h"
#include "net/crypto/RequestSigner.h"
#include "net/crypto/SessionCipher.h"
#include "net/game/GameRequests.h"

namespace velmar {
namespace {

using Bytes = std::vector<uint8_t>;

// The fake server's own test secrets, so both sides derive from the same values.
ProtocolSecrets secrets() { return test::FakeGameServerOptions::testSecrets(); }

// RFC 4231 test cases 1, 2 and 6 (the last with a key longer than a block).
TEST(RequestSignerTest, HmacSha256Rfc4231) {
  EXPECT_EQ(RequestSigner::hmacSha256Hex(std::string(20, '\x0b'), "Hi There"),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(RequestSigner::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // HMAC first hashes a key longer than SHA-256's 64-byte block, a path that the 20-byte and
  // 4-byte keys above do not take.
  EXPECT_EQ(RequestSigner::hmacSha256Hex(std::string(131, '\xaa'),
                                         "Test Using Larger Than Block-Size Key - Hash Key First"),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(RequestSignerTest, SignedTextAndSignature) {
  // The fields are time, nonce and device identifier joined by bars. The closing 38 is not an
  // argument but is added by signedText() itself.
  EXPECT_EQ(RequestSigner::signedText(1000, "3e8-ff", std::string("ios-abc")), "1000|3e8-ff|ios-abc|38");
  // No device identifier: two bars in a row.
  EXPECT_EQ(RequestSigner::signedText(1000, "3e8-ff", std::nullopt), "1000|3e8-ff||38");
  RequestSigner signer(secrets().sessionConstant);
  std::string s = signer.sign(1000, "3e8-ff", std::nullopt);
  // SHA-256 gives 32 bytes, which are 64 hex digits; the next check allows lower-case ones alone.
  ASSERT_EQ(s.size(), 64u);
  EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(s, test::ServerSessionCipher::hmacHex(secrets().sessionConstant, "1000|3e8-ff||38"));
}

TEST(SessionRequestTest, NonceForm) {
  // Both halves are lower-case hex without padding: 1000 is 3e8, 255 is ff, and 0 still gives one
  // digit.
  EXPECT_EQ(GameRequests::sessionNonce(1000, 0xFFFFFFFFu), "3e8-ffffffff");
  EXPECT_EQ(GameRequests::sessionNonce(1000, 255), "3e8-ff");
  EXPECT_EQ(GameRequests::sessionNonce(1000, 0), "3e8-0");
}

TEST(SessionCipherTest, KeyMatchesTheServersDerivation) {
  auto cipher = SessionCipher::create(secrets(), 38, std::string("dev"), 1700000000123, std::string("n-1"));
  ASSERT_NE(cipher, nullptr);
  // The server's side takes the time as decimal text and the nonce before the device, the order in
  // which they enter the key.
  test::ServerSessionCipher server(secrets(), "1700000000123", "n-1", "dev");
  EXPECT_EQ(cipher->sessionKey(), server.key());
  // Without a device the key material ends with a bar after the nonce.
  auto noDevice = SessionCipher::create(secrets(), 38, std::nullopt, 5, std::string("n"));
  // The key is the SHA-256 of constant, label, time, nonce and device run together; time and nonce
  // are each followed by a bar.
  EXPECT_EQ(noDevice->sessionKey(), test::ServerSessionCipher::sha256(secrets().sessionConstant +
                                                                       secrets().sessionLabel + "5|n|"));
  // The build takes no part.
  auto otherBuild = SessionCipher::create(secrets(), 99, std::nullopt, 5, std::string("n"));
  EXPECT_EQ(otherBuild->sessionKey(), noDevice->sessionKey());
}

TEST(SessionCipherTest, MissingInputsGiveNoCipher) {
  // An empty constant or an absent nonce gives a null pointer and no exception, so callers must
  // check the result. An absent device is allowed, as the test above shows.
  ProtocolSecrets empty = secrets();
  empty.sessionConstant.clear();
  EXPECT_EQ(SessionCipher::create(empty, 38, std::string("d"), 1, std::string("n")), nullptr);
  EXPECT_EQ(SessionCipher::create(secrets(), 38, std::string("d"), 1, std::nullopt), nullptr);
}

TEST(SessionCipherTest, DifferentSessionsGetDifferentKeys) {
  auto a = SessionCipher::create(secrets(), 38, std::string("d"), 1000, GameRequests::sessionNonce(1000, 1));
  auto b = SessionCipher::create(secrets(), 38, std::string("d"), 1001, GameRequests::sessionNonce(1001, 2));
  EXPECT_NE(a->sessionKey(), b->sessionKey());
}

TEST(SessionCipherTest, CountersPerDirectionAgainstTheServer) {
  auto cipher = SessionCipher::create(secrets(), 38, std::string("d"), 77, std::string("4d-9"));
  test::ServerSessionCipher server(secrets(), "77", "4d-9", "d");

  // Off: nothing happens, no counter moves.
  Bytes clear = {1, 2, 3};
  Bytes data = clear;
  // Before a direction is enabled its call must be a pure pass-through. If it counted, the first
  // enciphered payload would not be number 0 and the server could not read it.
  cipher->encipherOutgoing(data.data(), 0, data.size());
  cipher->decipherIncoming(data.data(), 0, data.size());
  EXPECT_EQ(data, clear);
  EXPECT_EQ(cipher->outgoingCounter(), 0u);

  cipher->enableIncoming();
  cipher->enableOutgoing();
  EXPECT_TRUE(cipher->isIncomingEnabled());
  EXPECT_TRUE(cipher->isOutgoingEnabled());
  for (uint64_t n = 0; n < 3; ++n) {
    Bytes payload = {static_cast<uint8_t>(100 + n), 9, 9, 9};
    Bytes sent = payload;
    cipher->encipherOutgoing(sent.data(), 0, sent.size());
    Bytes seen = sent;
    // The server is told the payload number outright, so a client counter that is off by one
    // yields different bytes.
    server.decipherFromClient(n, seen);
    EXPECT_EQ(seen, payload) << n;
    if (n == 1) {
      // A server payload in between moves only the incoming counter.
      Bytes incoming = {42, 43};
      Bytes wire = incoming;
      server.encipherToClient(0, wire);
      // This is the server's payload 0, although the client has already sent two. One shared
      // counter would fail here.
      cipher->decipherIncoming(wire.data(), 0, wire.size());
      EXPECT_EQ(wire, incoming);
    }
  }
  EXPECT_EQ(cipher->outgoingCounter(), 3u);
  EXPECT_EQ(cipher->incomingCounter(), 1u);

  // An empty payload still uses up a number.
  cipher->encipherOutgoing(nullptr, 0, 0);
  EXPECT_EQ(cipher->outgoingCounter(), 4u);

  // The offset is respected.
  Bytes framed = {0xAA, 0xBB, 5, 6};
  // The three payloads and the empty one took numbers 0 to 3, so this one is number 4. The offset
  // moves the place in the buffer and not in the keystream, which is why the server can decipher
  // the two body bytes on their own.
  cipher->encipherOutgoing(framed.data(), 2, 2);
  EXPECT_EQ(framed[0], 0xAA);
  Bytes body(framed.begin() + 2, framed.end());
  server.decipherFromClient(4, body);
  EXPECT_EQ(body, (Bytes{5, 6}));
}

TEST(ProtocolSecretsTest, OverridesAreCheckedAndNeverLogged) {
  const std::string goodConstant(64, 'e');
  // Two good overrides and two bad ones: the session label and the three-letter incoming label are
  // rejected, while the two-letter outgoing label is accepted.
  std::map<std::string, std::string> env = {
      {ProtocolSecrets::kEnvSessionConstant, goodConstant},
      {ProtocolSecrets::kEnvSessionLabel, "too-short"},
      {ProtocolSecrets::kEnvOutgoingLabel, "AB"},
      {ProtocolSecrets::kEnvIncomingLabel, "CDE"},
  };
  // Must exist before the secrets are read, since it is during that read that the rejections are
  // logged.
  fw::ScopedLogCapture capture;
  ProtocolSecrets s = ProtocolSecrets::fromEnvironment([&](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
  EXPECT_EQ(s.sessionConstant, goodConstant);
  // A rejected override falls back to the default for that field and leaves the others as they
  // were given.
  EXPECT_EQ(s.sessionLabel, ProtocolSecrets::defaults().sessionLabel);
  EXPECT_EQ(s.outgoingLabel, "AB");
  EXPECT_EQ(s.incomingLabel, ProtocolSecrets::defaults().incomingLabel);
  EXPECT_TRUE(s.isValid());
  EXPECT_TRUE(ProtocolSecrets::defaults().isValid());
  // The log names the variable that was rejected. The loop below checks that neither the rejected
  // texts nor the accepted constant appear in a record.
  EXPECT_TRUE(capture.contains("GameClient", ProtocolSecrets::kEnvSessionLabel));
  for (const auto& record : capture.sink().records()) {
    EXPECT_EQ(record.text.find("too-short"), std::string::npos);
    EXPECT_EQ(record.text.find("CDE"), std::string::npos);
    EXPECT_EQ(record.text.find(goodConstant), std::string::npos);
  }
  // The same length passed with a lower-case e, so it is the upper case that is refused.
  EXPECT_FALSE(ProtocolSecrets::isValidConstant(std::string(64, 'E')));
}

}  // namespace
}  // namespace velmar
