#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "TempDir.h"
#include "core/ClientUtils.h"
#include "core/MemoryCredentialStore.h"
#include "e2e/WindowDriver.h"
#include "framework/scene/TextField.h"
#include "net/PacketReader.h"
#include "net/ProtocolSecrets.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/PasswordScreen.h"

namespace velmar::test {
namespace {

using e2e::WindowDriver;

struct GameLogin {
  std::string name;
  std::string password;
};

// The name and password of a game login request (12).
GameLogin readGameLogin(const std::vector<uint8_t>& payload) {
  PacketReader in(payload);
  in.readU8();
  in.readString();
  in.readI32();
  in.readI32();
  GameLogin login;
  login.name = in.readString();
  login.password = in.readString();
  return login;
}

bool saw(const std::shared_ptr<FakeLoginSession>& session, int opcode) {
  auto seen = session->opcodes();
  return std::find(seen.begin(), seen.end(), opcode) != seen.end();
}

class FrontEndFlowTest : public ::testing::Test {
 protected:
  FrontEndFlowTest() {
    FakeGameServerOptions gameOptions;
    gameOptions.secrets = ProtocolSecrets::fromEnvironment();
    gameServer = std::make_unique<FakeGameServer>(gameOptions);
    FakeLoginScript script;
    script.secrets = ProtocolSecrets::fromEnvironment();
    script.gamePort = gameServer->port();
    script.motd = "Welcome to the meadow";
    loginServer = std::make_unique<FakeLoginServer>(std::move(script));
  }

  WindowDriver::Options options() const {
    WindowDriver::Options o;
    o.config = ClientConfig::defaults();
    o.config.loginHost = "127.0.0.1";
    o.config.loginPort = loginServer->port();
    o.internalRoot = VELMAR_ASSETS_DIR;
    o.localRoot = data.path();
    o.credentials = std::make_shared<MemoryCredentialStore>();
    return o;
  }

  TempDir data;
  std::unique_ptr<FakeGameServer> gameServer;
  std::unique_ptr<FakeLoginServer> loginServer;
};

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
    ASSERT_TRUE(driver.waitUntil([&] { return loginServer->sessionCount() >= 1 && saw(loginServer->session(0), 3); }));
    EXPECT_TRUE(loginServer->session(0)->login()->signatureValid);
    driver.pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.waitFrames(40);
    fw::Actor* row = driver.findByName("character:Demo");
    ASSERT_TRUE(row);
    driver.screenshot("03-main-menu-demo");

    ASSERT_TRUE(driver.click(row));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.currentScreenAs<MainMenuScreen>()->getSelectedIndex() == 0; }));
    ASSERT_TRUE(driver.click(driver.findByName("play")));
    ASSERT_TRUE(driver.waitUntil(showing<PasswordScreen>(driver)));
    driver.waitFrames(40);
    auto* password = driver.currentScreenAs<PasswordScreen>();
    EXPECT_EQ(password->getName(), "Demo");
    EXPECT_NE(password->getPasswordField().getText(), "velmar") << "the remembered secret never enters the field";
    driver.screenshot("04-password");
    ASSERT_TRUE(driver.click(driver.findByName("ok")));

    ASSERT_TRUE(driver.waitUntil(showing<ConnectingScreen>(driver)));
    auto* connecting = driver.currentScreenAs<ConnectingScreen>();
    driver.waitFrames(10);
    driver.screenshot("05-connecting");
    ASSERT_TRUE(driver.waitUntil([&] { return connecting->getView() == ConnectingScreen::View::Message; }));
    EXPECT_EQ(connecting->getMessageText(), "Welcome to the meadow");
    ASSERT_TRUE(driver.waitUntil([&] { return loginServer->sessionCount() >= 2 && saw(loginServer->session(1), 19); }));
    driver.waitFrames(20);
    driver.screenshot("06-message-of-the-day");
    ASSERT_TRUE(driver.click(driver.findByName("ok")));

    ASSERT_TRUE(driver.waitUntil([&] { return gameServer->connectionCount() >= 1; }));
    auto connection = gameServer->waitForConnection(1000);
    ASSERT_TRUE(connection);
    std::optional<GameLogin> login;
    ASSERT_TRUE(driver.waitUntil([&] {
      for (const auto& frame : connection->frames()) {
        if (frame.opcode() == 12) login = readGameLogin(frame.payload);
      }
      return login.has_value();
    }));
    EXPECT_EQ(login->name, "Demo");
    EXPECT_EQ(login->password, ClientUtils::scramble("velmar"));

    driver.waitFrames(10);
    driver.screenshot("07-hand-over");
  });
  for (const char* shot : {"01-main-menu-empty", "03-main-menu-demo", "04-password", "07-hand-over"}) {
    EXPECT_TRUE(std::filesystem::exists(WindowDriver::shotsFolder() / (std::string(shot) + ".png"))) << shot;
  }
}

}  // namespace
}  // namespace velmar::test
