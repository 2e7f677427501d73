/*
 * Exercises the way from a text list of relays to the host a login connects to. A list is parsed
 * into keys and hosts, the router looks a chosen region up in it or measures the relays for AUTO,
 * and a fetcher can bring a newer list over HTTPS. The router is reached through static calls, so
 * its settings are shared by the tests and each fixture test puts the defaults back. Router tests
 * write the local list first, then configure, and wait for the refresh before they route when a
 * fetch is involved.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "LocalHttpsServer.h"
#include "TestApplication.h"
#include "TestCertificates.h"
#include "TestLoginSettings.h"
#include "framework/core/Log.h"
#include "net/relay/RegionRouter.h"
#include "net/relay/RelayList.h"
#include "net/relay/RelayListFetcher.h"

namespace velmar {
namespace {

using Entries = std::vector<RelayList::Entry>;

TEST(RelayList, ParsesOnlyWellFormedLines) {
  struct Case {
    const char* text;
    Entries entries;
  };
  // A repeated key, compared without regard to case, keeps its first place and takes the last
  // value: A=1, B=2, a=3 gives A=3 before B=2. Only the first equals sign splits a line, so
  // url=a=b has the value a=b. The last row also shows that a final line without a line break
  // counts.
  const Case cases[] = {
      {"SAOPAULO=relay.sp\n", {{"SAOPAULO", "relay.sp"}}},
      {"  tokyo  =  relay.tk  \r\n", {{"TOKYO", "relay.tk"}}},
      {"=nokey\nempty=\nname:value\n# comment\n\n", {}},
      {"A=1\nB=2\na=3\n", {{"A", "3"}, {"B", "2"}}},
      {"url=a=b\n", {{"URL", "a=b"}}},
      {"A=1\nB=2\nC=3\nb=4\nA=5\nD=6\nc=7", {{"A", "5"}, {"B", "4"}, {"C", "7"}, {"D", "6"}}},
  };
  for (const auto& c : cases) {
    RelayList list = RelayList::parse(c.text);
    EXPECT_EQ(list.entries(), c.entries) << c.text;
    for (const auto& [key, host] : c.entries) EXPECT_EQ(list.find(key), host) << c.text;
    EXPECT_EQ(list.find("NOSUCH"), "");
  }
}

class RegionRouterTest : public ::testing::Test {
 protected:
  test::TestApplication app;

  // The stream is a temporary that closes at the end of its statement, so the list is complete on
  // disk before the router is configured. Without a probe argument the config carries an empty
  // function.
  void configure(const std::string& list, std::function<int64_t(const std::string&)> probe = {}) {
    std::ofstream(app.internalRoot() / "relays.properties") << list;
    RelayConfig config;
    config.probe = std::move(probe);
    RegionRouter::configure(config);
  }
  // The settings would otherwise outlive the test, along with a probe that may refer to its local
  // variables.
  void TearDown() override { RegionRouter::configure(RelayConfig{}); }
};

TEST_F(RegionRouterTest, RouteTable) {
  configure("SAOPAULO=relay.sp\nTOKYO=relay.tk\n", [](const std::string&) { return int64_t{5}; });
  struct Case {
    std::optional<std::string> region;
    std::string host;
    std::string routed;
  };
  const Case cases[] = {
      {"DIRECT", "login.example", "login.example"},
      {std::nullopt, "login.example", "login.example"},
      {"saopaulo", "login.example", "relay.sp"},
      {"TOKYO", "game.example", "relay.tk"},
      {"MARS", "login.example", "login.example"},
      {"TOKYO", "192.168.1.5", "192.168.1.5"},
      {"TOKYO", " localhost ", " localhost "},
      {"AUTO", "127.0.0.1", "127.0.0.1"},
      {"TOKYO", "172.16.0.9", "relay.tk"},
  };
  for (const auto& c : cases) EXPECT_EQ(RegionRouter::route(c.region, c.host), c.routed) << c.host;
  test::TestLoginSettings settings;
  settings.proxyRegion = "tokyo";
  EXPECT_EQ(RegionRouter::route(settings, "login.example"), "relay.tk");
  EXPECT_EQ(RegionRouter::getRegions(), (std::vector<std::string>{"DIRECT", "AUTO", "SAOPAULO", "TOKYO"}));
  EXPECT_EQ(RegionRouter::getDisplayName(std::string("SAOPAULO")), "Saopaulo");
  EXPECT_EQ(RegionRouter::getDisplayName(std::nullopt), "Germany");
  EXPECT_EQ(RegionRouter::getDisplayName(std::string(" direct ")), "Germany");
  EXPECT_EQ(RegionRouter::getDisplayName(std::string("auto")), "Auto");
}

TEST_F(RegionRouterTest, RegionsStartWithDirectAndAutoWithoutAnyList) {
  // No list file is written in this test, so only the two built-in choices can appear.
  RegionRouter::configure(RelayConfig{});
  EXPECT_EQ(RegionRouter::getRegions(), (std::vector<std::string>{"DIRECT", "AUTO"}));
}

TEST_F(RegionRouterTest, AutoChoiceNeedsARelayToWinByMoreThan20Ms) {
  struct Case {
    int64_t direct, a, b;
    std::string chosen;
  };
  const int64_t U = RegionRouter::kUnreachable;
  // The margin is strict: 80 against 59 wins by 21, but 80 against 60 is only 20 and stays direct.
  // It also holds between relays. With 100, 40 and 30, relay.a beats direct by 60 and relay.b is
  // only 10 better, so relay.a stays; with 100, 70 and 40, relay.b is 30 better and takes over.
  const Case cases[] = {
      {80, 59, U, "relay.a"},
      {80, 60, U, "login.example"},
      {100, 50, U, "relay.a"},
      {100, U, 10, "relay.b"},
      {U, U, U, "login.example"},
      {U, 500, U, "relay.a"},
      {100, 70, 40, "relay.b"},
      {100, 40, 30, "relay.a"},
  };
  for (const auto& c : cases) {
    // The row is captured by value, so the probe held by the router does not refer to a loop
    // variable that is gone.
    configure("A=relay.a\nB=relay.b\n", [c](const std::string& host) {
      return host == "relay.a" ? c.a : host == "relay.b" ? c.b : c.direct;
    });
    fw::ScopedLogCapture log;
    EXPECT_EQ(RegionRouter::chooseFastest("login.example"), c.chosen) << c.direct << " " << c.a << " " << c.b;
    if (c.direct == U) {
      EXPECT_TRUE(log.contains("RegionRouter", "(direct=unreachable)"));
    }
  }
}

TEST_F(RegionRouterTest, AutoChoiceIsKeptAsDirectOrRelayForEveryLaterHost) {
  std::atomic<int> probes{0};
  configure("A=relay.a\n", [&](const std::string& host) {
    ++probes;
    return host == "relay.a" ? int64_t{90} : int64_t{10};
  });
  EXPECT_EQ(RegionRouter::route(std::string("AUTO"), "login.example"), "login.example");
  EXPECT_EQ(RegionRouter::autoChoiceText(), "direct");
  // The count is noted instead of being compared with a fixed number, so the test does not depend
  // on how often one choice probes.
  int probed = probes.load();
  // The game server is routed like DIRECT would, not to the login host.
  EXPECT_EQ(RegionRouter::route(std::string("AUTO"), "game.example"), "game.example");
  EXPECT_EQ(probes.load(), probed) << "no second probing";

  // Configuring again drops the remembered direct choice; otherwise the next route would still
  // return login.example.
  configure("A=relay.a\n", [](const std::string& host) { return host == "relay.a" ? int64_t{5} : int64_t{90}; });
  EXPECT_EQ(RegionRouter::route(std::string("AUTO"), "login.example"), "relay.a");
  EXPECT_EQ(RegionRouter::route(std::string("AUTO"), "game.example"), "relay.a");
  EXPECT_EQ(RegionRouter::autoChoiceText(), "relay relay.a");
}

// Listens on addr:port (port 0: any), accepting nothing.
int listenOn(const char* addr, int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, addr, &a.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  // With port 0 the system picks a free port, and reading the bound address back is how the caller
  // learns which one.
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

TEST_F(RegionRouterTest, RealLoopbackProbe) {
  int port = 0;
  int relay = listenOn("127.0.0.2", port);
  ASSERT_GE(relay, 0);
  RelayConfig config;
  config.probePort = port;
  config.probeConnectTimeoutMs = 500;
  RegionRouter::configure(config);
  int64_t up = RegionRouter::probe("127.0.0.2");
  EXPECT_GE(up, 0);
  EXPECT_LT(up, RegionRouter::kUnreachable);
  EXPECT_EQ(RegionRouter::probe("127.0.0.3"), RegionRouter::kUnreachable) << "nothing listens there";
  ::close(relay);
}

// Adds an HTTPS server whose certificate comes from a test authority. Members are built in the
// order they are declared, so the authority must stand before the leaf it signs, and the leaf
// before the server that uses it.
class RelayFetchTest : public RegionRouterTest {
 protected:
  test::TempDir dir{"velmar-ca"};
  test::TestCertificate authority = test::TestCertificates::authority("Velmar Test CA");
  test::TestCertificate leaf = test::TestCertificates::issuedBy(authority, "127.0.0.1");
  test::LocalHttpsServer https{leaf};

  // Writes the authority's certificate to a file on each call and names it as the one to trust.
  // The read timeout of 300 ms is kept well below the 1500 ms used for the late answer.
  RelayConfig fetchConfig() {
    RelayConfig config;
    config.webHost = https.hostAndPort();
    config.caFile = authority.writePem((dir.path() / "ca.pem").string());
    config.fetchConnectTimeoutMs = 1000;
    config.fetchReadTimeoutMs = 300;
    return config;
  }
};

TEST_F(RelayFetchTest, OkAnswerIsReadAndInstalled) {
  // The body mixes a CRLF with an unfinished last line; the fetcher hands both lines back ending
  // in a plain line feed.
  https.setResponse(200, "TOKYO=relay.tk\r\nSP=relay.sp");
  EXPECT_EQ(RelayListFetcher(fetchConfig()).fetch(), "TOKYO=relay.tk\nSP=relay.sp\n");
  EXPECT_EQ(https.lastUserAgent(), "VelMar");
  RegionRouter::configure(fetchConfig());
  RegionRouter::ensureLoaded();
  // Without this wait the route could be asked before the fetched list is in the table.
  RegionRouter::waitForRefresh();
  EXPECT_EQ(RegionRouter::route(std::string("TOKYO"), "login.example"), "relay.tk");
}

TEST_F(RelayFetchTest, OtherStatusesTimeOutsAndUntrustedServersGiveNothing) {
  fw::ScopedLogCapture log;
  https.setResponse(404, "TOKYO=evil");
  EXPECT_EQ(RelayListFetcher(fetchConfig()).fetch(), "");

  // The 1500 ms exceed the read timeout of 300 ms, so the fetch gives up before the answer comes.
  https.setResponse(200, "TOKYO=late", 1500);
  EXPECT_EQ(RelayListFetcher(fetchConfig()).fetch(), "");
  EXPECT_TRUE(log.contains("RegionRouter", "remote relays fetch failed: "));

  // A server whose certificate no trusted authority issued.
  test::TestCertificate stranger = test::TestCertificates::selfSigned("127.0.0.1");
  test::LocalHttpsServer impostor(stranger);
  impostor.setResponse(200, "TOKYO=evil");
  RelayConfig config = fetchConfig();
  config.webHost = impostor.hostAndPort();
  // The time-out above logged the same words, so the old records must go or the next check would
  // pass on them.
  log.sink().clear();
  EXPECT_EQ(RelayListFetcher(config).fetch(), "");
  EXPECT_TRUE(log.contains("RegionRouter", "remote relays fetch failed: "));
  // Zero requests shows that the connection ended in the handshake, before any request was sent.
  EXPECT_EQ(impostor.requestCount(), 0);

  // A certificate from the trusted authority, but for another host.
  test::LocalHttpsServer elsewhere(test::TestCertificates::issuedFor(authority, "DNS:relays.example"));
  elsewhere.setResponse(200, "TOKYO=evil");
  config.webHost = elsewhere.hostAndPort();
  log.sink().clear();
  EXPECT_EQ(RelayListFetcher(config).fetch(), "");
  EXPECT_TRUE(log.contains("RegionRouter", "remote relays fetch failed: "));
  EXPECT_EQ(elsewhere.requestCount(), 0);

  // The table keeps what it had.
  std::ofstream(app.internalRoot() / "relays.properties") << "TOKYO=relay.tk\n";
  // The config still points at the server with the wrong host name, so this refresh fails and the
  // local list has to supply the route.
  RegionRouter::configure(config);
  RegionRouter::ensureLoaded();
  RegionRouter::waitForRefresh();
  EXPECT_EQ(RegionRouter::route(std::string("TOKYO"), "login.example"), "relay.tk");
}

// The HTTP client is opened on the first fetch; a machine without it (or a
// library of that name without its calls) fetches nothing and logs why.
TEST_F(RelayFetchTest, WithoutTheHttpClientLibraryNothingIsFetched) {
  https.setResponse(200, "TOKYO=evil");
  // The first name cannot be opened at all, while zlib can be but lacks the HTTP calls, which
  // makes two different ways to fail with one message.
  for (const char* library : {"libvelmar-no-such-library.so.4", "libz.so.1"}) {
    SCOPED_TRACE(library);
    fw::ScopedLogCapture log;
    EXPECT_EQ(RelayListFetcher(fetchConfig(), {library}).fetch(), "");
    EXPECT_TRUE(log.contains("RegionRouter", "remote relays fetch failed: no HTTP client"));
  }
  EXPECT_EQ(https.requestCount(), 0);
  EXPECT_EQ(RelayListFetcher(fetchConfig()).fetch(), "TOKYO=evil\n") << "the usual library still fetches";
}

// A list body of exactly `bytes` bytes: numbered regions, the last line
// padded with blanks (trimmed away by the parser).
std::string listOfSize(size_t bytes) {
  std::string text;
  // At the sizes used here a line has at most 31 bytes, so the loop leaves at least 34 of the 64
  // held back, enough for the 15 bytes of the last entry. A size below 15 would make the padding
  // length wrap around.
  for (int i = 0; text.size() + 64 < bytes; ++i) text += "REGION" + std::to_string(i) + "=relay" + std::to_string(i) + ".example\n";
  text += "LAST=relay.last";
  text += std::string(bytes - text.size(), ' ');
  return text;
}

TEST_F(RelayFetchTest, ABodyOverOneMebibyteIsRefusedAndTheTableStays) {
  std::string atLimit = listOfSize(RelayListFetcher::kMaxBodyBytes);
  // Pins the limit to 1 MiB, so a changed constant fails here instead of moving the whole test
  // along.
  ASSERT_EQ(atLimit.size(), 1024u * 1024u);
  std::string overLimit = listOfSize(RelayListFetcher::kMaxBodyBytes + 1);
  // With its length announced, and without (the size shows only as it arrives).
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with a length");
    https.setChunked(chunked);
    https.setResponse(200, atLimit);
    std::string fetched = RelayListFetcher(fetchConfig()).fetch();
    // LAST ends the body, so finding it shows that the list was not cut short.
    EXPECT_EQ(RelayList::parse(fetched).find("LAST"), "relay.last") << "a list of exactly 1 MiB is read";

    fw::ScopedLogCapture log;
    https.setResponse(200, overLimit);
    EXPECT_EQ(RelayListFetcher(fetchConfig()).fetch(), "");
    EXPECT_TRUE(log.contains("RegionRouter", "remote relays list refused: larger than 1048576 bytes"));
  }

  // The server still offers the oversized list, whose LAST is relay.last; getting relay.internal
  // shows that nothing of it was installed.
  std::ofstream(app.internalRoot() / "relays.properties") << "LAST=relay.internal\n";
  RegionRouter::configure(fetchConfig());
  RegionRouter::ensureLoaded();
  RegionRouter::waitForRefresh();
  EXPECT_EQ(RegionRouter::route(std::string("LAST"), "login.example"), "relay.internal");
}

}  // namespace
}  // namespace velmar
