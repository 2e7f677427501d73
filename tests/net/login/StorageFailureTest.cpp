/*
 * Makes file system calls fail during a login that downloads packs and checks what the listener
 * hears and what stays on disk. Each case sets up its failure, the client's store gets the failing
 * calls, and a scripted server then offers two packs. The order matters: the calls must be
 * replaced before the login starts, since the first writes happen during it. A last test sends a
 * file path too long to exist, which must not be reported as a storage problem.
 */
#include <cerrno>

#include "FailingFileSystemCalls.h"
#include "LoginTestSupport.h"
#include "core/StorageFailureText.h"
#include "net/login/PackTransfer.h"

namespace velmar::logintest {
namespace {

using Bytes = std::vector<uint8_t>;
using Errors = std::vector<std::pair<int, std::string>>;

const std::string kConnectionFailed = "[en] id_connection_to_login_server_failed";
const std::string kDiskFull = std::string("[en] ") + StorageFailureText::kDiskFullKey;
const std::string kNotWritable = std::string("[en] ") + StorageFailureText::kNotWritableKey;
constexpr int kStorage = PackTransfer::kStorageFailureCode;

// Pack 7 and pack 8, ten bytes each.
test::FakeLoginScript twoPacks(test::FakeLoginScript s) {
  s.sendMotd = true;
  for (int n : {7, 8}) {
    test::FakePack p;
    p.folder = n;
    p.files = {{"a.bin", test::FakePack::bytes("0123456789")}};
    s.graphics[n] = p;
  }
  return s;
}

// One way to break storage, with the exact errors expected in their order. The breakIt function
// can prepare the failing calls, the data folder or both.
struct StorageCase {
  const char* name;
  std::function<void(test::FailingFileSystemCalls& calls, const fs::path& data)> breakIt;
  Errors errors;
};

// GoogleTest prints parameters through this; otherwise it would dump the raw bytes of the struct.
void PrintTo(const StorageCase& c, std::ostream* out) { *out << c.name; }

class StorageFailure : public LoginFixture, public ::testing::WithParamInterface<StorageCase> {};

// Each failure is told once with its reason, after the errors the login
// always gave, and the login ends instead of going on without its packs.
TEST_P(StorageFailure, TheReasonIsToldOnceAndTheLoginEnds) {
  const StorageCase& c = GetParam();
  auto calls = std::make_shared<test::FailingFileSystemCalls>();
  // Runs before the client exists, so a plain file in place of the data folder is already there
  // when the client first looks.
  c.breakIt(*calls, data());
  makeClient();
  client->store().setFileSystemCalls(calls);
  startServer(twoPacks(script()));
  login();
  auto session = server->session(0);
  ASSERT_TRUE(test::eventually([&] { return listener.errors().size() >= c.errors.size(); })) << c.name;
  // Waiting for the close as well gives a surplus error time to arrive, so the exact comparison
  // below can catch it.
  ASSERT_TRUE(test::eventually([&] { return session->isClosed(); }));
  EXPECT_EQ(listener.errors(), c.errors);
  // Nothing is expected here, so the call spends its full 200 ms when the test passes.
  EXPECT_FALSE(session->waitForOpcode(17, 200)) << "no message of the day: the login did not go on";
  EXPECT_FALSE(fs::exists(data() / "pack7" / ".complete"));
  EXPECT_FALSE(fs::exists(data() / "pack7.tmp")) << "nothing half-written is left";
  EXPECT_FALSE(fs::exists(data() / "pack8")) << "no later pack was begun";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorageFailure,
    ::testing::Values(
        // The versions file takes the first write; the pack's data the second.
        StorageCase{"disk_full_while_writing_a_pack",
                    [](test::FailingFileSystemCalls& calls, const fs::path&) { calls.failCall("write", ENOSPC, 2); },
                    {{1, PackTransfer::kWriteError}, {kStorage, kDiskFull}, {1, kConnectionFailed}}},
        StorageCase{"disk_full_from_the_start",
                    [](test::FailingFileSystemCalls& calls, const fs::path&) { calls.limitRoom(0); },
                    {{kStorage, kDiskFull}, {1, PackTransfer::kWriteError}, {1, kConnectionFailed}}},
        StorageCase{"pack_files_refused_by_the_system",
                    [](test::FailingFileSystemCalls& calls, const fs::path&) { calls.failOpensOf("pack7.tmp/", EACCES); },
                    {{kStorage, kNotWritable}, {1, kConnectionFailed}}},
        // A plain file where the data folder belongs stands in for a folder
        // that cannot be written (the tests run as root, past any chmod).
        StorageCase{"data_folder_not_a_folder",
                    [](test::FailingFileSystemCalls&, const fs::path& data) {
                      // Only the parent folders are made; the last part of the path must stay free
                      // for the plain file.
                      fs::create_directories(data.parent_path());
                      test::writeFile(data, "not a folder");
                    },
                    {{kStorage, kNotWritable}, {1, kConnectionFailed}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A server-sent name that cannot be a file is no fault of the disk.
TEST_F(LoginFixture, APackFilePathTooLongForTheFileSystemIsRefusedWithTheUsualError) {
  std::string deep;
  // Gives 20000 * 2 + 5 = 40005 bytes, far beyond the 4096 that Linux allows for a path, yet still
  // within a two-byte length.
  for (int i = 0; i < 20000; ++i) deep += "a/";
  deep += "f.bin";
  auto s = script();
  s.sendMotd = false;
  // Answers the client's frames by their first byte: 19 brings the pack offer, and 12 brings the
  // pack as frames 40 to 43. Returning false leaves other frames to the script's usual handling.
  s.onFrame = [deep](test::FakeLoginSession& session, const Bytes& payload) {
    if (payload[0] == 19) {
      session.send({50, 1, 7, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0});
      return true;
    }
    if (payload[0] != 12) return false;
    session.send({40, 7, 1, 0, 4, 0, 0, 0, 0, 4, 'm', 'a', 'i', 'n'});
    Bytes file;
    file.reserve(4 + deep.size());
    file.push_back(41);
    // The 255 announces a two-byte length, low byte first: 40005 is 0x9C45, sent as 0x45 and then
    // 0x9C.
    file.push_back(255);
    file.push_back(static_cast<uint8_t>(deep.size() & 0xFF));
    file.push_back(static_cast<uint8_t>(deep.size() >> 8));
    file.insert(file.end(), deep.begin(), deep.end());
    session.send(file);
    session.send({42, 4, 0, 'd', 'a', 't', 'a'});
    session.send({43});
    return true;
  };
  startServer(std::move(s));
  login();
  ASSERT_TRUE(test::eventually([&] { return !listener.errors().empty(); }));
  ASSERT_TRUE(test::eventually([&] { return server->session(0)->isClosed(); }));
  // The list holds the usual connection error alone, so no storage reason was told.
  EXPECT_EQ(listener.errors(), (Errors{{1, kConnectionFailed}}));
  EXPECT_EQ(listTree(data()), (std::vector<std::string>{"pack7", "packs.properties"})) << "no folder below the pack's";
}

}  // namespace
}  // namespace velmar::logintest
