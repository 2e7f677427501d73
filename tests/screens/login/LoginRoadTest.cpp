/*
 * Follows a login from the form to the game server, with fake servers in the same process and
 * frames run by hand. Login workers connect in the background, while their results reach the
 * screens in later frames, so a test has to release or join the workers and then run frames before
 * it judges the outcome. The first tests check the bytes that arrive. Others leave a login or
 * replace its screen at awkward moments and check that the successor is untouched and the old
 * screen is freed. Derived fixtures add a closed port, a download held halfway and a slow
 * download.
 */
#include "LoginRoadFixture.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "BlockingCredentialStore.h"
#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "assets/Assets.h"
#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/SavedPasswords.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/scene/ProgressBar.h"
#include "framework/scene/TextField.h"
#include "net/crypto/ProtocolSecrets.h"
#include "net/login/LoginClient.h"
#include "net/wire/PacketReader.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/PasswordScreen.h"
#include "screens/VocationSelectScreen.h"

namespace velmar::test {
namespace {

TEST_F(LoginRoadTest, AddingACharacterSignsTheLoginChoosesTheTileSizeAndReachesTheGameServer) {
  addCharacter(U"alice", U"hunter2");
  auto session = loginServer->session(0);
  ASSERT_TRUE(session);
  ASSERT_TRUE(serverSaw(session, 19));
  ASSERT_TRUE(session->login());
  EXPECT_TRUE(session->login()->signatureValid);
  std::vector<uint8_t> worldChoice;
  for (const auto& frame : session->frames()) {
    // The empty check comes first because frame[0] needs a byte. If no frame matches, worldChoice
    // stays empty and the comparison below fails.
    if (!frame.empty() && frame[0] == 19) worldChoice = frame;
  }
  EXPECT_EQ(worldChoice, (std::vector<uint8_t>{19, static_cast<uint8_t>(settings().getTileSize()), 1}));

  ASSERT_TRUE(acknowledgeMessage());
  // The argument is the number of connections already made; the helper waits until there are more.
  auto connection = nextGameConnection(0);
  ASSERT_TRUE(connection) << "the hand-over connects the game connection; screen shows: "
                          << game.getLoadingScreen()->getStatusText();
  auto login = gameServerSaw(connection, 12);
  ASSERT_TRUE(login);
  const GameLogin request = readGameLogin(login->payload);
  // The name was typed in lower case and arrives capitalised, while the password keeps its typed
  // form.
  EXPECT_EQ(request.name, "Alice");
  EXPECT_EQ(request.password, ClientUtils::scramble("hunter2"));
  EXPECT_EQ(game.getGameClient().loadingListener(), game.getLoadingScreen().get());
}

TEST_F(LoginRoadTest, AThaiPasswordRememberedAndUsedAgainSendsTheSameBytes) {
  // Eight code points that each take three bytes in UTF-8, 24 bytes in all, so cutting them to
  // single bytes anywhere on the way would show.
  const std::u32string thai = U"\u0E23\u0E2B\u0E31\u0E2A\u0E1C\u0E48\u0E32\u0E19";
  addCharacter(U"somchai", thai);
  ASSERT_TRUE(acknowledgeMessage());
  auto first = nextGameConnection(0);
  ASSERT_TRUE(first);
  auto firstLogin = gameServerSaw(first, 12);
  ASSERT_TRUE(firstLogin);
  // Ends the first visit's game connection, so that the second login has to open its own.
  game.getGameClient().disconnect();

  // The next visit: the password screen for the saved entry, untouched.
  auto screen = PasswordScreen::create(game, "Somchai", settings().getSavedCharacters()[0].getWorldNumber());
  game.setScreen(screen);
  settle();
  ASSERT_TRUE(screen->usesRememberedPassword());
  tap(screen->getOkButton());
  // acknowledgeMessage succeeds only if the message view appears, so the news kept from the first
  // login is cleared before waiting for it again.
  ConfigManager::storeNews(nullptr, 0, std::nullopt);
  ASSERT_TRUE(acknowledgeMessage());
  auto second = nextGameConnection(1);
  ASSERT_TRUE(second);
  auto secondLogin = gameServerSaw(second, 12);
  ASSERT_TRUE(secondLogin);
  EXPECT_EQ(readGameLogin(secondLogin->payload).password, readGameLogin(firstLogin->payload).password);
  // Two empty passwords would also be equal, so the comparison above needs this one beside it.
  EXPECT_FALSE(readGameLogin(secondLogin->payload).password.empty());
  // The remembered form reads back as the typed password, every unit of it.
  EXPECT_EQ(ClientUtils::decodeStoredPassword(settings().getSavedCharacters()[0].getPassword()),
            fw::TextEditModel::toUtf8(thai));
}

int count(const std::vector<int>& opcodes, int opcode) {
  return static_cast<int>(std::count(opcodes.begin(), opcodes.end(), opcode));
}

TEST_F(LoginRoadTest, AVocationSignInLeftByBackTouchesNotTheLoginAfterIt) {
  // Last: a late failure, the login server refusing the left sign-in's connect.
  for (const bool lateConnectFails : {false, true}) {
    SCOPED_TRACE(lateConnectFails ? "its connect fails late" : "its connect succeeds late");
    // Sessions of the first round stay counted, so the indices below are relative to this: the
    // login of round one is session 0 and that of round two is session 1.
    const size_t before = loginServer->sessionCount();
    ConfigManager::storeNews(nullptr, 0, std::nullopt);
    auto vocation = VocationSelectScreen::create(game);
    game.setScreen(vocation);
    settle();
    // The hold covers just the tap below. Once holding stops, the worker of the next login runs at
    // once, while the sign-in's worker stays held until release.
    HeldWorkers held(game.getLoginWorkers());
    tap(vocation->getOkButton());
    held.stopHolding();
    EXPECT_TRUE(key(fw::Keys::ESCAPE));
    settle();
    ASSERT_NE(current<MainMenuScreen>(), nullptr);

    // The next login, waiting at the message of the day.
    addCharacter(U"alice", U"hunter2");
    auto connecting = game.getLoadingScreen();
    auto session = loginServer->session(before);
    ASSERT_TRUE(session);
    ASSERT_TRUE(frameUntil([&] { return connecting->getView() == ConnectingScreen::View::Message; }));
    // Has to wait until the next login has its session, since that login would be refused too.
    // From here on only the held worker's late connect can run into the refusal.
    if (lateConnectFails) loginServer->stopAccepting();

    // The order matters: joinAll before release would wait for a worker that is still held, and
    // without the frames anything the worker posted would not have run when the checks are made.
    held.release();
    game.getLoginWorkers().joinAll();
    frames(5);
    EXPECT_EQ(connecting->getView(), ConnectingScreen::View::Message) << connecting->getStatusText();
    EXPECT_TRUE(game.getLoginClient().isConnected());
    EXPECT_TRUE(game.getLoginClient().isAwaitingMessageAck());
    EXPECT_EQ(loginServer->session(before + 1, 1000), nullptr) << "the left sign-in connected again";
    EXPECT_FALSE(session->isClosed());
    // One opcode 3 and no 16: the session carries the login's own request once and nothing of the
    // sign-in that was left.
    EXPECT_EQ(count(session->opcodes(), 3), 1);
    EXPECT_EQ(count(session->opcodes(), 16), 0);
    game.getLoginClient().closeSilently();
  }
}

TEST_F(LoginRoadTest, ALoginLeftOnTheConnectingScreenTouchesNotTheSignInAfterIt) {
  // Holding starts before addCharacter because that helper submits the form with Enter, which
  // starts the worker.
  HeldWorkers held(game.getLoginWorkers());
  addCharacter(U"alice", U"hunter2");
  held.stopHolding();
  ASSERT_NE(current<ConnectingScreen>(), nullptr);
  EXPECT_TRUE(key(fw::Keys::ESCAPE));
  settle();
  ASSERT_NE(current<MainMenuScreen>(), nullptr);

  auto vocation = VocationSelectScreen::create(game);
  game.setScreen(vocation);
  settle();
  tap(vocation->getOkButton());
  ASSERT_TRUE(frameUntil([&] { return current<CreateCharacterScreen>() != nullptr; }));
  // The held login has not connected yet, so the sign-in made after it gets session 0.
  auto session = loginServer->session(0);
  ASSERT_TRUE(serverSaw(session, 16));

  held.release();
  game.getLoginWorkers().joinAll();
  frames(5);
  EXPECT_NE(current<CreateCharacterScreen>(), nullptr);
  EXPECT_TRUE(game.getLoginClient().isConnected());
  EXPECT_EQ(loginServer->session(1, 1000), nullptr) << "the left login connected again";
  EXPECT_FALSE(session->isClosed());
  // Opcode 19 belongs to a login that chooses its world; seeing it here would mean that the left
  // login had written into the sign-in's session.
  EXPECT_EQ(count(session->opcodes(), 19), 0);
}

TEST_F(LoginRoadTest, APasswordSaveTheKeyringHoldsLeavesTheLoginGoingAndTheScreenDrawing) {
  auto held = std::make_shared<BlockingCredentialStore>();
  settings().setCredentialStore(held);
  auto batches = std::make_shared<std::vector<std::shared_ptr<fw::RecordingBatch>>>();
  auto makeBatch = game.steps().makeScreenBatch;
  // Every screen batch made from now on is recorded and kept in the list. The lambda shares
  // ownership of the list, so it stays valid for as long as the game keeps the lambda.
  game.steps().makeScreenBatch = [batches] {
    batches->push_back(std::make_shared<fw::RecordingBatch>());
    return batches->back();
  };
  // The store has to be blocking before the form is submitted, or the save could finish before the
  // test looks.
  held->hold();
  addCharacter(U"alice", U"hunter2");
  ASSERT_TRUE(held->waitForHeldCall()) << "the password is being saved";
  ASSERT_NE(current<ConnectingScreen>(), nullptr);
  // The last batch made belongs to the newest screen, so it is read only after the connecting
  // screen is known to be current.
  const std::shared_ptr<fw::RecordingBatch> drawing = batches->back();
  const int before = drawing->endCount();
  auto session = loginServer->session(0);
  ASSERT_TRUE(session);
  ASSERT_TRUE(serverSaw(session, 19)) << "the login went on";
  frames(10);
  // Each of the ten frames has to end the batch at least once. More is allowed, because serverSaw
  // has also run frames since the count was taken.
  EXPECT_GE(drawing->endCount(), before + 10) << "the connecting screen drew its frames";
  EXPECT_EQ(held->heldCalls(), 1) << "all while the keyring still asks";

  held->release();
  // Waiting for the store makes sense only after the release; until then the save cannot finish.
  settleStore();
  std::string saved;
  const int world = settings().getSavedCharacters().at(0).getWorldNumber();
  EXPECT_EQ(held->get(SavedPasswords::keyOf("Alice", world), saved), CredentialStore::Result::Ok);
  EXPECT_EQ(saved, "hunter2");
  game.steps().makeScreenBatch = makeBatch;
}

class ClosedPortTest : public ScreensTest {
 protected:
  // Static, because its result is an argument of the base class constructor, when the fixture's
  // own members do not exist yet.
  static ClientConfig closedPort() {
    ClientConfig c = config9();
    c.loginPort = closedLoopbackPort();
    return c;
  }
  ClosedPortTest() : ScreensTest(1280, 720, closedPort()) {}
};

TEST_F(ClosedPortTest, AClosedLoginPortShowsTheConnectFailureWithCodeOne) {
  auto screen = AddCharacterScreen::create(game);
  game.setScreen(screen);
  settle();
  screen->getNameField().setText("Dana");
  screen->getPasswordField().setText("pw");
  screen->submit();
  auto connecting = game.getLoadingScreen();
  // Joining first makes sure that the failed connect has been reported; the frames then carry the
  // report to the screen.
  game.getLoginWorkers().joinAll();
  frames(2);
  EXPECT_EQ(connecting->getView(), ConnectingScreen::View::Error);
  // The text's id is expected here because this fixture loads no language file; DownloadTest
  // writes one and gets real words.
  EXPECT_EQ(connecting->getStatusText(), "id_connection_to_login_server_failed");
  EXPECT_EQ(fw::Application::current().getPreferences(ConfigManager::kPreferencesName).getInteger("last_error_id"), 1);
}

// A pack that the server streams in small chunks and holds halfway until
// the test lets it go on.
class DownloadTest : public LoginRoadTest {
 protected:
  // Called while the base class is still being built, so it may only store the pointer. The
  // members behind it are used when chunks are sent, which takes a login and therefore a finished
  // fixture.
  static FakeLoginScript withPack(DownloadTest* self) {
    FakeLoginScript s;
    s.sendMotd = false;
    s.chunkSize = 64;
    FakePack pack;
    pack.folder = 7;
    pack.version = 3;
    // 4096 bytes in chunks of 64 make 64 chunks, so stopping after chunk 20 leaves the download
    // well short of its end.
    std::vector<uint8_t> bytes(4096);
    // The product is cut to one byte: byte 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    pack.files = {{"7.xml", FakePack::bytes("<pack id=\"7\"/>")}, {"sheets/big.bin", bytes}};
    pack.afterChunk = [self](int sent) {
      if (sent != 20) return;
      std::unique_lock<std::mutex> lock(self->mutex_);
      self->halfway_ = true;
      self->changed_.notify_all();
      // Waiting gives up the mutex, so the test can read halfway_ meanwhile. The condition covers
      // a release that came first, and the ten seconds keep a broken test from blocking the server
      // for good.
      self->changed_.wait_for(lock, std::chrono::seconds(10), [self] { return self->released_; });
    };
    s.graphics[7] = pack;
    return s;
  }
  DownloadTest() : LoginRoadTest(withPack(this)) {
    std::filesystem::create_directories(app.internalRoot() / "lang" / "en");
    std::ofstream out(app.internalRoot() / "lang" / "en" / "velmar_lang_en.xml");
    out << "<xliff><file><body><trans-unit id=\"id_downloading_game_data_counter_d_of_maxcounter_d\">"
           "<source>Downloading %d of %d</source></trans-unit></body></file></xliff>";
    // Closing flushes the file, which has to be complete before the language is loaded from it.
    out.close();
    Assets::loadLanguage();
  }
  // A test that stops at an ASSERT does not get to its own release, so the server's wait is ended
  // here, before the base destructors shut things down. Releasing twice does no harm.
  ~DownloadTest() override { release(); }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the waiting side cannot miss the change between testing the flag and
    // going to sleep.
    released_ = true;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  // Both flags are shared between the server's chunk callback and the test, and are read and
  // written under mutex_.
  bool halfway_ = false;
  bool released_ = false;
};

TEST_F(DownloadTest, TheBarAndTheCounterShowTheDownloadAsItArrivesAndThePackLandsWhole) {
  addCharacter(U"bram", U"pw");
  ASSERT_TRUE(frameUntil([this] {
    std::lock_guard<std::mutex> lock(mutex_);
    return halfway_;
  }));
  auto connecting = game.getLoadingScreen();
  ASSERT_TRUE(frameUntil([&] { return connecting->getProgress() > 0; }));
  // The reports posted so far, however many frames their budget takes.
  ASSERT_TRUE(frameUntil([&] { return connecting->getStatusText() == "Downloading 1 of 1"; }));
  EXPECT_GT(connecting->getProgress(), 0.0f);
  // Certain to hold because the server is still stopped after chunk 20.
  EXPECT_LT(connecting->getProgress(), 1.0f);
  EXPECT_EQ(connecting->getStatusText(), "Downloading 1 of 1");
  EXPECT_TRUE(connecting->getStatusLabel().isVisible());
  EXPECT_TRUE(connecting->getProgressBar().isVisible());
  release();
  auto session = loginServer->session(0);
  ASSERT_TRUE(serverSaw(session, 17));
  const auto folder = app.localRoot() / "VELMAR" / "pack7";
  // The marker file is waited for before the size is checked, so the check does not meet a file
  // that is still being written.
  ASSERT_TRUE(frameUntil([&] { return std::filesystem::exists(folder / ".complete"); }));
  EXPECT_EQ(std::filesystem::file_size(folder / "sheets" / "big.bin"), 4096u);
}

// The connecting screen of a login is replaced and dropped while the login
// server still reports to it, and a worker finishes after its form was left.
TEST_F(LoginRoadTest, ReplacedScreensAndLateWorkersStayCleanWhileTheServerKeepsReporting) {
  addCharacter(U"cato", U"pw");
  // Weak pointers watch the screens without keeping them alive, which the expired() checks below
  // depend on.
  std::weak_ptr<ConnectingScreen> first = game.getLoadingScreen();
  std::weak_ptr<FrontEndScreen> form;
  {
    // A second login from a new form while the first still runs.
    auto again = AddCharacterScreen::create(game);
    form = again;
    game.setScreen(again);
    again->getNameField().setText("Dora");
    again->getPasswordField().setText("pw");
    again->submit();
  }
  // The form is no longer any screen's; its worker keeps it until it ends,
  // and the replaced connecting screen with it.
  if (auto replaced = first.lock()) {
    EXPECT_TRUE(replaced->isDisposed());
  }
  // Thirty rounds with pauses of 5 ms give the server at least 150 ms to go on reporting after the
  // switch.
  for (int i = 0; i < 30; ++i) {
    frames(1, 0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  game.getLoginWorkers().joinAll();
  frames(5);
  EXPECT_TRUE(form.expired()) << "the worker let its form go once it ended";
  EXPECT_TRUE(first.expired()) << "a replaced connecting screen goes once its worker is done";
  // Leaving the current login while its worker may still be connecting.
  auto current = game.getLoadingScreen();
  auto third = AddCharacterScreen::create(game);
  game.setScreen(third);
  third->getNameField().setText("Edda");
  third->getPasswordField().setText("pw");
  third->submit();
  game.getLoadingScreen()->leave(false);
  settle();
  game.getLoginWorkers().joinAll();
  frames(5);
  // The local variable current hides the fixture's helper of the same name, hence this->.
  EXPECT_NE(this->current<MainMenuScreen>(), nullptr);
}

// The connecting screen the login handed to the game connection: a screen
// that replaces it takes over both connections, and the old one goes.
TEST_F(LoginRoadTest, AScreenReplacingTheHandedOverOneTakesOverTheGameConnectionToo) {
  addCharacter(U"gerd", U"pw");
  ASSERT_TRUE(acknowledgeMessage());
  auto connection = nextGameConnection(0);
  ASSERT_TRUE(connection);
  std::weak_ptr<ConnectingScreen> handedOver = game.getLoadingScreen();
  ASSERT_EQ(game.getGameClient().loadingListener(), handedOver.lock().get());
  // A login worker may still hold the old screen. With the workers finished, it depends on the
  // switch alone whether the screen is freed.
  game.getLoginWorkers().joinAll();

  auto next = ConnectingScreen::showFor(game, "Gerd", 1);
  frames(2);
  EXPECT_TRUE(handedOver.expired());
  EXPECT_EQ(game.getGameClient().loadingListener(), next.get());
  EXPECT_EQ(game.getLoginClient().progressListener(), next.get());
}

// A login server that keeps reporting a download for several seconds: one
// pack of many small chunks, sent slowly.
class FloodingDownloadTest : public LoginRoadTest {
 protected:
  static FakeLoginScript flooding() {
    FakeLoginScript s;
    FakePack pack;
    pack.folder = 7;
    // 96 * 1024 bytes in chunks of 64 are 1536 chunks; with a delay of 1 ms for each, the download
    // lasts at least about a second and a half.
    pack.files = {{"7.xml", FakePack::bytes("<pack id=\"7\"/>")}, {"big.bin", std::vector<uint8_t>(96 * 1024, 'f')}};
    s.graphics[7] = pack;
    s.chunkSize = 64;
    s.chunkDelayMs = 1;
    s.sendMotd = false;
    return s;
  }
  FloodingDownloadTest() : LoginRoadTest(flooding()) {}
};

// Connecting screens replaced one after another while the download reports
// to them from the login reader: once a switch returns nothing calls the
// replaced screen any more, so it goes at once (a late call would be a use
// after free), and the new one hears the download.
TEST_F(FloodingDownloadTest, ReplacedConnectingScreensGoAtOnceWhileTheDownloadReports) {
  addCharacter(U"fenna", U"pw");
  ASSERT_TRUE(frameUntil([&] { return game.getLoadingScreen()->getProgress() > 0.2f; })) << "the download reports";
  game.getLoginWorkers().joinAll();
  std::vector<std::weak_ptr<ConnectingScreen>> replaced{game.getLoadingScreen()};
  // next is the test's only strong pointer to a screen and ends with each round, so after the
  // following switch nothing in the test keeps that screen alive.
  for (int i = 0; i < 12; ++i) {
    auto next = ConnectingScreen::showFor(game, "Fenna", 1);
    // What was posted to the replaced screen before the switch runs in the
    // next frames (as many as the frame budget needs); then nothing holds it.
    EXPECT_TRUE(frameUntil([&] {
      return std::all_of(replaced.begin(), replaced.end(), [](const auto& screen) { return screen.expired(); });
    })) << "the screens replaced up to switch " << i;
    EXPECT_EQ(game.getLoginClient().progressListener(), next.get());
    // Progress above zero on the new screen proves that the running download now reports to it,
    // not just that it is registered as the listener.
    ASSERT_TRUE(frameUntil([&] { return next->getProgress() > 0; })) << "the download reports to screen " << i + 1;
    replaced.push_back(next);
  }
  // Leaves the login while the download may still be running, so that the fixture is not torn down
  // with a screen listening to it.
  game.getLoadingScreen()->leave(false);
  settle();
}

}  // namespace
}  // namespace velmar::test
