/*
 * Exercises the main menu: its list of saved characters, the buttons that depend on a selection,
 * the news panel, the language switch and the ways out. Tests put characters or news into the
 * settings first and open the menu afterwards, since they check what it shows once opened. Taps
 * then go through the real stage, and frames or a full settle follow wherever the menu acts on a
 * later frame or after a slide. Changing the language or the orientation rebuilds the layout of
 * the same menu object, so widgets are fetched again afterwards.
 */
#include "ScreensTestSupport.h"

#include "core/ConfigManager.h"
#include "framework/core/Log.h"
#include "framework/scene/Button.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Table.h"
#include "screens/ConfirmDialogScreen.h"
#include "screens/MainMenuScreen.h"

namespace velmar::test {
namespace {

class MainMenuScreenTest : public ScreensTest {
 protected:
  std::shared_ptr<MainMenuScreen> open() {
    auto screen = MainMenuScreen::create(game);
    game.setScreen(screen);
    settle();
    return screen;
  }
  // Rows follow the order of saving, so the tests can rely on Alice at index 0, Bram at 1 and Cato
  // at 2. Saving adds to the list; a test that calls this twice has to clear it in between.
  void saveThree() {
    settings().addSavedCharacter(saved("Alice", 1, "", "never", "warrior", "female", 7));
    settings().addSavedCharacter(saved("Bram", 1, "", "never", "wizard", "male"));
    settings().addSavedCharacter(saved("Cato", 2));
  }
  std::vector<std::string> savedNames() {
    std::vector<std::string> names;
    for (const auto& c : settings().getSavedCharacters()) names.push_back(c.getName());
    return names;
  }
};

TEST_F(MainMenuScreenTest, WithoutSavedCharactersAPlaceholderRowAndPlayDisabledAtHalfAlpha) {
  auto menu = open();
  EXPECT_TRUE(menu->getRowButtons().empty());
  auto* placeholder = findNamed(stage(), "placeholder");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(menu->getPlayButton().isDisabled());
  // The half alpha is checked besides the disabled flag because the flag alone says nothing about
  // how the button is drawn.
  EXPECT_FLOAT_EQ(menu->getPlayButton().getColor().a, 0.5f);
  tap(menu->getPlayButton());
  EXPECT_EQ(current<MainMenuScreen>(), menu.get()) << "Play without a selection does nothing";
}

TEST_F(MainMenuScreenTest, SelectingARowChecksOnlyItAndEnablesPlay) {
  saveThree();
  auto menu = open();
  ASSERT_EQ(menu->getRowButtons().size(), 3u);
  // Opening the menu may have played sounds; only those of the two taps below are to be compared.
  assets.sounds.clear();
  tap(*menu->getRowButtons()[1]);
  EXPECT_EQ(menu->getSelectedIndex(), 1);
  EXPECT_FALSE(menu->getPlayButton().isDisabled());
  EXPECT_FLOAT_EQ(menu->getPlayButton().getColor().a, 1.0f);
  // A second row is tapped while the first choice is still checked, which shows that the old check
  // is taken off.
  tap(*menu->getRowButtons()[2]);
  std::vector<bool> checked;
  for (const auto& row : menu->getRowButtons()) checked.push_back(row->isChecked());
  EXPECT_EQ(checked, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(assets.sounds, (std::vector<int>{3, 3}));
}

TEST_F(MainMenuScreenTest, PortraitsFollowVocationAndGender) {
  // Upper and lower case don't matter, and a wizard with a blank gender gets the male picture.
  // Without a known vocation the gender is irrelevant: none with female is still Generic.
  struct Row {
    const char* vocation;
    const char* gender;
    MainMenuScreen::Portrait portrait;
  } rows[] = {
      {"warrior", "female", MainMenuScreen::Portrait::WarriorFemale},
      {"WARRIOR", "male", MainMenuScreen::Portrait::WarriorMale},
      {"Wizard", "Female", MainMenuScreen::Portrait::WizardFemale},
      {"wizard", "", MainMenuScreen::Portrait::WizardMale},
      {"none", "female", MainMenuScreen::Portrait::Generic},
      {"", "", MainMenuScreen::Portrait::Generic},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(MainMenuScreen::portraitFor(saved("X", 1, "", "never", r.vocation, r.gender)), r.portrait)
        << r.vocation << "/" << r.gender;
  }
}

TEST_F(MainMenuScreenTest, RemoveOnAnUnselectedRowAsksWithoutSelectingIt) {
  saveThree();
  auto menu = open();
  // The remove button is found by a name made of a prefix and the character's own name. It belongs
  // to a row, so the tap must not also count as a tap on that row.
  tap(*findNamed(stage(), "remove:Bram"));
  // An index of -1 means that no row is selected.
  EXPECT_EQ(menu->getSelectedIndex(), -1);
  EXPECT_FALSE(menu->getRowButtons()[1]->isChecked());
  frames();
  EXPECT_NE(current<ConfirmDialogScreen>(), nullptr);
}

TEST_F(MainMenuScreenTest, RemoveConfirmedSavesTheShorterListAndCancelKeepsIt) {
  for (bool confirm : {false, true}) {
    // The live settings are shared by both passes, so the list is rebuilt from empty; otherwise
    // the second pass would start with six characters.
    settings().clearSavedCharacters();
    saveThree();
    auto menu = open();
    // Alice is selected before Bram's removal is asked for, so the -1 expected on the new menu
    // shows that the old selection isn't carried over.
    tap(*menu->getRowButtons()[0]);
    tap(*findNamed(stage(), "remove:Bram"));
    frames();
    auto* dialog = current<ConfirmDialogScreen>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getCancelButton(), nullptr);
    tap(confirm ? *dialog->getOkButton() : *dialog->getCancelButton());
    settle();
    auto* fresh = current<MainMenuScreen>();
    ASSERT_NE(fresh, nullptr) << confirm;
    // The old menu is still held by this test, so its address can't have been reused and a
    // different pointer proves a new object.
    EXPECT_NE(fresh, menu.get());
    EXPECT_EQ(fresh->getSelectedIndex(), -1);
    const std::vector<std::string> expected =
        confirm ? std::vector<std::string>{"Alice", "Cato"} : std::vector<std::string>{"Alice", "Bram", "Cato"};
    EXPECT_EQ(savedNames(), expected) << confirm;
    ASSERT_EQ(fresh->getCharacters().size(), expected.size());
    // What was saved is what a new start reads.
    ClientSettings reread(config9());
    // Reading into a separate settings object keeps the live list from satisfying the check by
    // itself.
    ConfigManager::load(reread);
    std::vector<std::string> reloaded;
    for (const auto& c : reread.getSavedCharacters()) reloaded.push_back(c.getName());
    EXPECT_EQ(reloaded, expected) << confirm;
  }
}

TEST_F(MainMenuScreenTest, LanguageCyclesKeepTheSelectionWithoutANewSlideIn) {
  saveThree();
  // The button steps from es to en and from en to id. A language it doesn't know, xx, also leads
  // to id.
  struct Row {
    const char* from;
    const char* to;
  } rows[] = {{"es", "en"}, {"xx", "id"}, {"en", "id"}};
  for (const Row& r : rows) {
    settings().setLanguage(r.from);
    auto menu = open();
    tap(*menu->getRowButtons()[2]);
    // Remembers where the panel rests, so a rebuild that leaves it off its place is noticed even
    // if no action is running.
    const float x = menu->getPanel().getX();
    tap(menu->getLanguageButton());
    EXPECT_EQ(settings().getLanguage(), r.to) << r.from;
    EXPECT_EQ(menu->getSelectedIndex(), 2);
    // The buttons are fetched again because the language change rebuilds the rows; the size is
    // asserted before index 2 is used.
    ASSERT_EQ(menu->getRowButtons().size(), 3u);
    EXPECT_TRUE(menu->getRowButtons()[2]->isChecked());
    EXPECT_FALSE(menu->getPlayButton().isDisabled());
    EXPECT_FALSE(menu->getPanel().hasActions()) << "no second slide-in";
    EXPECT_FLOAT_EQ(menu->getPanel().getX(), x);
  }
}

TEST_F(MainMenuScreenTest, NewsShowsTheStoredMessageOrTheLoreWhenBlank) {
  // A message of blanks only counts as none and gives way to the lore text, but one with real text
  // keeps its outer blanks.
  struct Row {
    const char* stored;
    std::string shown;
  } rows[] = {{"   ", MainMenuScreen::kLoreText}, {"", MainMenuScreen::kLoreText}, {"  Fair winds  ", "  Fair winds  "}};
  for (const Row& r : rows) {
    ConfigManager::storeNews(nullptr, 3, std::string(r.stored));
    auto menu = open();
    EXPECT_EQ(menu->getNewsText(), r.shown) << "'" << r.stored << "'";
  }
}

TEST_F(MainMenuScreenTest, TurningTheDeviceRebuildsTheOtherLayoutAndKeepsTheSelection) {
  saveThree();
  auto menu = open();
  tap(*menu->getRowButtons()[1]);
  EXPECT_FALSE(menu->isPortrait());
  app->resize(720, 1280);
  frames();
  EXPECT_TRUE(menu->isPortrait());
  ASSERT_EQ(menu->getRowButtons().size(), 3u);
  // Selection is kept as an index by the menu and has to be applied again to the row buttons of
  // the new layout.
  EXPECT_TRUE(menu->getRowButtons()[1]->isChecked());
  EXPECT_FALSE(menu->getPanel().hasActions());
  EXPECT_FLOAT_EQ(menu->getRowButtons()[1]->getHeight(), 95);
}

// A window that opens at one size and is then given another (a desktop
// window placed by the system, a rotation): the corner buttons follow.
TEST_F(MainMenuScreenTest, TheCornerButtonsStayInTheTopRightCornerAfterAResize) {
  auto menu = open();
  // The sizes grow, shrink and finally turn to portrait on one menu, so each step starts from the
  // layout the step before has left.
  for (auto [width, height] : {std::pair{1468, 918}, std::pair{800, 480}, std::pair{480, 800}}) {
    app->resize(width, height);
    frames();
    const fw::Viewport& view = stage().getViewport();
    // Looked up anew after each resize, so the pointers belong to the layout now on the stage.
    auto* settingsButton = findNamed(stage(), "settings");
    auto* language = findNamed(stage(), "language");
    ASSERT_TRUE(settingsButton && language);
    // The right edge must lie 16 world units from the viewport's edge. Window pixels can't be used
    // here, as the viewport has its own scale.
    EXPECT_NEAR(settingsButton->getX() + settingsButton->getWidth(), view.getWorldWidth() - 16, 0.5f) << width;
    EXPECT_NEAR(settingsButton->getY() + settingsButton->getHeight(), view.getWorldHeight() - 16, 0.5f) << width;
    // A button of zero width could pass the position checks that follow and still be invisible.
    EXPECT_GT(language->getWidth(), 0) << width;
    EXPECT_NEAR(language->getX() + language->getWidth(), settingsButton->getX() - 10, 0.5f) << width;
    EXPECT_FLOAT_EQ(language->getY(), settingsButton->getY()) << width;
  }
}

// Each key runs in a fixture of its own, so the exit requested by one can't upset the check for
// the other that no exit has been requested yet.
class MainMenuBackKeyTest : public MainMenuScreenTest, public testing::WithParamInterface<int> {};

TEST_P(MainMenuBackKeyTest, SlidesOutThenLeavesTheApplicationOtherKeysPass) {
  auto menu = open();
  EXPECT_FALSE(key(fw::Keys::A));
  EXPECT_TRUE(key(GetParam()));
  EXPECT_FALSE(app->exitRequested()) << "only after the slide";
  settle();
  EXPECT_TRUE(app->exitRequested());
}

INSTANTIATE_TEST_SUITE_P(Keys, MainMenuBackKeyTest, testing::Values(fw::Keys::BACK, fw::Keys::ESCAPE));

TEST_F(MainMenuScreenTest, CommunityButtonOpensTheLinkOnALaterFrameAndAFailureIsLogged) {
  std::vector<std::string> opened;
  // The address is recorded before the throw, so the failed second attempt is counted too. The
  // first call succeeds because the list then holds just one entry.
  app->setUriOpener([&](const std::string& uri) {
    opened.push_back(uri);
    if (opened.size() > 1) throw std::runtime_error("no browser");
    return true;
  });
  auto menu = open();
  EXPECT_EQ(menu->getCommunityButton().getLabel().getText(), "Join Community");
  tap(menu->getCommunityButton());
  EXPECT_TRUE(opened.empty());
  frames();
  ASSERT_EQ(opened, std::vector<std::string>{MainMenuScreen::kCommunityLink});
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(std::string(MainMenuScreen::kCommunityLink).rfind("https://www.velmar-game.example/", 0), 0u);
  // Capture begins after the successful attempt, so a matching record can come only from the one
  // that fails.
  fw::ScopedLogCapture log;
  tap(menu->getCommunityButton());
  frames();
  ASSERT_EQ(opened.size(), 2u);
  bool logged = false;
  for (const auto& record : log.sink().records()) {
    logged |= record.tag == "MainMenu" && record.text == "Failed to open the community link";
  }
  EXPECT_TRUE(logged);
  // The exception thrown by the opener must end in the log and leave the menu on screen.
  EXPECT_EQ(current<MainMenuScreen>(), menu.get());
}

TEST_F(MainMenuScreenTest, TheMainMenuStopsBothConnectionsReportingToAConnectingScreen) {
  auto menu = open();
  EXPECT_EQ(game.getLoginClient().progressListener(), nullptr);
  EXPECT_EQ(game.getGameClient().loadingListener(), nullptr);
}

}  // namespace
}  // namespace velmar::test
