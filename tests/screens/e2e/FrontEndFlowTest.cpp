/*
 * Plays whole visits to the front end through a WindowDriver while a fake login server and a fake
 * game server answer on the loopback interface. Each test is one callback handed to
 * WindowDriver::run. It clicks or types, waits until a screen appears or a server has received
 * something, then checks both sides. Steps build on each other: sessions, connections and saved
 * characters add up within a test, so indices such as session 1 depend on what was done before.
 * Some of the screenshots taken on the way are looked for on disk after the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "GameLogin.h"
#include "TempDir.h"
#include "core/ClientUtils.h"
#include "core/MemoryCredentialStore.h"
#include "e2e/LoopbackFrontEnd.h"
#include "e2e/WindowDriver.h"
#include "framework/scene/TextField.h"
#include "net/crypto/ProtocolSecrets.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/ConfirmDialogScreen.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/NameProposalScreen.h"
#include "screens/OptionsMenus.h"
#include "screens/PasswordScreen.h"
#include "screens/VocationSelectScreen.h"
#include "core/ClientSettings.h"
#include "core/KeyBindings.h"
#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "framework/core/Preferences.h"
#include "ui/MenuEntry.h"
#include "ui/MenuScreen.h"

namespace velmar::test {
namespace {

using e2e::WindowDriver;

bool saw(const std::shared_ptr<FakeLoginSession>& session, int opcode) {
  // One local copy supplies both begin and end, so the search runs over a single list. Callers
  // poll this function and get a fresh list each time.
  auto seen = session->opcodes();
  return std::find(seen.begin(), seen.end(), opcode) != seen.end();
}

class FrontEndFlowTest : public ::testing::Test, public e2e::LoopbackFrontEnd {
 protected:
  // The first test expects this very text in the message view of the connecting screen.
  FrontEndFlowTest() : LoopbackFrontEnd("Welcome to the meadow") {}
};

// Makes a condition for waitUntil that looks up the current screen anew at every poll. It captures
// the driver by reference, so it must not outlive it.
template <class T>
std::function<bool()> showing(WindowDriver& driver) {
  return [&driver] { return driver.currentScreenAs<T>() != nullptr; };
}

TEST_F(FrontEndFlowTest, AddingACharacterThenPlayingItThroughThePasswordScreenReachesTheGameServer) {
  WindowDriver::run(options(), [&](WindowDriver& driver) {
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.waitFrames(40);  // the panel slides in
    EXPECT_TRUE(driver.findByName("placeholder"));
    driver.screenshot("01-main-menu-empty");

    ASSERT_TRUE(driver.click(driver.findByName("add")));
    ASSERT_TRUE(driver.waitUntil(showing<AddCharacterScreen>(driver)));
    driver.waitFrames(40);
    ASSERT_TRUE(driver.click(driver.findByName("name")));
    driver.typeText("Demo");
    ASSERT_TRUE(driver.click(driver.findByName("password")));
    driver.typeText("velmar");
    EXPECT_EQ(driver.currentScreenAs<AddCharacterScreen>()->getNameField().getText(), "Demo");
    driver.screenshot("02-add-character");
    ASSERT_TRUE(driver.click(driver.findByName("login")));

    // The first login is left by Escape: back to a menu that lists Demo.
    ASSERT_TRUE(driver.waitUntil(showing<ConnectingScreen>(driver)));
    // The count is tested first: the short circuit keeps the poll from asking for session 0 before
    // there is one. Waiting for opcode 3 also puts the login in place before login() is read
    // below.
    ASSERT_TRUE(driver.waitUntil([&] { return loginServer->sessionCount() >= 1 && saw(loginServer->session(0), 3); }));
    EXPECT_TRUE(loginServer->session(0)->login()->signatureValid);
    driver.pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.waitFrames(40);
    fw::Actor* row = driver.findByName("character:Demo");
    ASSERT_TRUE(row);
    driver.screenshot("03-main-menu-demo");

    ASSERT_TRUE(driver.click(row));
    // Demo is the only saved character, so its row has index 0. The selection has to arrive before
    // play is pressed, because the password screen is then expected to be for Demo.
    ASSERT_TRUE(driver.waitUntil([&] { return driver.currentScreenAs<MainMenuScreen>()->getSelectedIndex() == 0; }));
    ASSERT_TRUE(driver.click(driver.findByName("play")));
    ASSERT_TRUE(driver.waitUntil(showing<PasswordScreen>(driver)));
    driver.waitFrames(40);
    auto* password = driver.currentScreenAs<PasswordScreen>();
    EXPECT_EQ(password->getName(), "Demo");
    EXPECT_NE(password->getPasswordField().getText(), "velmar") << "the remembered secret never enters the field";
    driver.screenshot("04-password");
    // Nothing is typed here, so the password that the game server receives at the end has to come
    // from what was remembered when the character was added.
    ASSERT_TRUE(driver.click(driver.findByName("ok")));

    ASSERT_TRUE(driver.waitUntil(showing<ConnectingScreen>(driver)));
    auto* connecting = driver.currentScreenAs<ConnectingScreen>();
    driver.waitFrames(10);
    driver.screenshot("05-connecting");
    ASSERT_TRUE(driver.waitUntil([&] { return connecting->getView() == ConnectingScreen::View::Message; }));
    EXPECT_EQ(connecting->getMessageText(), "Welcome to the meadow");
    // Sessions are numbered over the whole test: the login left by Escape took index 0, so this
    // login is index 1.
    ASSERT_TRUE(driver.waitUntil([&] { return loginServer->sessionCount() >= 2 && saw(loginServer->session(1), 19); }));
    driver.waitFrames(20);
    driver.screenshot("06-message-of-the-day");
    ASSERT_TRUE(driver.click(driver.findByName("ok")));

    // The count is polled through the driver, and waitForConnection is called only after a
    // connection has been counted.
    ASSERT_TRUE(driver.waitUntil([&] { return gameServer->connectionCount() >= 1; }));
    auto connection = gameServer->waitForConnection(1000);
    ASSERT_TRUE(connection);
    std::optional<GameLogin> login;
    // The condition fills login as it searches. Until a frame with opcode 12 has come, login stays
    // empty and the wait goes on.
    ASSERT_TRUE(driver.waitUntil([&] {
      for (const auto& frame : connection->frames()) {
        if (frame.opcode() == 12) login = readGameLogin(frame.payload);
      }
      return login.has_value();
    }));
    EXPECT_EQ(login->name, "Demo");
    // The expected value is made with the client's own scramble, so this proves which password was
    // sent, not how scrambling works.
    EXPECT_EQ(login->password, ClientUtils::scramble("velmar"));

    driver.waitFrames(10);
    driver.screenshot("07-hand-over");
  });
  // A failed ASSERT leaves only the callback, so this loop runs even then. EXPECT lets it name
  // each missing picture instead of stopping at the first.
  for (const char* shot : {"01-main-menu-empty", "03-main-menu-demo", "04-password", "07-hand-over"}) {
    EXPECT_TRUE(std::filesystem::exists(WindowDriver::shotsFolder() / (std::string(shot) + ".png"))) << shot;
  }
}

// Writes one length byte and then the raw bytes, so "Tarn" becomes 4, T, a, r, n. The length has
// to fit the one byte, which limits a text to 255 bytes.
void putText(std::vector<uint8_t>& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void sendProposals(FakeGameConnection& connection, const std::vector<std::string>& names) {
  // The braces make a two-byte vector: opcode 12 and the number of names. For Tarn and Tessa the
  // whole message is 12, 2, then 5 and 6 bytes of text, 13 bytes in all. An empty list gives just
  // 12, 0, which the test uses to let the creation go through.
  std::vector<uint8_t> message{12, static_cast<uint8_t>(names.size())};
  for (const std::string& name : names) putText(message, name);
  connection.send(message);
}

// The connection's create request (13), once it came.
std::optional<GameLogin> createRequest(const FakeGameConnection& connection) {
  for (const auto& frame : connection.frames()) {
    if (frame.opcode() == 13) return readGameLogin(frame.payload);
  }
  // An empty result means the request has not come yet; the tests assign it inside their wait
  // condition and poll again.
  return std::nullopt;
}

TEST_F(FrontEndFlowTest, ANewCharacterThroughProposalsThenItsRemovalThenTheOptionsAndAKeyBinding) {
  WindowDriver::run(options(), [&](WindowDriver& driver) {
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.waitFrames(40);
    ASSERT_TRUE(driver.click(driver.findByName("create")));
    ASSERT_TRUE(driver.waitUntil(showing<VocationSelectScreen>(driver)));
    driver.waitFrames(40);
    ASSERT_TRUE(driver.click(driver.findByName("vocation3")));
    driver.waitFrames(5);
    EXPECT_EQ(driver.currentScreenAs<VocationSelectScreen>()->getSelectedIndex(), 3);
    driver.screenshot("11-vocation");
    ASSERT_TRUE(driver.click(driver.findByName("ok")));

    ASSERT_TRUE(driver.waitUntil(showing<CreateCharacterScreen>(driver)));
    auto session = loginServer->session(0);
    ASSERT_TRUE(session);
    // Signing in to create a character sends 16 without 19. The same session must get its 19
    // later, once the game server has answered with an empty proposal list.
    ASSERT_TRUE(driver.waitUntil([&] { return saw(session, 16); }));
    EXPECT_FALSE(saw(session, 19));
    driver.waitFrames(40);
    auto* form = driver.currentScreenAs<CreateCharacterScreen>();
    // The row index and the vocation id are numbered differently: index 3 on the selection screen
    // arrives here as id 2 and is saved further down as "wizard".
    EXPECT_EQ(form->getVocationId(), 2);
    EXPECT_EQ(form->getGenderId(), 2);
    // Both references are taken while the form is the current screen, so the later checks on the
    // settings need not go through the form after it has been left.
    FrontEndHost& host = form->getHost();
    ClientSettings& settings = host.getSettings();
    // Each pair holds the actor name of a field and the text for it. std::pair deduces const char*
    // for both halves whatever the literal's length, so all elements have one type, as the braced
    // list needs. The click gives the field the focus before the typing.
    for (auto [name, text] : {std::pair{"name", "Taken"}, std::pair{"password", "secret1"},
                              std::pair{"repeatPassword", "secret1"}, std::pair{"email", "nova@example.org"},
                              std::pair{"repeatEmail", "nova@example.org"}}) {
      ASSERT_TRUE(driver.click(driver.findByName(name))) << name;
      driver.typeText(text);
    }
    driver.screenshot("12-create-character");
    ASSERT_TRUE(driver.click(driver.findByName("start")));

    ASSERT_TRUE(driver.waitUntil([&] { return gameServer->connectionCount() >= 1; }));
    auto firstConnection = gameServer->waitForConnection(1000);
    ASSERT_TRUE(firstConnection);
    std::optional<GameLogin> first;
    ASSERT_TRUE(driver.waitUntil([&] { return (first = createRequest(*firstConnection)).has_value(); }));
    EXPECT_EQ(first->name, "Taken");
    // Answering with names instead of an empty list sends the client to the proposals.
    sendProposals(*firstConnection, {"Tarn", "Tessa"});
    ASSERT_TRUE(driver.waitUntil(showing<NameProposalScreen>(driver)));
    driver.waitFrames(40);
    driver.screenshot("13-name-proposals");
    ASSERT_TRUE(driver.click(driver.findByText("Tessa")));
    // Comparing with form demands the same object, not a new form. That is why the email typed
    // before is still there and only the name has changed.
    ASSERT_TRUE(driver.waitUntil([&] { return driver.currentScreenAs<CreateCharacterScreen>() == form; }));
    EXPECT_EQ(form->getNameField().getText(), "Tessa");
    EXPECT_EQ(form->getEmailField().getText(), "nova@example.org");
    driver.waitFrames(5);
    ASSERT_TRUE(driver.click(driver.findByName("start")));

    // Each press of start opens its own game connection, so the second request is looked for on
    // connection number two.
    ASSERT_TRUE(driver.waitUntil([&] { return gameServer->connectionCount() >= 2; }));
    auto secondConnection = gameServer->waitForConnection(1000);
    ASSERT_TRUE(secondConnection);
    std::optional<GameLogin> second;
    ASSERT_TRUE(driver.waitUntil([&] { return (second = createRequest(*secondConnection)).has_value(); }));
    EXPECT_EQ(second->name, "Tessa");
    EXPECT_EQ(second->password, ClientUtils::scramble("secret1"));
    sendProposals(*secondConnection, {});
    ASSERT_TRUE(driver.waitUntil(showing<ConnectingScreen>(driver)));
    ASSERT_TRUE(driver.waitUntil([&] { return saw(session, 19); }));
    // ASSERT, since the next lines index element 0. The size of one also shows that the first
    // attempt, "Taken", was not saved.
    ASSERT_EQ(settings.getSavedCharacters().size(), 1u);
    EXPECT_EQ(settings.getSavedCharacters()[0].getName(), "Tessa");
    EXPECT_EQ(settings.getSavedCharacters()[0].getVocation(), "wizard");
    driver.screenshot("14-created");

    // Back on the main menu the new character is removed after the confirmation.
    driver.pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.waitFrames(40);
    ASSERT_TRUE(driver.click(driver.findByName("remove:Tessa")));
    ASSERT_TRUE(driver.waitUntil(showing<ConfirmDialogScreen>(driver)));
    driver.waitFrames(40);
    driver.screenshot("15-confirm-delete");
    ASSERT_TRUE(driver.click(driver.findByName("ok")));
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.waitFrames(40);
    EXPECT_TRUE(settings.getSavedCharacters().empty());
    EXPECT_FALSE(driver.findByName("character:Tessa"));

    // Options, the key bindings and one capture, the resolution menu and back.
    ASSERT_TRUE(driver.click(driver.findByName("settings")));
    ASSERT_TRUE(driver.waitUntil(showing<MenuScreen>(driver)));
    driver.waitFrames(40);
    // Looks up the current menu at each call, so it serves the options and the key menu alike. A
    // MenuScreen must be current, and at() throws if the index is out of range.
    auto label = [&](size_t index) { return driver.currentScreenAs<MenuScreen>()->getEntries().at(index)->getLabel(); };
    EXPECT_EQ(driver.currentScreenAs<MenuScreen>()->getEntries().size(), 7u);
    driver.screenshot("16-options");
    // A copy, so that the old region is still there to compare with after the click has changed
    // the setting.
    const std::string regionBefore = settings.getProxyRegion();
    ASSERT_TRUE(driver.click(driver.findByText(label(5))));
    ASSERT_TRUE(driver.waitUntil([&] { return settings.getProxyRegion() != regionBefore; }));
    ASSERT_TRUE(driver.waitUntil(showing<MenuScreen>(driver)));
    driver.waitFrames(40);

    ASSERT_TRUE(driver.click(driver.findByText(label(4))));
    ASSERT_TRUE(driver.waitUntil([&] {
      auto* menu = driver.currentScreenAs<MenuScreen>();
      // The options menu and the key menu are both MenuScreens, so the type cannot tell them
      // apart. The number of entries does.
      return menu && menu->getEntries().size() == KeyAction::kCount + 1;
    }));
    driver.waitFrames(40);
    MenuScreen* keys = driver.currentScreenAs<MenuScreen>();
    ASSERT_TRUE(driver.click(driver.findByText(label(0))));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.findByName("keyCapture") != nullptr; }));
    driver.screenshot("17-key-capture");
    driver.pressKey(SDLK_r);
    ASSERT_TRUE(driver.waitUntil([&] {
      auto* menu = driver.currentScreenAs<MenuScreen>();
      // A capture ends in a newly built menu with the same number of entries, so only the changed
      // pointer shows that the switch is done. The old pointer is compared and not followed.
      return menu && menu != keys && menu->getEntries().size() == KeyAction::kCount + 1;
    }));
    const int bound = KeyBindings::getKey(KeyAction::CHAT);
    // The fallback of -1 stands for a missing entry, so a binding changed in memory but not
    // written to the preferences fails here.
    EXPECT_EQ(fw::Application::current().getPreferences(KeyBindings::kPreferencesName).getInteger("CHAT", -1), bound);
    EXPECT_NE(bound, fw::Keys::ENTER);
    EXPECT_EQ(label(0), OptionsMenus::keyBindLabel(host, KeyAction::CHAT));
    EXPECT_NE(label(0).find("[" + fw::Keys::toString(bound) + "]"), std::string::npos);
    driver.waitFrames(40);
    driver.screenshot("18-key-bound");
  });
  for (const char* shot : {"11-vocation", "13-name-proposals", "15-confirm-delete", "17-key-capture"}) {
    EXPECT_TRUE(std::filesystem::exists(WindowDriver::shotsFolder() / (std::string(shot) + ".png"))) << shot;
  }
}

}  // namespace
}  // namespace velmar::test
