/*
 * Checks that a pack download leaves everything outside the client's data folder untouched,
 * whatever paths the server sends. Small builders make the server's messages: 40 begins a pack, 41
 * names a file, 42 carries data and 43 ends the pack. The parameterised test answers the request
 * for pack 7 with one irregular transfer, then expects either a closed connection with error 1 or
 * a normal download of pack 8 and a login that goes on. A last test sends a proper pack 7 while a
 * link stands in its place.
 */
#include "LoginTestSupport.h"

namespace velmar::logintest {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes a length byte and then the raw bytes. The length comes from size(), so a name with a NUL
// inside goes out whole.
void append(Bytes& out, const std::string& s) {
  out.push_back(static_cast<uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

Bytes begin(int folder, int version, int32_t size, const std::string& name) {
  // The unsigned copy gives the shifts below plain bit patterns even for a negative size. A size
  // of 10 goes out as 10, 0, 0, 0.
  auto u = static_cast<uint32_t>(size);
  Bytes out;
  out.push_back(40);
  out.push_back(static_cast<uint8_t>(folder));
  out.push_back(static_cast<uint8_t>(version));
  out.push_back(0);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  out.push_back(0);
  append(out, name);
  return out;
}
Bytes file(const std::string& path) {
  Bytes out;
  out.push_back(41);
  append(out, path);
  return out;
}
// The length takes two bytes, low byte first, so ten bytes of data start with 42, 10, 0. Data
// above 65535 bytes would not fit that length.
Bytes chunk(const std::string& data) {
  Bytes out;
  out.push_back(42);
  out.push_back(static_cast<uint8_t>(data.size()));
  out.push_back(static_cast<uint8_t>(data.size() >> 8));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}
// The parentheses matter: this is one byte of value 43, while braces would make the two bytes 1
// and 43.
Bytes end() { return Bytes(1, 43); }

// A pack list naming pack 7 (10 bytes, version 2) and pack 8 (4 bytes).
Bytes packList() {
  // After the opcode and the count 2, each entry takes eight bytes: pack, version, a zero, the
  // size in four bytes and another zero. The versions and sizes match those in the begin messages
  // for packs 7 and 8.
  return {50, 2, 7, 2, 0, 10, 0, 0, 0, 0, 8, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0};
}

struct HostileCase {
  const char* name;
  std::vector<Bytes> pack7;  // the server's answer to the request of pack 7
  // Data arrives with no file open (refused, unopenable or never named):
  // the connection ends with error 1 instead of the login going on silently.
  bool disconnects;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of a raw
// dump of the struct.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileTransfer : public LoginFixture, public ::testing::WithParamInterface<HostileCase> {
 protected:
  test::TempDir outside{"velmar-outside"};
};

TEST_P(HostileTransfer, NothingOutsideTheDataFolderIsTouched) {
  const HostileCase& c = GetParam();
  writeFile(outside.path() / "keep" / "keep.txt", "keep");
  fs::create_directories(data());
  // A link planted where pack 7 belongs, and one inside pack 4.
  fs::create_directory_symlink(outside.path() / "keep", data() / "pack7");
  fs::create_directories(data() / "pack4");
  fs::create_directory_symlink(outside.path() / "keep", data() / "pack4" / "planted");
  // Taken after keep.txt is written and before the client starts, so any difference at the end
  // comes from the download.
  auto before = listTree(outside.path());

  auto s = script();
  s.sendMotd = false;
  // The second byte of a request with opcode 12 names the pack: 7 gets the messages of the case, 8
  // a proper pack.
  s.onFrame = [c](test::FakeLoginSession& session, const Bytes& payload) {
    if (payload[0] == 19) {
      session.send(packList());
      return true;
    }
    if (payload[0] == 12 && payload[1] == 7) {
      for (const auto& m : c.pack7) session.send(m);
      return true;
    }
    if (payload[0] == 12 && payload[1] == 8) {
      // The announced size 4 equals the length of "GOOD", so a client that has kept its place in
      // the stream can finish this pack.
      for (const auto& m : {begin(8, 1, 4, "main"), file("ok.bin"), chunk("GOOD"), end()}) session.send(m);
      return true;
    }
    return false;
  };
  startServer(std::move(s));
  login();
  auto session = server->session(0);
  if (c.disconnects) {
    // The error is reported while the test thread runs on, so wait for it before looking at the
    // first entry.
    ASSERT_TRUE(test::eventually([&] { return !listener.errors().empty(); })) << c.name;
    EXPECT_EQ(listener.errors()[0].first, 1);
    EXPECT_EQ(listener.errors()[0].second, "[en] id_connection_to_login_server_failed");
    EXPECT_TRUE(test::eventually([&] { return session->isClosed(); })) << "the client ended the connection";
    EXPECT_FALSE(client->isConnected());
    // Closing the connection must not add a second report to the first error.
    EXPECT_EQ(listener.errors().size(), 1u);
    EXPECT_FALSE(session->waitForOpcode(17, 200)) << "the login did not go on";
    EXPECT_FALSE(fs::exists(data() / "pack8")) << "no later download began";
  } else {
    ASSERT_TRUE(session->waitForOpcode(17)) << c.name << ": the stream stayed in step";
    EXPECT_EQ(readFile(data() / "pack8" / "ok.bin"), "GOOD") << "the next download still works";
    // Even when the login goes on, the failed transfer must not leave a recorded version for pack
    // 7.
    EXPECT_FALSE(client->store().storedVersion("pack7").has_value());
  }
  // Closed before the folders are compared, so that a running download cannot change them
  // meanwhile.
  client->closeSilently();
  EXPECT_EQ(listTree(outside.path()), before) << c.name;
  EXPECT_EQ(readFile(outside.path() / "keep" / "keep.txt"), "keep");
  EXPECT_FALSE(fs::exists(data() / "pack7" / ".complete")) << c.name;
  EXPECT_FALSE(fs::exists(data() / "pack7.tmp")) << c.name;
  for (const auto& p : listTree(data())) EXPECT_EQ(p.find(".."), std::string::npos) << p;
}

// The last value of each case says whether the connection must end. In file_that_cannot_be_opened,
// "d/x" makes d a folder, so "d" cannot be opened as a file. The explicit length 7 in nul_in_file
// keeps the text after the NUL. size_mismatch announces 10 bytes and sends 9;
// hidden_file_not_counted sends 5 + 5, but without ".a" only 5 count. A refused name with no data
// after it does not end the connection.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileTransfer,
    ::testing::Values(
        HostileCase{"dotdot_file", {begin(7, 2, 10, "main"), file("../../escape.txt"), chunk("0123456789"), end()}, true},
        HostileCase{"absolute_file",
                    {begin(7, 2, 10, "main"), file("/tmp/velmar-escape.txt"), chunk("0123456789"), end()}, true},
        HostileCase{"backslash_file",
                    {begin(7, 2, 10, "main"), file("..\\..\\escape.txt"), chunk("0123456789"), end()}, true},
        HostileCase{"nul_in_file",
                    {begin(7, 2, 10, "main"), file(std::string("a\0b.txt", 7)), chunk("0123456789"), end()}, true},
        HostileCase{"refused_file_after_a_good_one",
                    {begin(7, 2, 10, "main"), file("a.txt"), chunk("01234"), file("../b.txt"), chunk("56789"), end()},
                    true},
        HostileCase{"file_that_cannot_be_opened",
                    {begin(7, 2, 10, "main"), file("d/x"), chunk("01234"), file("d"), chunk("56789"), end()}, true},
        HostileCase{"dotdot_pack4_folder", {begin(4, 2, 10, ".."), file("x.txt"), chunk("0123456789"), end()}, true},
        HostileCase{"slash_in_pack4_folder",
                    {begin(4, 2, 10, "a/b"), file("x.txt"), chunk("0123456789"), end()}, true},
        HostileCase{"data_before_any_file", {begin(7, 2, 10, "main"), chunk("0123456789"), end()}, true},
        HostileCase{"planted_link_in_pack4",
                    {begin(4, 2, 10, "planted"), file("x.txt"), chunk("0123456789"), end()}, false},
        HostileCase{"size_mismatch", {begin(7, 2, 10, "main"), file("a.txt"), chunk("012345678"), end()}, false},
        HostileCase{"hidden_file_not_counted",
                    {begin(7, 2, 10, "main"), file(".a"), chunk("01234"), file("b"), chunk("56789"), end()}, false},
        HostileCase{"zero_size", {begin(7, 2, 0, "main"), end()}, false},
        HostileCase{"refused_file_without_data",
                    {begin(7, 2, 10, "main"), file("../x.txt"), end()}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the transfer itself is proper: one file whose ten bytes must end up in a real folder. Only
// the link may go; the folder it pointed to has to keep its content.
TEST_F(LoginFixture, PlantedLinkAtThePackFolderIsReplacedByARealFolder) {
  test::TempDir outside{"velmar-outside"};
  writeFile(outside.path() / "keep.txt", "keep");
  fs::create_directories(data());
  fs::create_directory_symlink(outside.path(), data() / "pack7");
  auto s = script();
  s.sendMotd = false;
  test::FakePack p;
  p.folder = 7;
  p.files = {{"a.txt", test::FakePack::bytes("0123456789")}};
  s.graphics[7] = p;
  startServer(std::move(s));
  login();
  // Opcode 17 shows that the login has moved past the downloads, so the folder can be inspected.
  ASSERT_TRUE(server->session(0)->waitForOpcode(17));
  EXPECT_FALSE(fs::is_symlink(data() / "pack7"));
  EXPECT_EQ(readFile(data() / "pack7" / "a.txt"), "0123456789");
  // Had a.txt been written through the link, it would be listed here beside keep.txt.
  EXPECT_EQ(listTree(outside.path()), (std::vector<std::string>{"keep.txt"}));
  client->closeSilently();
}

}  // namespace
}  // namespace velmar::logintest
