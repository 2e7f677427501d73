/*
 * Pins the exact bytes that GameRequests builds by comparing each message with a hand-written
 * list. The helpers str and cat assemble the expected lists, and a table pairs each builder with
 * its result. Further tests cover a text too long for a one-byte length, the lookup of the pending
 * account and the platform names. The pending account is static state in GameClient, so its test
 * clears it at the end to keep it from reaching other tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/game/GameClient.h"
#include "net/game/GameRequests.h"

namespace velmar {
namespace {

using Bytes = std::vector<uint8_t>;

// One length byte, then the raw bytes: "dev" becomes 3, 'd', 'e', 'v'. The cast keeps only the low
// eight bits of the size, so this helper is for short strings only.
Bytes str(const std::string& s) {
  Bytes out;
  out.reserve(1 + s.size());
  out.push_back(static_cast<uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct RequestCase {
  const char* name;
  std::function<Bytes()> build;
  Bytes expected;
};

TEST(GameRequestsTest, EveryRequestByteForByte) {
  GameRequests::Credentials creds{"dev", "Bob", "pw"};
  // The eight zero bytes after "dev" have no counterpart in creds: the builder has to add them
  // itself.
  Bytes credsBytes = cat({str("dev"), {0, 0, 0, 0, 0, 0, 0, 0}, str("Bob"), str("pw")});
  // Shared by both create cases, so their expected bytes differ only in the tail that carries the
  // e-mail.
  Bytes pairs = {2,  62, 0, 10, 45, 0, 11, 57, 0, 20, 61, 0, 21, 63, 0, 22, 70, 0, 23, 67, 0,
                 24, 60, 0, 25, 67, 0, 26, 66, 0, 27, 46, 0, 30, 45, 0, 33, 24, 0, 3,  73, 0};
  GameRequests::ClientInfo info{"pt", 22, 17, 0, "velmar_client/ios", 15, 11};

  // Numbers wider than a byte are expected low byte first: 0x0102 in four bytes is 2, 1, 0, 0, and
  // -1 is four times 0xFF. The footer 258 is 0x102, so keeping its low byte gives 2; in the same
  // way 260 becomes 4 in the look tile case. A missing text in message 72 still takes one zero
  // byte, while a missing e-mail in message 13 adds nothing.
  const std::vector<RequestCase> cases = {
      {"3 client info", [&] { return GameRequests::clientInfo(info); },
       cat({{3, 36}, str("pt"), {22, 17, 0, 0}, str("velmar_client/ios"), {12, 0, 15, 11, 0, 38, 0}})},
      {"208 session", [] { return GameRequests::sessionRequest(1000, "3e8-ff", "sig", ""); },
       cat({{208}, str("1000"), str("3e8-ff"), str("sig"), {0}, str("38")})},
      {"12 login", [&] { return GameRequests::login(creds, 1, 2); }, cat({{12}, credsBytes, {1, 2}})},
      {"13 create, no e-mail", [&] { return GameRequests::createCharacter(creds, 14, std::nullopt); },
       cat({{13}, credsBytes, {14}, pairs, {40}})},
      {"13 create with e-mail", [&] { return GameRequests::createCharacter(creds, 14, std::string("a@b")); },
       cat({{13}, credsBytes, {14}, pairs, {40, 225}, str("a@b")})},
      {"14 enter game", [] { return GameRequests::opcodeOnly(14); }, {14}},
      {"70 footer choice", [] { return GameRequests::menuFooterChoice(0x0102, 5); },
       {70, 2, 1, 0, 0, 0, 5, 0, 0, 0}},
      {"71 option, footer 0 sent as 1", [] { return GameRequests::menuOptionChoice(7, 0, -1); },
       {71, 7, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"71 option, footer 258 sent as 2", [] { return GameRequests::menuOptionChoice(7, 258, 0x01020304); },
       {71, 7, 0, 0, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1}},
      {"72 text input", [] { return GameRequests::menuTextInput(7, 2, std::string("ok")); },
       cat({{72, 7, 0, 0, 0, 0, 2, 0, 0, 0}, str("ok")})},
      {"72 no text", [] { return GameRequests::menuTextInput(7, 2, std::nullopt); },
       {72, 7, 0, 0, 0, 0, 2, 0, 0, 0, 0}},
      {"73 menu closed", [] { return GameRequests::menuClosed(0x1234, 0x0506, 7); }, {73, 0x34, 0x12, 6, 5, 7}},
      {"130 look tile", [] { return GameRequests::withPair(130, 3, 260); }, {130, 3, 4}},
      {"150 local speech", [] { return GameRequests::localSpeech("hey"); }, cat({{150}, str("hey")})},
      {"151 channel", [] { return GameRequests::channelMessage("World", "hi"); },
       cat({{151}, str("World"), str("hi")})},
      {"164 take depot item", [] { return GameRequests::withTwoBytes(164, 1, 2); }, {164, 1, 2}},
      {"170 outfit", [] { return GameRequests::setOutfit({1, 2, 3, 4, 5, 6, 7, 8, 9}); },
       {170, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}},
      {"206 crash report", [] { return GameRequests::crashReport("boom"); }, cat({{206, 38, 0}, str("boom")})},
  };
  // EXPECT carries on after a mismatch, so one run names every failing case.
  for (const auto& c : cases) EXPECT_EQ(c.build(), c.expected) << c.name;
}

TEST(GameRequestsTest, LargeCrashReportUsesTheLongForm) {
  Bytes out = GameRequests::crashReport(std::string(20000, 'x'));
  // Three bytes come before the text's length and three make up the length itself. The assert also
  // guards the six-byte slice below.
  ASSERT_EQ(out.size(), 3u + 3u + 20000u);
  // 0xFF stands where a short text has its length byte. The real length follows low byte first:
  // 20000 is 0x4E20, hence 0x20, 0x4E.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{206, 38, 0, 0xFF, 0x20, 0x4E}));
}

TEST(GameRequestsTest, PendingAccountMatchesIgnoringCase) {
  GameClient::setPendingAccount(std::string("Ana"), std::string("ana@example.org"));
  EXPECT_EQ(GameClient::pendingEmailFor(std::string("aNA")), std::optional<std::string>("ana@example.org"));
  EXPECT_EQ(GameClient::pendingEmailFor(std::string("Anna")), std::nullopt);
  // Asking without a name finds nothing, even while an account is pending.
  EXPECT_EQ(GameClient::pendingEmailFor(std::nullopt), std::nullopt);
  // Non-ASCII letters compare by their case too.
  GameClient::setPendingAccount(std::string("\xC3\x89lodie"), std::string("e@x"));
  // The stored name starts with C3 89 and the one asked for with C3 A9, so folding only ASCII
  // letters would miss the match.
  EXPECT_EQ(GameClient::pendingEmailFor(std::string("\xC3\xA9LODIE")), std::optional<std::string>("e@x"));
  GameClient::setPendingAccount(std::string("Ana"), std::nullopt);
  // Setting a name without an e-mail must also drop the address stored earlier.
  EXPECT_EQ(GameClient::pendingEmailFor(std::string("Ana")), std::nullopt);
  GameClient::setPendingAccount(std::nullopt, std::nullopt);
}

TEST(GameRequestsTest, PlatformNames) {
  EXPECT_EQ(GameClient::platformName(fw::ApplicationType::iOS), "ios");
  EXPECT_EQ(GameClient::platformName(fw::ApplicationType::Android), "android");
  EXPECT_EQ(GameClient::platformName(fw::ApplicationType::Desktop), "desktop");
  EXPECT_EQ(GameClient::platformName(fw::ApplicationType::Headless), "unknown");
}

}  // namespace
}  // namespace velmar
