/*
 * Runs logins of a real client against a fake login server on the local machine and checks the
 * opcodes the server received, the reports the listener got, and the pack files and versions left
 * on disk. A typical test fills a script, starts the server, calls login() and waits for opcode
 * 17, which the client sends once it is through with the packs. Network work goes on beside the
 * test thread, so results are read after such a wait. Repeated logins share one client and data
 * folder, and session(n) counts connections from 0, so later sessions show what the client
 * remembered.
 */
#include "LoginTestSupport.h"

#include "FakeGameServer.h"
#include "TestGameSettings.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"

namespace velmar::logintest {
namespace {

using test::FakePack;

// The second file sits in a subfolder, so a test that reads it back also proves that nested paths
// inside a pack are created.
FakePack graphicsPack(int folder, int version) {
  FakePack p;
  p.folder = folder;
  p.version = version;
  p.files = {{"7.xml", FakePack::bytes("<pack id=\"7\"/>")}, {"sheets/tiles.png", FakePack::bytes("PNG-BYTES-0123")}};
  return p;
}

// A pack holding one file.
FakePack onePack(int folder, int version, const std::string& file, const std::string& contents) {
  FakePack p;
  p.folder = folder;
  p.version = version;
  p.files = {{file, FakePack::bytes(contents)}};
  return p;
}

class LoginFlow : public LoginFixture {};

// The shortest complete path: the server offers no packs, sends a message of the day, and then
// names the game server. The fake game server is real enough to accept the connection that
// follows.
TEST_F(LoginFlow, NothingToFetchThenMotdThenHandOverToTheGameServer) {
  test::FakeGameServer game;
  test::TestGameSettings gameSettings;
  GameClientHost gameHost;
  NetConfig netConfig;
  // The fake game server checks a signature too, so the game client must hold the same secrets as
  // that server.
  netConfig.secrets = game.secrets();
  auto s = script();
  s.gamePort = game.port();
  s.world = 3;
  startServer(std::move(s));
  makeClient();
  GameClient gameClient(gameSettings, gameHost, client.get(), netConfig);
  client->setGameClient(&gameClient);
  // Acknowledges the message from inside the report itself. This is what makes the client send 16;
  // without it the login would stay waiting for the acknowledgement.
  listener.onMotd = [&](int, const std::string&) { client->continueAfterMessage(); };
  login();

  auto session = server->session(0);
  ASSERT_TRUE(session);
  // The login fields are read after 17 has arrived. By then the server has long since parsed frame
  // 3, so login() holds a value.
  ASSERT_TRUE(session->waitForOpcode(17));
  ASSERT_TRUE(session->login());
  EXPECT_TRUE(session->login()->signatureValid);
  EXPECT_EQ(session->login()->clientName, "velmar_client/desktop");
  EXPECT_EQ(session->login()->deviceId, "desktop-test-device");
  EXPECT_EQ(session->login()->build, 38);

  // Reload tasks run on the render thread, which the test plays by pumping frames inside this
  // wait.
  ASSERT_TRUE(waitForReloads(1));
  EXPECT_FALSE(host.reloads()[0].downloaded()) << "nothing was downloaded";
  // The reload names the pack kinds even when nothing was fetched, so the screens load their
  // assets on this path as well.
  EXPECT_EQ(host.reloads()[0].kinds(), AssetReloadTask::packKinds());

  auto connection = game.waitForConnection(5000);
  ASSERT_TRUE(connection) << "message 100 hands the game server to the game connection";
  // A bare TCP connection is not enough: the session message has to arrive before its signature
  // can be checked.
  EXPECT_TRUE(connection->waitForSession(5000));
  EXPECT_TRUE(connection->session()->signatureValid);
  EXPECT_EQ(settings.defaultWorldNumber.load(), 3);
  EXPECT_EQ(settings.gamePort.load(), game.port());
  EXPECT_EQ(settings.gameHost(), "127.0.0.1");
  EXPECT_EQ(gameClient.loadingListener(), &listener);

  // 3 is the login and 19 the world choice. No 12, 13 or 20 stands between 19 and 18, which shows
  // that no pack was requested, and 16 comes last because it answers the message.
  std::vector<int> expected{3, 19, 18, 17, 16};
  EXPECT_EQ(session->opcodes(), expected);
  ASSERT_EQ(listener.motds().size(), 1u);
  EXPECT_EQ(listener.motds()[0], (std::pair<int, std::string>{7, "Welcome"}));
  EXPECT_TRUE(listener.errors().empty());
  auto statuses = listener.statuses();
  EXPECT_EQ(statuses.front(), "[en] id_connect_to_login_server");
  EXPECT_EQ(statuses.back(), "[en] id_connect_to_game_server");
  // Both connections are closed while gameClient still exists. It is a local and dies at the end
  // of this body, but the login client that was given its address lives until TearDown.
  gameClient.disconnect();
  client->closeSilently();
}

// One pack of each fetched kind: graphics asked for with 12, the dictionary with 13, sound with
// 20. The message of the day is off, so no 16 follows.
TEST_F(LoginFlow, PacksLandCompleteWithVersionsAndTheReloadNamesTheKinds) {
  auto s = script();
  s.graphics[7] = graphicsPack(7, 5);
  FakePack dict = onePack(3, 2, "dictionary040.cli", "DICTIONARY");
  s.dictionary = dict;
  s.dictionaryListVersion = 2;
  FakePack sound = onePack(5, 4, "hit.ogg", "OGGS");
  s.sound = sound;
  s.soundListVersion = 4;
  s.sendMotd = false;
  startServer(std::move(s));
  login();
  auto session = server->session(0);
  ASSERT_TRUE(session->waitForOpcode(17));
  ASSERT_TRUE(waitForReloads(1));
  EXPECT_TRUE(host.reloads()[0].downloaded());
  EXPECT_EQ(host.reloads()[0].kinds(), AssetReloadTask::packKinds());

  EXPECT_EQ(readFile(data() / "pack7" / "sheets" / "tiles.png"), "PNG-BYTES-0123");
  // The marker file belongs to the finished folder, and pack7.tmp, where the download was
  // gathered, must be gone once it has been moved into place.
  EXPECT_TRUE(fs::exists(data() / "pack7" / ".complete"));
  EXPECT_EQ(readFile(data() / "pack3" / "dictionary040.cli"), "DICTIONARY");
  EXPECT_EQ(readFile(data() / "pack5" / "hit.ogg"), "OGGS");
  EXPECT_FALSE(fs::exists(data() / "pack7.tmp"));
  // A second store reads the versions back from disk, so the check does not lean on what the
  // client holds in memory.
  PackStore stored(data());
  ASSERT_TRUE(stored.loadVersions());
  EXPECT_EQ(stored.storedVersion("pack7"), 5);
  EXPECT_EQ(stored.storedVersion("pack3"), 2);
  // Dictionary and sound are stored under two keys: pack3 and pack5 for the folder, dict40 and
  // soundogg for the version given in the server's list. The numbers agree here because the script
  // sets both alike.
  EXPECT_EQ(stored.storedVersion("dict40"), 2);
  EXPECT_EQ(stored.storedVersion("pack5"), 4);
  EXPECT_EQ(stored.storedVersion("soundogg"), 4);

  std::vector<int> expected{3, 19, 12, 13, 20, 18, 17};
  EXPECT_EQ(session->opcodes(), expected);
  auto statuses = listener.statuses();
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Downloading 1 of 3"), statuses.end());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Downloading 3 of 3"), statuses.end());
  auto progress = listener.progress();
  ASSERT_FALSE(progress.empty());
  // The highest value is checked apart from the last one because the bar falls back: it reaches
  // 1.0 with the final byte and drops to 0.5 for the message after it.
  EXPECT_FLOAT_EQ(*std::max_element(progress.begin(), progress.end()), 1.0f) << "all bytes arrived";
  EXPECT_FLOAT_EQ(progress.back(), 0.5f) << "then the ready message";
}

// Three logins with one client: the first fetches, the second finds nothing to do, and the third
// fetches just the dictionary whose list version moved.
TEST_F(LoginFlow, CurrentPacksAreSkippedAndVersionChangesOfDictionaryAndSoundAreSeen) {
  auto s = script();
  s.graphics[7] = graphicsPack(7, 5);
  FakePack dict = onePack(3, 1, "dictionary040.cli", "DICT-V1");
  s.dictionary = dict;
  s.dictionaryListVersion = 1;
  FakePack four = onePack(4, 6, "x.bin", "FOUR");
  // The pack name becomes a folder below the pack's own, so the file lands in pack4/hd/x.bin.
  four.name = "hd";
  s.graphics[4] = four;
  s.sendMotd = false;
  startServer(std::move(s));
  login();
  ASSERT_TRUE(server->session(0)->waitForOpcode(17));
  EXPECT_EQ(readFile(data() / "pack4" / "hd" / "x.bin"), "FOUR");

  // Same list again: everything current, pack 4 included.
  login();
  auto second = server->session(1);
  ASSERT_TRUE(second->waitForOpcode(17));
  // Neither 12 nor 13 appears, so the named pack was recognised as current just like the plain
  // one.
  EXPECT_EQ(second->opcodes(), (std::vector<int>{3, 19, 18, 17}));

  // A new dictionary of the same size under a new version is fetched.
  server->updateScript([](test::FakeLoginScript& s) {
    s.dictionaryListVersion = 2;
    // DICT-V1 and DICT-V2 are both 7 bytes long, so a comparison by size would miss the change and
    // the version has to reveal it.
    s.dictionary->files = {{"dictionary040.cli", FakePack::bytes("DICT-V2")}};
  });
  login();
  auto third = server->session(2);
  ASSERT_TRUE(third->waitForOpcode(17));
  EXPECT_EQ(third->opcodes(), (std::vector<int>{3, 19, 13, 18, 17}));
  EXPECT_EQ(readFile(data() / "pack3" / "dictionary040.cli"), "DICT-V2");
  EXPECT_EQ(client->store().storedVersion("dict40"), 2);
}

// If the new list version were stored before the download finished, a cut connection would leave
// version 2 recorded beside version 1 files, and no later login would fetch them again.
TEST_F(LoginFlow, SoundPackVersionIsRecordedOnlyOnceItsDownloadCompleted) {
  auto s = script();
  FakePack sound = onePack(5, 1, "click.wav", "SND-V1");
  s.sound = sound;
  s.soundListVersion = 1;
  s.sendMotd = false;
  startServer(std::move(s));
  login();
  ASSERT_TRUE(server->session(0)->waitForOpcode(17));
  EXPECT_EQ(server->session(0)->opcodes(), (std::vector<int>{3, 19, 20, 18, 17}));
  EXPECT_EQ(client->store().storedVersion("soundogg"), 1);

  // A new version of the same size, cut off mid-file: the stored version stays.
  server->updateScript([](test::FakeLoginScript& s) {
    s.soundListVersion = 2;
    s.sound->files = {{"click.wav", FakePack::bytes("SND-V2")}};
    s.sound->closeAfterChunks = 1;
  });
  login();
  // This login never reaches 17, so the reported error is the sign that it has ended.
  ASSERT_TRUE(test::eventually([&] { return !listener.errors().empty(); }));
  EXPECT_EQ(readFile(data() / "pack5" / "click.wav"), "SND-V1");
  // The disk is what a restarted client would read, so the old version must have survived there.
  PackStore onDisk(data());
  ASSERT_TRUE(onDisk.loadVersions());
  EXPECT_EQ(onDisk.storedVersion("soundogg"), 1);

  // The next login sees the change and fetches it.
  server->updateScript([](test::FakeLoginScript& s) { s.sound->closeAfterChunks = -1; });
  login();
  // Index 2, because the connection that was cut counts as session 1.
  auto third = server->session(2);
  ASSERT_TRUE(third->waitForOpcode(17));
  EXPECT_EQ(third->opcodes(), (std::vector<int>{3, 19, 20, 18, 17}));
  EXPECT_EQ(readFile(data() / "pack5" / "click.wav"), "SND-V2");
  EXPECT_EQ(client->store().storedVersion("soundogg"), 2);
}

TEST_F(LoginFlow, InterruptedDownloadKeepsThePreviousPackAndTheNextLoginFetchesIt) {
  auto s = script();
  s.graphics[7] = graphicsPack(7, 1);
  s.sendMotd = false;
  startServer(std::move(s));
  login();
  ASSERT_TRUE(server->session(0)->waitForOpcode(17));
  ASSERT_EQ(client->store().storedVersion("pack7"), 1);

  FakePack v2 = graphicsPack(7, 2);
  // Entry 1 is sheets/tiles.png. Its new text differs from the old one, so reading the file later
  // tells which version is in place.
  v2.files[1].second = FakePack::bytes("NEW-PNG-BYTES-4567");
  // Closes the connection partway through the pack, after some of its data has been sent.
  v2.closeAfterChunks = 3;
  server->updateScript([&](test::FakeLoginScript& s) { s.graphics[7] = v2; });
  login();
  ASSERT_TRUE(test::eventually([&] { return !listener.errors().empty(); }));
  EXPECT_EQ(listener.errors().back().first, 1);
  // Polled rather than checked once, since the error may be reported before the temporary folder
  // has been removed.
  EXPECT_TRUE(test::eventually([&] { return !fs::exists(data() / "pack7.tmp"); }));
  EXPECT_EQ(readFile(data() / "pack7" / "sheets" / "tiles.png"), "PNG-BYTES-0123") << "old pack intact";
  EXPECT_TRUE(fs::exists(data() / "pack7" / ".complete"));
  PackStore onDisk(data());
  ASSERT_TRUE(onDisk.loadVersions());
  EXPECT_EQ(onDisk.storedVersion("pack7"), 1);

  server->updateScript([](test::FakeLoginScript& s) { s.graphics[7].closeAfterChunks = -1; });
  login();
  auto third = server->session(2);
  ASSERT_TRUE(third->waitForOpcode(17));
  EXPECT_EQ(readFile(data() / "pack7" / "sheets" / "tiles.png"), "NEW-PNG-BYTES-4567");
  EXPECT_EQ(client->store().storedVersion("pack7"), 2);
}

// The download succeeds here and the last step, renaming the temporary folder, fails. Unlike a cut
// connection this does not end the login: the client logs it, goes on to 17 and leaves the pack
// unrecorded.
TEST_F(LoginFlow, FailedFinalMoveIsLoggedAndLeavesNothingHalfDone) {
  fw::ScopedLogCapture log;
  auto s = script();
  s.graphics[7] = graphicsPack(7, 1);
  s.sendMotd = false;
  startServer(std::move(s));
  makeClient();
  bool fail = true;
  // The renamer holds fail by reference, so clearing the flag later lets the same client's next
  // login move the pack for real.
  client->store().setRenamer([&](const fs::path& from, const fs::path& to) {
    if (fail) throw fs::filesystem_error("rename", from, to, std::make_error_code(std::errc::io_error));
    fs::rename(from, to);
  });
  login();
  ASSERT_TRUE(server->session(0)->waitForOpcode(17));
  EXPECT_TRUE(log.contains("LoginClient", "could not move pack 7 into place"));
  EXPECT_FALSE(fs::exists(data() / "pack7" / ".complete"));
  EXPECT_FALSE(fs::exists(data() / "pack7.tmp")) << "the next attempt starts clean";
  EXPECT_FALSE(client->store().storedVersion("pack7").has_value());

  fail = false;
  login();
  ASSERT_TRUE(server->session(1)->waitForOpcode(17));
  // The 12 is back because no version was stored for pack 7 after the failed move.
  EXPECT_EQ(server->session(1)->opcodes(), (std::vector<int>{3, 19, 12, 18, 17}));
  EXPECT_TRUE(fs::exists(data() / "pack7" / ".complete"));
}

// While a character is being created the client asks for the game server without logging in first,
// and the answer must update the settings and go no further.
TEST_F(LoginFlow, CharacterCreationStoresTheGameServerWithoutConnecting) {
  test::FakeGameServer game;
  test::TestGameSettings gameSettings;
  GameClientHost gameHost;
  NetConfig netConfig;
  netConfig.secrets = game.secrets();
  auto s = script();
  s.gamePort = game.port();
  s.gameHost = "127.0.0.1";
  s.world = 9;
  s.withLeadingByte = true;
  startServer(std::move(s));
  // Set before the request, because the version decides how the answer is read. If the leading
  // byte were not skipped, the fields behind it would be read one byte off and the port would not
  // match.
  settings.protocolVersion = 229;
  makeClient();
  GameClient gameClient(gameSettings, gameHost, client.get(), netConfig);
  client->setGameClient(&gameClient);
  client->connect("127.0.0.1", server->port(), 5000);
  settings.setCreatingCharacter(true);
  client->requestGameServer(settings.getDefaultWorldNumber());
  // World 9 is the signal that the answer was handled. The port is read right after, so it must
  // have been stored by then.
  ASSERT_TRUE(test::eventually([&] { return settings.defaultWorldNumber.load() == 9; }));
  EXPECT_EQ(settings.gamePort.load(), game.port()) << "protocol 229 skips the leading byte";
  // Absence can be shown only by waiting, so this spends 300 ms giving an unwanted connection time
  // to appear.
  EXPECT_FALSE(game.waitForConnection(300));
  client->closeSilently();
}

}  // namespace
}  // namespace velmar::logintest
