/*
 * Draws front-end screens with fixed contents and compares the pixels with stored pictures. A
 * table pairs each picture's name with a function that builds its screen, and the parameterised
 * test crosses that table with a desktop and a phone window. Each case sets up its own game,
 * application and assets, lets the screen run for a fixed number of frames and reads the pixels
 * back before the screen is disposed. A separate test covers the compact account form, which needs
 * a smaller window than the table offers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "app/ClientGame.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Stage.h"
#include "gl/GlTestContext.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConfirmDialogScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/KeyBindCaptureOverlay.h"
#include "screens/NameProposalScreen.h"
#include "screens/OptionsMenus.h"
#include "screens/PasswordScreen.h"
#include "screens/VocationSelectScreen.h"
#include "ui/MenuScreen.h"

namespace velmar::test {
namespace {

constexpr int kTolerance = 8;

// One context for the binary: the skin's textures are made once per process.
GlTestContext& gl() { return GlTestContext::shared(); }

using Make = std::function<std::shared_ptr<fw::Screen>(ClientGame& game)>;

// The name becomes part of both the test's name and the golden file's name, so it must be unique
// and renaming it means renaming the files. The function runs inside the test, when game,
// application and assets already exist.
struct Picture {
  const char* name;
  Make make;
};

// The last entry has "none" for vocation and gender, so the picture also covers a character
// without either.
void saveThree(ClientSettings& settings) {
  settings.addSavedCharacter(SavedCharacter("1.6", "Alice", "", 1, 7, "0", "warrior", "female", "never"));
  settings.addSavedCharacter(SavedCharacter("1.6", "Bram", "", 1, 3, "0", "wizard", "male", "never"));
  settings.addSavedCharacter(SavedCharacter("1.6", "Cato", "", 2, 1, "0", "none", "none", "never"));
}

std::shared_ptr<ConnectingScreen> connecting(ClientGame& game) {
  auto screen = ConnectingScreen::create(game, nullptr, "Alice", 1);
  // The game is told about its loading screen here; the test then makes the same object the
  // current screen.
  game.setLoadingScreen(screen);
  return screen;
}

const Picture kPictures[] = {
    {"main_menu_empty", [](ClientGame& game) { return MainMenuScreen::create(game); }},
    {"main_menu_three",
     [](ClientGame& game) {
       saveThree(game.getSettings());
       auto menu = MainMenuScreen::create(game);
       menu->selectRow(1);
       return menu;
     }},
    {"add_character", [](ClientGame& game) { return AddCharacterScreen::create(game); }},
    {"password",
     [](ClientGame& game) {
       // Unlike the entries of saveThree, this one has an encoded password and "always": the case
       // of a character whose password is remembered.
       game.getSettings().addSavedCharacter(SavedCharacter("1.6", "Alice", ClientUtils::encodeStoredPassword("pw"),
                                                           1, 7, "0", "warrior", "female", "always"));
       return PasswordScreen::create(game, "Alice", 1);
     }},
    {"connecting_progress",
     [](ClientGame& game) {
       auto screen = connecting(game);
       screen->showStatus("id_connect_to_login_server");
       screen->showProgress(0.4f);
       return screen;
     }},
    {"connecting_message",
     [](ClientGame& game) {
       // Empties the stored news first, so that the picture does not depend on what was stored
       // before.
       ConfigManager::storeNews(nullptr, 0, std::nullopt);
       auto screen = connecting(game);
       screen->handleMessageOfTheDay(9, "The gates of the north are open again. Travel safely.");
       return screen;
     }},
    {"connecting_error",
     [](ClientGame& game) {
       auto screen = connecting(game);
       screen->showError(3, "The server refused this login.");
       return screen;
     }},
    {"confirm_dialog",
     [](ClientGame& game) {
       return ConfirmDialogScreen::create(game, std::string("Really delete?"),
                                          std::string("The saved entry is removed from this device."), [] {}, [] {},
                                          true);
     }},
    {"vocation", [](ClientGame& game) { return VocationSelectScreen::create(game); }},
    {"create_character", [](ClientGame& game) { return CreateCharacterScreen::create(game, 1, 2); }},
    {"name_proposals",
     [](ClientGame& game) {
       // The proposals belong to an account form, so one is created just to be handed over; it is
       // never the current screen here.
       return NameProposalScreen::create(game, CreateCharacterScreen::create(game, 2, 1), {"Tarn", "Tessa", "Tomo"});
     }},
    // Seven entries on the desktop, ten on the phone.
    {"options", [](ClientGame& game) { return OptionsMenus::createOptionsMenu(game); }},
    {"key_capture",
     [](ClientGame& game) {
       auto menu = OptionsMenus::createKeyBindMenu(game);
       // The overlay opens on the menu's own stage before the menu becomes the current screen, so
       // returning the menu shows both.
       KeyBindCaptureOverlay::open(menu->getStage(), KeyAction::USE_SKILL_1, nullptr);
       return menu;
     }},
};

// Width and height set the window and also the area read back. The application type matters as
// well as the size: some screens have other contents on a phone.
struct Orientation {
  const char* name;
  fw::ApplicationType type;
  int width, height;
};

const Orientation kOrientations[] = {
    {"landscape", fw::ApplicationType::Desktop, 800, 480},
    {"phone_portrait", fw::ApplicationType::iOS, 480, 800},
};

class FrontEndGolden : public testing::TestWithParam<std::tuple<Picture, Orientation>> {};

TEST_P(FrontEndGolden, MatchesItsPicture) {
  const auto& [picture, orientation] = GetParam();
  // The shared context has to exist before the objects below create anything in GL.
  gl();
  // These locals are destroyed in reverse order: the assets go first, then the application, then
  // the game it was built on.
  ClientGame game{ClientGame::StartupSteps{}, ClientConfig::defaults()};
  TestApplication app(game, orientation.type, orientation.width, orientation.height);
  ToolkitAssets assets;
  game.setScreen(picture.make(game));
  // Eight steps of 0.1 advance the scene by 0.8 seconds of its own time, so an opening animation
  // is at the same point in every run, however fast the machine is.
  for (int i = 0; i < 8; ++i) app.frame(0.1f);
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, orientation.width, orientation.height);
  game.getScreen()->dispose();
  EXPECT_TRUE(matchesGolden(pixels,
                            std::string(VELMAR_SCREENS_GOLDEN_DIR) + "/" + picture.name + "_" + orientation.name + ".png",
                            kTolerance));
}

// The account form below 620 units wide: the compact landscape layout.
TEST(FrontEndGoldenCompact, CreateCharacterBelowSixHundredTwentyWide) {
  gl();
  ClientGame game{ClientGame::StartupSteps{}, ClientConfig::defaults()};
  TestApplication app(game, fw::ApplicationType::Desktop, 380, 300);
  ToolkitAssets assets;
  auto screen = CreateCharacterScreen::create(game, 2, 2);
  game.setScreen(screen);
  for (int i = 0; i < 8; ++i) app.frame(0.1f);
  // Guards the fixture itself. The layout depends on the width in stage units, which need not
  // equal the 380 pixels of the window; without this check a wide layout would show up as a mere
  // picture mismatch.
  ASSERT_TRUE(screen->isCompact()) << "fixture: the viewport is " << screen->getStage().getViewport().getWorldWidth()
                                   << " wide";
  fw::Pixmap pixels = GlTestContext::readPixels(0, 0, 380, 300);
  game.getScreen()->dispose();
  EXPECT_TRUE(matchesGolden(pixels, std::string(VELMAR_SCREENS_GOLDEN_DIR) + "/create_character_compact.png",
                            kTolerance));
}

// Gives names such as main_menu_empty_landscape, the same stem as the golden file, so a failing
// test points at its picture.
std::string pictureName(const testing::TestParamInfo<std::tuple<Picture, Orientation>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Thirteen pictures in two orientations make 26 tests. A new row in the table therefore needs two
// golden files.
INSTANTIATE_TEST_SUITE_P(Screens, FrontEndGolden,
                         testing::Combine(testing::ValuesIn(kPictures), testing::ValuesIn(kOrientations)), pictureName);

}  // namespace
}  // namespace velmar::test
