/*
 * Drives the road from the vocation screen through the account form to a created character, using
 * real screens against a fake login server and a fake game server. Each test signs in by taps,
 * fills the form, presses Start and then checks both what the screens show and which frames the
 * servers received. The first byte of a frame is its opcode, and the tests tell the steps apart by
 * it. Most tests wait for the game server's port to reach the settings before pressing Start. A
 * second fixture answers for whichever world is asked for, and a third has no login server
 * listening at all.
 */
#include "LoginRoadFixture.h"

#include "core/ClientUtils.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/TextButton.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/NameProposalScreen.h"
#include "screens/VocationSelectScreen.h"

namespace velmar::test {
namespace {

// Low byte first: 300 is written as 44, 1. Bits above the sixteenth are dropped.
void putU16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// The length goes in a single byte ahead of the text, so a text must stay within 255 bytes for the
// two to agree.
void putText(std::vector<uint8_t>& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Reads the two bytes after the opcode, low byte first, so 200 arrives as 200, 0. The frame must
// hold at least three bytes; nothing here checks that.
int worldOf16(const std::vector<uint8_t>& frame) { return frame[1] | (frame[2] << 8); }

FakeLoginScript worldTwoHundred() {
  FakeLoginScript s;
  s.sendMotd = false;
  s.world = 200;
  return s;
}

class NewCharacterRoadTest : public LoginRoadTest {
 protected:
  // The default argument lets a derived fixture pass its own script through the same base.
  explicit NewCharacterRoadTest(FakeLoginScript script = worldTwoHundred()) : LoginRoadTest(std::move(script)) {}

  std::vector<std::vector<uint8_t>> loginFrames(int opcode) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& frame : loginServer->session(0)->frames()) {
      // Empty frames are skipped before their first byte is read.
      if (!frame.empty() && frame[0] == opcode) found.push_back(frame);
    }
    return found;
  }

  // The vocation screen's OK, up to the account form.
  CreateCharacterScreen* signIn(int entry = 0) {
    auto vocation = VocationSelectScreen::create(game);
    game.setScreen(vocation);
    settle();
    // Entry 0 is not tapped, so the default road runs on the choice the screen opens with.
    if (entry != 0) tap(*vocation->getEntryButtons()[static_cast<size_t>(entry)]);
    tap(vocation->getOkButton());
    // Null tells the caller that the form did not appear in time, which is why each test asserts
    // the result before using it.
    if (!frameUntil([&] { return current<CreateCharacterScreen>() != nullptr; })) return nullptr;
    settle();
    return current<CreateCharacterScreen>();
  }

  void fill(CreateCharacterScreen& form, const std::u32string& name, const std::u32string& password,
            const std::u32string& email) {
    // Password and e-mail are each typed twice, into the field and its repeat, so the form gets
    // matching pairs. Each field is tapped first to receive the text.
    for (auto [field, text] : {std::pair{&form.getNameField(), name}, std::pair{&form.getPasswordField(), password},
                               std::pair{&form.getRepeatPasswordField(), password},
                               std::pair{&form.getEmailField(), email}, std::pair{&form.getRepeatEmailField(), email}}) {
      tap(*field);
      typeText(text);
    }
  }

  int framesWithOpcode(const std::shared_ptr<FakeGameConnection>& connection, int opcode) {
    int count = 0;
    for (const auto& frame : connection->frames()) count += frame.opcode() == opcode ? 1 : 0;
    return count;
  }

  static bool endsWithEmail(const std::vector<uint8_t>& payload, const std::string& email) {
    std::vector<uint8_t> tail{225, static_cast<uint8_t>(email.size())};
    tail.insert(tail.end(), email.begin(), email.end());
    return payload.size() >= tail.size() && std::equal(tail.begin(), tail.end(), payload.end() - tail.size());
  }

  void sendProposals(const std::shared_ptr<FakeGameConnection>& connection, const std::vector<std::string>& names) {
    // The count goes before the names, so an empty list is just 12, 0.
    std::vector<uint8_t> message{12, static_cast<uint8_t>(names.size())};
    for (const std::string& name : names) putText(message, name);
    connection->send(message);
  }
};

TEST_F(NewCharacterRoadTest, OkSignsInAndAsksForTheDefaultWorldWithoutAWorldChoice) {
  // Entry 3 stands for vocation 2 with gender 2, so neither value can pass by being the default of
  // 1.
  CreateCharacterScreen* form = signIn(3);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getVocationId(), 2);
  EXPECT_EQ(form->getGenderId(), 2);
  EXPECT_TRUE(settings().isCreatingCharacter());
  auto session = loginServer->session(0);
  ASSERT_TRUE(session->login());
  EXPECT_TRUE(session->login()->signatureValid);
  const auto opcodes = session->opcodes();
  ASSERT_GE(opcodes.size(), 2u);
  EXPECT_EQ(opcodes[0], 3);
  EXPECT_EQ(opcodes[1], 16);
  EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 19), 0) << "no world choice on this road";
  EXPECT_EQ(worldOf16(loginFrames(16).at(0)), 200);
}

TEST_F(NewCharacterRoadTest, ASignInLeftByBackEndsUnseen) {
  auto vocation = VocationSelectScreen::create(game);
  game.setScreen(vocation);
  settle();
  // The workers are held before OK is tapped, so the sign-in cannot get ahead of the Escape below.
  HeldWorkers held(game.getLoginWorkers());
  tap(vocation->getOkButton());
  // Back before the worker takes its first step.
  EXPECT_TRUE(key(fw::Keys::ESCAPE));
  held.release();
  // Once the job has run to its end, a late result has had its chance to disturb the menu before
  // the checks.
  game.getLoginWorkers().joinAll();
  settle();
  auto* menu = current<MainMenuScreen>();
  ASSERT_NE(menu, nullptr);
  settle();
  // The same pointer after another settle shows that the menu was not replaced.
  EXPECT_EQ(current<MainMenuScreen>(), menu);
  EXPECT_FALSE(game.getLoginClient().isConnected());
  EXPECT_EQ(loginServer->sessionCount(), 0u);
}

TEST_F(NewCharacterRoadTest, StartOnTheDefaultWorldCreatesOnceWithTheTrimmedEntriesAndTheEmail) {
  // With world 0 saved, the default world is used; the last check finds 200 in its place.
  settings().setWorldNumber(0);
  CreateCharacterScreen* form = signIn();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getVocationId(), 1);
  EXPECT_EQ(form->getGenderId(), 1);
  // Waits until the settings hold the fake game server's port, so that Start connects there.
  ASSERT_TRUE(frameUntil([&] { return settings().getGamePort() == gameServer.port(); }));
  // The name is typed in lower case and the password with a trailing blank; "Ana" and "secret" are
  // expected on the wire, while the e-mail keeps its capitals.
  fill(*form, U"ana", U"secret ", U"Ana@Example.org");
  tap(form->getStartButton());
  tap(form->getStartButton());
  auto connection = nextGameConnection(0);
  ASSERT_TRUE(connection);
  auto create = gameServerSaw(connection, 13);
  ASSERT_TRUE(create);
  ASSERT_TRUE(connection->session());
  EXPECT_TRUE(connection->session()->signatureValid);
  const GameLogin sent = readGameLogin(create->payload);
  EXPECT_EQ(sent.name, "Ana");
  EXPECT_EQ(sent.password, ClientUtils::scramble("secret")) << "the password goes trimmed";
  EXPECT_TRUE(endsWithEmail(create->payload, "Ana@Example.org"));
  // More frames give a second attempt time to show up before the connections are counted.
  frames(20, 0.01f);
  EXPECT_EQ(gameServer.connectionCount(), 1u) << "the second Start is ignored";
  EXPECT_EQ(framesWithOpcode(connection, 13), 1);
  EXPECT_EQ(settings().getWorldNumber(), 200);
}

TEST_F(NewCharacterRoadTest, ProposalsReturnToTheSameFormAndTheNextStartCreatesAgain) {
  CreateCharacterScreen* form = signIn();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(frameUntil([&] { return settings().getGamePort() == gameServer.port(); }));
  fill(*form, U"Taken", U"secret1", U"ana@example.org");
  tap(form->getStartButton());
  auto connection = nextGameConnection(0);
  ASSERT_TRUE(connection);
  ASSERT_TRUE(gameServerSaw(connection, 13));
  sendProposals(connection, {"Tarn", "Tessa", "Tomo"});
  ASSERT_TRUE(frameUntil([&] { return current<NameProposalScreen>() != nullptr; }));
  settle();
  auto* proposals = current<NameProposalScreen>();
  ASSERT_EQ(proposals->getNameButtons().size(), 3u);
  tap(*proposals->getNameButtons()[1]);
  settle();
  // It is the same form object, so the e-mail typed earlier is still there and only the name has
  // changed.
  ASSERT_EQ(current<CreateCharacterScreen>(), form);
  EXPECT_EQ(form->getNameField().getText(), "Tessa");
  EXPECT_EQ(form->getEmailField().getText(), "ana@example.org");

  tap(form->getStartButton());
  // The second creation comes over a new connection, index 1, not the one that brought the
  // proposals.
  auto again = nextGameConnection(1);
  ASSERT_TRUE(again);
  auto create = gameServerSaw(again, 13);
  ASSERT_TRUE(create);
  EXPECT_EQ(readGameLogin(create->payload).name, "Tessa");
}

TEST_F(NewCharacterRoadTest, NoProposalsWhileCreatingSavesTheCharacterAndLogsInAgain) {
  CreateCharacterScreen* form = signIn(1);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(frameUntil([&] { return settings().getGamePort() == gameServer.port(); }));
  fill(*form, U"Nova", U"secret1", U"nova@example.org");
  tap(form->getStartButton());
  auto connection = nextGameConnection(0);
  ASSERT_TRUE(connection);
  ASSERT_TRUE(gameServerSaw(connection, 13));
  // An empty list is the answer that lets the creation count as done: the character is saved and
  // the login starts.
  sendProposals(connection, {});
  ASSERT_TRUE(frameUntil([&] { return current<ConnectingScreen>() != nullptr; }));
  const auto saved = settings().getSavedCharacters();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].getName(), "Nova");
  EXPECT_EQ(saved[0].getVocation(), "warrior");
  EXPECT_EQ(saved[0].getGender(), "female");
  EXPECT_EQ(saved[0].getSavePassword(), "never");
  // The 19 is absent while signing in to create, so its arrival marks an ordinary login.
  ASSERT_TRUE(serverSaw(loginServer->session(0), 19));
  const auto opcodes = loginServer->session(0)->opcodes();
  EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 3), 2) << "signed in again";
  EXPECT_FALSE(settings().isCreatingCharacter());
}

// A login server that answers each 16 with the world asked for.
class SavedWorldRoadTest : public NewCharacterRoadTest {
 protected:
  SavedWorldRoadTest() : NewCharacterRoadTest(script(gamePortHolder())) {}
  static std::shared_ptr<std::atomic<int>>& gamePortHolder() {
    // The port holder is static because the script is built as a base constructor argument, before
    // any member of the fixture exists. The callback shares it and reads the port only when a
    // frame arrives.
    static auto holder = std::make_shared<std::atomic<int>>(0);
    return holder;
  }
  static FakeLoginScript script(std::shared_ptr<std::atomic<int>> gamePort) {
    FakeLoginScript s;
    s.sendMotd = false;
    s.onFrame = [gamePort](FakeLoginSession& session, const std::vector<uint8_t>& payload) {
      // Other opcodes and frames too short to name a world are left unanswered here.
      if (payload.size() < 3 || payload[0] != 16) return false;
      std::vector<uint8_t> answer{100};
      // Echoes the world asked for: world 5 gives 100, 5, 0, then the address with its length,
      // then the port.
      putU16(answer, payload[1] | (payload[2] << 8));
      putText(answer, "127.0.0.1");
      putU16(answer, gamePort->load());
      session.send(answer);
      return true;
    };
    return s;
  }
  // Runs before the test body signs in, so the callback never answers with the initial 0.
  void SetUp() override { gamePortHolder()->store(gameServer.port()); }
};

TEST_F(SavedWorldRoadTest, AnotherWorldIsAskedForFirstAndTheSecondStartConnects) {
  settings().setWorldNumber(5);
  CreateCharacterScreen* form = signIn();
  ASSERT_NE(form, nullptr);
  fill(*form, U"Wren", U"secret1", U"w@x.yz");
  tap(form->getStartButton());
  auto session = loginServer->session(0);
  // The first Start only asks for world 5; the answer has been taken in once it is the default
  // world.
  ASSERT_TRUE(frameUntil([&] { return settings().getDefaultWorldNumber() == 5; }));
  std::vector<int> worlds;
  for (const auto& frame : session->frames()) {
    if (!frame.empty() && frame[0] == 16) worlds.push_back(worldOf16(frame));
  }
  // 200 comes from the sign-in and 5 from the first Start, in that order and once each.
  EXPECT_EQ(worlds, (std::vector<int>{200, 5}));
  EXPECT_EQ(gameServer.connectionCount(), 0u) << "asking for the world connects nothing";
  tap(form->getStartButton());
  auto connection = nextGameConnection(0);
  ASSERT_TRUE(connection);
  ASSERT_TRUE(gameServerSaw(connection, 13));
}

TEST_F(NewCharacterRoadTest, AClosedGamePortShowsTheFailureAndStartWorksAgain) {
  CreateCharacterScreen* form = signIn();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(frameUntil([&] { return settings().getGamePort() == gameServer.port(); }));
  // Set only after the real port has arrived, since that answer would otherwise overwrite the
  // closed one.
  settings().setGamePort(closedLoopbackPort());
  fill(*form, U"Wren", U"secret1", U"w@x.yz");
  tap(form->getStartButton());
  EXPECT_TRUE(form->isAttemptPending());
  ASSERT_TRUE(frameUntil([&] { return !popupText().empty(); }));
  EXPECT_EQ(popupText(), "id_connection_to_game_server_lost");
  EXPECT_FALSE(form->isAttemptPending());
  EXPECT_FALSE(form->getStartButton().isDisabled());
}

class VocationClosedPortTest : public ScreensTest {
 protected:
  // Static, because it runs before the base class is constructed.
  static ClientConfig closedPort() {
    ClientConfig c = config9();
    c.loginPort = closedLoopbackPort();
    return c;
  }
  VocationClosedPortTest() : ScreensTest(1280, 720, closedPort()) {}
  // Joins the workers while the game still exists; the base class destroys it after this body.
  ~VocationClosedPortTest() override { game.getLoginWorkers().joinAll(); }
};

TEST_F(VocationClosedPortTest, AFailedSignInShowsThePopupKeepsTheScreenAndOkWorksAgain) {
  auto vocation = VocationSelectScreen::create(game);
  game.setScreen(vocation);
  settle();
  // The second pass shows that a failed attempt leaves OK usable.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Clears the previous popup, so its text cannot satisfy the check of the next attempt.
    dropPopup();
    tap(vocation->getOkButton());
    EXPECT_TRUE(vocation->isSigningIn());
    tap(vocation->getOkButton());  // ignored while the first runs
    game.getLoginWorkers().joinAll();
    frames(2);
    EXPECT_EQ(popupText(), "id_connection_to_login_server_failed") << attempt;
    EXPECT_FALSE(vocation->isSigningIn());
    EXPECT_EQ(current<VocationSelectScreen>(), vocation.get());
  }
}

}  // namespace
}  // namespace velmar::test
