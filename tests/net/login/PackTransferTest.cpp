/*
 * Plays the server's side of a pack transfer by hand to check progress figures, the choice of
 * packs, a refused download and a cancel in the middle. Msg builds payloads and run() starts a
 * login whose server sends a given list (50) in answer to the world choice and leaves the later
 * requests to the test's handler. A pack is then sent as a header (40), a file name (41), chunks
 * (42) and an end mark (43), and the client asks for the next one after that.
 */
#include "LoginTestSupport.h"

namespace velmar::logintest {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian message building for the server side.
class Msg {
 public:
  explicit Msg(int opcode) { bytes_.push_back(static_cast<uint8_t>(opcode)); }
  Msg& u8(int v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // Low byte first: 300 goes out as 44, 1.
  Msg& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  Msg& i32(int32_t v) {
    // Shifting is done on the unsigned value, so negative numbers also come out as their four
    // bytes.
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) u8(static_cast<int>((u >> (8 * i)) & 0xFF));
    return *this;
  }
  Msg& str(const std::string& s) {
    // The length takes one byte, so a string may have at most 255 characters.
    u8(static_cast<int>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // Adds no length of its own; in a chunk the count is written before it with u16.
  Msg& raw(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // A copy, because the builders are temporaries that end with the statement.
  Bytes bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

class PackTransfer : public LoginFixture {
 protected:
  // Starts a login whose server answers the world choice with this pack
  // list and every request with the given handler.
  void run(Bytes packList, std::function<void(test::FakeLoginSession&, const Bytes&)> onRequest) {
    auto s = script();
    // Both are captured by value, since frames arrive after run() has returned. The handler sees
    // everything except 3 and 19, including 18 and 17, so it has to check the opcode itself.
    s.onFrame = [packList, onRequest](test::FakeLoginSession& session, const Bytes& payload) {
      if (payload[0] == 19) {
        session.send(packList);
      } else if (payload[0] != 3) {
        onRequest(session, payload);
      }
      return true;
    };
    startServer(std::move(s));
    login();
  }
};

TEST_F(PackTransfer, ProgressCountsFinishedAndCurrentBytes) {
  // Two graphics packs of 10 bytes each, given as folder, version, size and one more byte. The
  // last four zeros are the counts of the other lists, which are empty.
  Bytes list = Msg(50).u8(2).u8(7).u16(1).i32(10).u8(0).u8(8).u16(1).i32(10).u8(0).u8(0).u8(0).u8(0).u8(0).bytes();
  run(list, [](test::FakeLoginSession& session, const Bytes& request) {
    if (request[0] != 12) return;
    int n = request[1];
    session.send(Msg(40).u8(n).u16(1).i32(10).u8(0).str("main").bytes());
    session.send(Msg(41).str("f.bin").bytes());
    if (n == 7) {
      session.send(Msg(42).u16(10).raw("0123456789").bytes());
    } else {
      // Two chunks for pack 8, so that one reading falls in the middle of a pack.
      session.send(Msg(42).u16(5).raw("01234").bytes());
      session.send(Msg(42).u16(5).raw("56789").bytes());
    }
    session.send(Msg(43).bytes());
  });
  ASSERT_TRUE(server->session(0)->waitForOpcode(17));
  std::vector<float> downloads;
  for (float p : listener.progress()) {
    // Keeps the values that come from counted bytes and drops those of other login steps, such as
    // the 0.5 of the ready message.
    if (p > 0.2f && p <= 1.0f && p != 0.5f && p != 0.7f) downloads.push_back(p);
  }
  ASSERT_EQ(downloads.size(), 3u);
  // The download share runs from 0.2 to 1.0: after pack 7 it is 0.2 + 0.8 * 10 / 20 = 0.6.
  EXPECT_FLOAT_EQ(downloads[0], 0.6f);
  EXPECT_FLOAT_EQ(downloads[1], 0.8f) << "0.2 + 0.8 * 15 / 20";
  EXPECT_FLOAT_EQ(downloads[2], 1.0f);
  auto statuses = listener.statuses();
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Downloading 2 of 2"), statuses.end());
}

TEST_F(PackTransfer, OnlyDictionary40AndTheOggSoundPackAreFetched) {
  // Five lists in a row, each opened by its count. Graphics is empty, and in the dictionary
  // entries the number comes last, after version and size.
  Bytes list = Msg(50)
                   .u8(0)
                   .u8(2).u16(3).i32(4).u8(41).u16(3).i32(4).u8(40)  // dictionaries 41 and 40
                   .u8(1).u16(1).i32(1).str("unused")
                   .u8(2).u16(6).i32(4).str("OGG").u16(2).i32(9).str("wav")
                   .u8(1).u16(1).i32(100).u8(12)  // a map pack: never fetched
                   .bytes();
  // Started before the login, because the map pack line is printed while the list is being read.
  testing::internal::CaptureStdout();
  run(list, [](test::FakeLoginSession& session, const Bytes& request) {
    int folder = request[0] == 13 ? 3 : request[0] == 20 ? 5 : -1;
    if (folder < 0) return;
    // Version 9 in the header differs from the list's 3 and 6 on purpose, so the stored values
    // show which source each key takes.
    session.send(Msg(40).u8(folder).u16(9).i32(4).u8(0).str("main").bytes());
    session.send(Msg(41).str("data.bin").bytes());
    session.send(Msg(42).u16(4).raw("abcd").bytes());
    session.send(Msg(43).bytes());
  });
  auto session = server->session(0);
  ASSERT_TRUE(session->waitForOpcode(17));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[MapGuard] skipped map pack 12 (v1, 100B)"), std::string::npos);
  EXPECT_EQ(session->opcodes(), (std::vector<int>{3, 19, 13, 20, 18, 17}));
  auto sound = session->frames()[3];
  // The request always spells the name in lower case, although the list wrote OGG, while the
  // stored key below keeps the list's spelling.
  EXPECT_EQ(sound, (Bytes{20, 3, 'o', 'g', 'g'}));
  EXPECT_EQ(session->frames()[2], (Bytes{13, 40}));
  const PackStore& store = client->store();
  EXPECT_EQ(store.storedVersion("dict40"), 3);
  EXPECT_FALSE(store.storedVersion("dict41").has_value()) << "other dictionaries are ignored";
  EXPECT_EQ(store.storedVersion("soundOGG"), 6);
  // The wav version is recorded from the list even though that pack is not fetched.
  EXPECT_EQ(store.storedVersion("soundwav"), 2);
  // The folder key takes the header's 9, and soundOGG above takes the list's 6.
  EXPECT_EQ(store.storedVersion("pack5"), 9);
  EXPECT_EQ(readFile(data() / "pack3" / "data.bin"), "abcd");
}

TEST_F(PackTransfer, ARefusedDownloadEndsTheConnectionAtItsFirstData) {
  Bytes list = Msg(50).u8(2).u8(4).u16(1).i32(4).u8(0).u8(8).u16(1).i32(4).u8(0).u8(0).u8(0).u8(0).u8(0).bytes();
  run(list, [](test::FakeLoginSession& session, const Bytes& request) {
    if (request[0] != 12) return;
    int n = request[1];
    // Pack 4 names a folder outside its own: nothing may be written for it,
    // and the login must not go on without it as if nothing happened.
    session.send(Msg(40).u8(n).u16(1).i32(4).u8(0).str(n == 4 ? "a/../../b" : "main").bytes());
    session.send(Msg(41).str("f.bin").bytes());
    for (int i = 0; i < 3; ++i) session.send(Msg(42).u16(4).raw(n == 4 ? "EVIL" : "GOOD").bytes());
    session.send(Msg(43).bytes());
  });
  auto session = server->session(0);
  ASSERT_TRUE(test::eventually([&] { return !listener.errors().empty(); }));
  EXPECT_EQ(listener.errors()[0].first, 1);
  ASSERT_TRUE(test::eventually([&] { return session->isClosed(); }));
  EXPECT_EQ(session->opcodes(), (std::vector<int>{3, 19, 12})) << "pack 8 is not asked for";
  EXPECT_FALSE(client->store().storedVersion("pack4").has_value());
  // The whole tree is compared, so a stray b, pack4 or temporary folder would show up.
  EXPECT_EQ(listTree(data()), (std::vector<std::string>{"packs.properties"}));
}

// The connecting screen's cancel may run inside a report.
class CancellingListener : public test::RecordingLoginListener {
 public:
  LoginClient* client = nullptr;
  void onStatus(const std::string& text) override {
    test::RecordingLoginListener::onStatus(text);
    // Runs on the thread that delivers the report, so disconnect must not wait for that report to
    // return.
    if (text.starts_with("Downloading")) client->disconnect();
  }
};

TEST_F(PackTransfer, ListenerThatDisconnectsFromAReportEndsTheTransferOnce) {
  CancellingListener cancelling;
  makeClient();
  // Set before the login starts, since the first download status already uses it.
  cancelling.client = client.get();
  client->setProgressListener(&cancelling);
  Bytes list = Msg(50).u8(2).u8(7).u16(1).i32(4).u8(0).u8(8).u16(1).i32(4).u8(0).u8(0).u8(0).u8(0).u8(0).bytes();
  // The handler never answers, so the transfer can end only through the listener's disconnect.
  run(list, [](test::FakeLoginSession&, const Bytes&) {});
  ASSERT_TRUE(test::eventually([&] { return !cancelling.errors().empty(); }));
  EXPECT_TRUE(test::eventually([&] { return !client->isConnected(); }));
  // Joins the reader: a second report would be in by now.
  client->shutdown();
  EXPECT_EQ(cancelling.errors().size(), 1u);
  // The cancelled pack must not be recorded as present.
  EXPECT_EQ(client->store().versions().size(), 0u);
}

}  // namespace
}  // namespace velmar::logintest
