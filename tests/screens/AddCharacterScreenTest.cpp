/*
 * Drives the form for adding a character with taps, typed text and keys, and checks what a submit
 * stores, shows and starts. A test opens the screen with open(), fills the two fields and submits
 * by button, by Enter or by calling submit(). A failed check shows a popup and stays on the form;
 * a valid entry is saved, becomes the current character and leads to ConnectingScreen while a
 * login worker tries to connect.
 */
#include "ScreensTestSupport.h"

#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/SavedPasswords.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextEditModel.h"
#include "framework/scene/TextField.h"
#include "screens/AddCharacterScreen.h"
#include "screens/ConnectingScreen.h"
#include "screens/FormFields.h"
#include "screens/MainMenuScreen.h"

namespace velmar::test {
namespace {

const std::u32string kThaiName = U"\u0E2A\u0E21\u0E0A\u0E32\u0E22";  // a Thai given name

class AddCharacterScreenTest : public ScreensTest {
 protected:
  AddCharacterScreenTest() {
    // Nothing listens on port 9 of the loopback: a submit's connect fails at once.
    PopupMessageOverlay::currentPopup.reset();
  }
  ~AddCharacterScreenTest() override {
    // A submit may have left a worker connecting; it has to end while the game still exists.
    game.getLoginWorkers().joinAll();
    dropPopup();
  }
  std::shared_ptr<AddCharacterScreen> open() {
    auto screen = AddCharacterScreen::create(game);
    game.setScreen(screen);
    settle();
    return screen;
  }
  void focus(fw::TextField& field) { tap(field); }
  // Leaves the focus in the password field, which is why a test can send Enter right after it.
  void fill(AddCharacterScreen& s, const std::u32string& name, const std::u32string& password) {
    focus(s.getNameField());
    typeText(name);
    focus(s.getPasswordField());
    typeText(password);
  }
};

TEST_F(AddCharacterScreenTest, ChecksRunInOrderAndAFailedOneStoresNothing) {
  // The second row breaks two rules, a name of two letters and an empty password, and must report
  // the name, which shows the order. Three letters get as far as the password check.
  struct Row {
    std::u32string name, password;
    std::string message;
  } rows[] = {
      {U"", U"secret", "id_name_empty"},
      {U"ab", U"", "id_name_not_available"},
      {U"abc", U"", "id_password_empty"},
  };
  for (const Row& r : rows) {
    auto s = open();
    fill(*s, r.name, r.password);
    tap(s->getLoginButton());
    EXPECT_EQ(popupText(), r.message);
    EXPECT_EQ(current<AddCharacterScreen>(), s.get());
    EXPECT_EQ(settings().getSavedCharacterCount(), 0u);
    dropPopup();
  }
}

TEST_F(AddCharacterScreenTest, SpacesOnlyCountAsEmpty) {
  auto s = open();
  // Spaces cannot be typed into the name: the field's text is set instead.
  s->getNameField().setText("   ");
  s->getPasswordField().setText("   ");
  // Three spaces are as long as the shortest name that passes the test above, so this message
  // shows that spaces are not counted.
  s->submit();
  EXPECT_EQ(popupText(), "id_name_empty");
  dropPopup();
  s->getNameField().setText("abc");
  s->submit();
  EXPECT_EQ(popupText(), "id_password_empty");
}

TEST_F(AddCharacterScreenTest, FiltersTakeLettersOfAnyScriptAndAtMostTenCharacters) {
  auto s = open();
  focus(s->getNameField());
  typeText(kThaiName + U"1 .x");
  // Digit, space and dot are refused, so the five Thai letters and x make 6; of the next eight
  // letters four fit, which gives 10. Characters are counted, not UTF-8 bytes, of which the Thai
  // letters alone take 15.
  EXPECT_EQ(s->getNameField().getText(), fw::TextEditModel::toUtf8(kThaiName + U"x"));
  typeText(U"abcdefgh");
  EXPECT_EQ(s->getNameField().getModel().length(), 10) << "an eleventh character is refused";
  focus(s->getPasswordField());
  typeText(U"1 .\u0E01abcdefghij");
  // The password field also takes digits, spaces and dots: with the Thai letter that makes 4
  // characters, so six of the ten Latin letters fit.
  EXPECT_EQ(s->getPasswordField().getText(), "1 .\u0E01abcdef");
  // Pasting goes through the same limits.
  s->getPasswordField().setText("");
  app->getClipboard().setContents("0123456789ABCDEF");
  s->getPasswordField().paste();
  EXPECT_EQ(s->getPasswordField().getText(), "0123456789");
}

TEST_F(AddCharacterScreenTest, ANewEntryIsSavedCapitalisedWithThePasswordInTheStoreOnly) {
  auto s = open();
  fill(*s, U"alice", U"hunter2");
  key(fw::Keys::ENTER);
  auto* connecting = current<ConnectingScreen>();
  ASSERT_NE(connecting, nullptr);
  EXPECT_EQ(connecting->getCharacterName(), "Alice");
  auto list = settings().getSavedCharacters();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], SavedCharacter("1.6", "Alice", ClientUtils::encodeStoredPassword("hunter2"), 200, 1, "0", "none",
                                    "none", "always"));
  EXPECT_EQ(settings().getCharacterName(), "Alice");
  EXPECT_EQ(settings().getPassword(), ClientUtils::scramble("hunter2"));
  EXPECT_EQ(settings().getWorldNumber(), 200);
  // The settings document never holds the password; the store does.
  const std::string document = ConfigManager::buildDocument(settings());
  EXPECT_EQ(document.find(ClientUtils::encodeStoredPassword("hunter2")), std::string::npos);
  // The write to the store need not be finished when the submit returns, so it is settled before
  // reading.
  settleStore();
  std::string inStore;
  EXPECT_EQ(store->get(SavedPasswords::keyOf("Alice", 200), inStore), CredentialStore::Result::Ok);
  EXPECT_EQ(inStore, "hunter2");
}

TEST_F(AddCharacterScreenTest, AnEntryOfTheSameNameAndWorldIsReplacedInPlaceAnotherWorldAppends) {
  settings().setWorldNumber(4);
  settings().addSavedCharacter(saved("Bo", 4));
  // The middle entry carries level 31, wizard, female and never. Replacing it keeps its index and
  // the first three values, while the password and the last value, now always, come from the
  // submit.
  settings().addSavedCharacter(saved("Alice", 4, "", "never", "wizard", "female", 31));
  settings().addSavedCharacter(saved("Cy", 4));
  auto s = open();
  fill(*s, U"alice", U"pw");
  s->submit();
  auto list = settings().getSavedCharacters();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], SavedCharacter("1.6", "Alice", ClientUtils::encodeStoredPassword("pw"), 4, 31, "0", "wizard",
                                    "female", "always"));

  // Entries are matched by name and world together, so Alice on world 5 is new: she goes to index
  // 3 and starts at level 1.
  settings().setWorldNumber(5);
  auto again = open();
  fill(*again, U"alice", U"pw");
  again->submit();
  list = settings().getSavedCharacters();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[3].getName(), "Alice");
  EXPECT_EQ(list[3].getWorldNumber(), 5);
  EXPECT_EQ(list[3].getLevel(), 1);
}

TEST(AddCharacterWorld, TheSettingsWorldThenTheDefaultThenOne) {
  // The first positive number of the two wins, and 1 is used when neither is positive, as for (-1,
  // -5).
  EXPECT_EQ(AddCharacterScreen::chooseWorld(0, 200), 200);
  EXPECT_EQ(AddCharacterScreen::chooseWorld(0, 0), 1);
  EXPECT_EQ(AddCharacterScreen::chooseWorld(7, 200), 7);
  EXPECT_EQ(AddCharacterScreen::chooseWorld(-1, -5), 1);
}

TEST_F(AddCharacterScreenTest, EnterSubmitsOnceFromThePasswordFieldOnly) {
  for (int code : {fw::Keys::ENTER, fw::Keys::NUMPAD_ENTER}) {
    // Cleared for each key, so the count of 1 below belongs to this round's submit alone.
    settings().clearSavedCharacters();
    auto s = open();
    fill(*s, U"bram", U"pw");
    focus(s->getNameField());
    key(code);
    // A keyboard sends the character after the key, so both are played here.
    typeText(U"\r");
    EXPECT_EQ(current<AddCharacterScreen>(), s.get()) << "Enter in the name field does not submit";
    focus(s->getPasswordField());
    EXPECT_TRUE(key(code));
    // The typed return that follows the key reaches no field.
    typeText(U"\r");
    frames();
    EXPECT_NE(current<ConnectingScreen>(), nullptr);
    EXPECT_EQ(stage().getKeyboardFocus(), nullptr);
    EXPECT_EQ(settings().getSavedCharacterCount(), 1u) << "submitted exactly once";
    // The worker must end and its outcome be taken up before the next round opens a new screen.
    game.getLoginWorkers().joinAll();
    frames();
  }
}

TEST_F(AddCharacterScreenTest, ATypedReturnSubmitsAsEnterDoes) {
  auto s = open();
  fill(*s, U"bram", U"pw");
  // No key event comes first here: the character alone has to submit.
  typeText(U"\n");
  EXPECT_NE(current<ConnectingScreen>(), nullptr);
}

TEST_F(AddCharacterScreenTest, RevealFlipsTheMaskAndTheImages) {
  auto s = open();
  fw::ImageButton& reveal = s->getRevealButton();
  const auto hideUp = reveal.getStyle().imageUp;
  EXPECT_TRUE(s->getPasswordField().isPasswordMode());
  tap(reveal);
  EXPECT_FALSE(s->getPasswordField().isPasswordMode());
  tap(reveal);
  EXPECT_TRUE(s->getPasswordField().isPasswordMode());
  // With the generated images missing the drawables are empty; the images
  // themselves are checked in the pictures.
  EXPECT_EQ(reveal.getStyle().imageUp == nullptr, hideUp == nullptr);
}

TEST_F(AddCharacterScreenTest, TapsOnRowsFocusAndTapsElsewhereHideTheKeyboard) {
  // Set before open(), so the screen is built with an on-screen keyboard at hand.
  app->setType(fw::ApplicationType::iOS);
  app->getInput().setHasOnscreenKeyboard(true);
  auto s = open();
  fw::TextField& name = s->getNameField();
  name.setText("abc");
  // The cursor starts at 0, so the tap on the row has to move it to the end of abc, position 3.
  name.setCursorPosition(0);
  fw::Actor* row = name.getParent();
  ASSERT_EQ(row->getName(), FormFields::kRowName);
  // A tap on the row's padding, away from the text.
  tapAt(*row, 2, row->getHeight() / 2);
  EXPECT_EQ(stage().getKeyboardFocus(), &name);
  EXPECT_EQ(name.getCursorPosition(), 3);
  EXPECT_TRUE(app->getInput().isOnscreenKeyboardVisible());
  // Empty space in the panel: focus and keyboard go.
  tapAt(s->getPanel(), 4, 4);
  EXPECT_EQ(stage().getKeyboardFocus(), nullptr);
  EXPECT_FALSE(app->getInput().isOnscreenKeyboardVisible());
  // The reveal button: it flips, the focus goes and the row does not bring it back.
  tap(s->getPasswordField());
  EXPECT_EQ(stage().getKeyboardFocus(), &s->getPasswordField());
  tap(s->getRevealButton());
  EXPECT_EQ(stage().getKeyboardFocus(), nullptr);
  EXPECT_FALSE(s->getPasswordField().isPasswordMode());
  // The backdrop outside the panel.
  tap(name);
  tapAt(*s->getFrame().getBackdrop(), 2, 2);
  EXPECT_EQ(stage().getKeyboardFocus(), nullptr);
}

TEST_F(AddCharacterScreenTest, BackSlidesOutToANewMainMenu) {
  auto s = open();
  tap(*findNamed(stage(), "back"));
  // The old screen stays current while it slides out; the main menu takes over once settle has run
  // the frames.
  EXPECT_EQ(current<AddCharacterScreen>(), s.get());
  settle();
  EXPECT_NE(current<MainMenuScreen>(), nullptr);
}

TEST_F(AddCharacterScreenTest, AnUnreachableLoginServerShowsTheFailureWithCodeOne) {
  auto s = open();
  fill(*s, U"dana", U"pw");
  s->submit();
  auto connecting = game.getLoadingScreen();
  ASSERT_TRUE(connecting);
  // Joining ends the worker, but the screen takes up the outcome in later frames, so the frames
  // must come after the join.
  game.getLoginWorkers().joinAll();
  // The worker's outcome, then the error it reports.
  frames(2);
  EXPECT_EQ(connecting->getView(), ConnectingScreen::View::Error);
  EXPECT_EQ(connecting->getStatusText(), "id_connection_to_login_server_failed");
}

}  // namespace
}  // namespace velmar::test
