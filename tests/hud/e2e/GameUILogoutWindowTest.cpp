/*
 * Runs the client window against loopback servers, from adding a character through entering the
 * world to logging out with Escape. The fixture first writes a generated tile dictionary where the
 * client looks for it, and the test encodes its world message with that same dictionary. The test
 * alternates between driving widgets and waiting for a screen or a connection state, since the
 * next step needs the previous one to have arrived.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FakeGameServer.h"
#include "FakeLoginServer.h"
#include "TempDir.h"
#include "assets/Assets.h"
#include "assets/TileDictionary.h"
#include "core/ConfigManager.h"
#include "core/MemoryCredentialStore.h"
#include "e2e/LoopbackFrontEnd.h"
#include "e2e/WindowDriver.h"
#include "framework/core/Application.h"
#include "game/GameScreen.h"
#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/crypto/ProtocolSecrets.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {
namespace {

using e2e::WindowDriver;

// The returned condition holds the driver by reference, so it must not outlive the run callback.
template <class T>
std::function<bool()> showing(WindowDriver& driver) {
  return [&driver] { return driver.currentScreenAs<T>() != nullptr; };
}

class GameUILogoutWindow : public ::testing::Test, public e2e::LoopbackFrontEnd {
 protected:
  // Members are initialised before this body runs, so the generated dictionary is ready to be
  // written out.
  GameUILogoutWindow() : LoopbackFrontEnd("Welcome") {
    // The map dictionary the client decodes the world with, where a pack
    // download would have put it.
    const std::filesystem::path file =
        data.path() / "VELMAR" / TileDictionary::kPackFolder / TileDictionary::kFileName;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, which puts the bytes on disk
    // before the test body starts the client.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(generated.fileBytes.data()),
               static_cast<std::streamsize>(generated.fileBytes.size()));
  }

  mapgen::GeneratedDictionary generated = mapgen::DictionaryGenerator::generate(1400);
};

TEST_F(GameUILogoutWindow, EscapeThenYesLogsOutOnceAndShowsTheMainMenu) {
  // A failed ASSERT returns from this callback alone, which skips the remaining steps of the
  // scenario.
  WindowDriver::run(options(), [&](WindowDriver& driver) {
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    driver.waitFrames(40);
    ASSERT_TRUE(driver.click(driver.findByName("add")));
    ASSERT_TRUE(driver.waitUntil(showing<AddCharacterScreen>(driver)));
    driver.waitFrames(40);
    ASSERT_TRUE(driver.click(driver.findByName("name")));
    driver.typeText("Demo");
    ASSERT_TRUE(driver.click(driver.findByName("password")));
    driver.typeText("velmar");
    ASSERT_TRUE(driver.click(driver.findByName("login")));
    ASSERT_TRUE(driver.waitUntil(showing<ConnectingScreen>(driver)));
    auto* connecting = driver.currentScreenAs<ConnectingScreen>();
    ASSERT_TRUE(driver.waitUntil([&] { return connecting->getView() == ConnectingScreen::View::Message; }));
    ASSERT_TRUE(driver.click(driver.findByName("ok")));

    // Once the count has reached one, waitForConnection has a connection to hand over.
    ASSERT_TRUE(driver.waitUntil([&] { return gameServer->connectionCount() >= 1; }));
    auto connection = gameServer->waitForConnection(1000);
    ASSERT_TRUE(connection);
    // The world message has to wait until the client has switched its cipher on.
    ASSERT_TRUE(driver.waitUntil([&] { return connection->clientEnciphers(); }));
    // Uses the fixture's dictionary, the one the client reads from disk, so that both sides agree
    // on the tiles.
    mapgen::MapStreamEncoder encoder(generated);
    mapgen::MessageBytes window;
    window.u8(13).bytes(encoder.tiles({{1, 2, 3}})).u8(0).u8(0).u8(0);
    connection->send(mapgen::payloadOf({window.data()}));
    ASSERT_TRUE(driver.waitUntil(showing<GameScreen>(driver)));
    driver.waitFrames(20);
    driver.screenshot("hud-01-world");

    driver.pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(driver.waitUntil([] { return GameMenuOverlay::isShowing(); }));
    driver.waitFrames(20);
    driver.screenshot("hud-02-logout-question");
    fw::Actor* yes = driver.findByText(Assets::translate("en", "id_yes"));
    ASSERT_TRUE(yes);
    ASSERT_TRUE(driver.click(yes));
    ASSERT_TRUE(driver.waitUntil(showing<MainMenuScreen>(driver)));
    // The frames are counted after the client has closed, so a second logout sent before that
    // would be counted too.
    EXPECT_TRUE(connection->waitForClientClose());
    size_t logouts = 0;
    for (const auto& frame : connection->frames()) logouts += frame.opcode() == 20 ? 1 : 0;
    EXPECT_EQ(logouts, 1u);
    // The deliberate logout is no failure: no connecting screen, no stored error.
    driver.waitFrames(30);
    EXPECT_NE(driver.currentScreenAs<MainMenuScreen>(), nullptr);
    // The fallback -7 comes back when the key is absent, so this shows that no error id was
    // stored.
    EXPECT_EQ(fw::Application::current().getPreferences(ConfigManager::kPreferencesName).getInteger("last_error_id", -7),
              -7);
    driver.screenshot("hud-03-main-menu");
  });
}

}  // namespace
}  // namespace velmar::test
