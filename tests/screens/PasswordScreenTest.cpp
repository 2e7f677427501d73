/*
 * Checks how the password screen treats a remembered password: what it shows, what it logs in with
 * and what it saves on confirming. Tests put a saved character into the settings, open the screen
 * for its name and world, act through taps and typing, then submit. The field shows only a
 * placeholder for a remembered secret, and the toggle's choice reaches the saved entry on submit.
 * The credential store works in the background, so a test waits for it before looking inside or
 * expecting its answer on screen.
 */
#include "ScreensTestSupport.h"

#include "BlockingCredentialStore.h"

#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/SavedPasswords.h"
#include "framework/core/Preferences.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/TextField.h"
#include "screens/ConnectingScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/PasswordScreen.h"

namespace velmar::test {
namespace {

class PasswordScreenTest : public ScreensTest {
 protected:
  ~PasswordScreenTest() override {
    // Submitting can start login work that uses the game, so it must finish before the base class
    // destroys the game. The popup is static and would otherwise show up in the next test.
    game.getLoginWorkers().joinAll();
    dropPopup();
  }
  std::shared_ptr<PasswordScreen> open(const std::string& name = "Mira", int world = 3) {
    auto screen = PasswordScreen::create(game, name, world);
    game.setScreen(screen);
    settle();
    return screen;
  }
  // An empty plain text is stored as an empty string, not as an encoding of nothing, so that it
  // counts as no password. Level 9 differs from the default of 1, which lets a test see that the
  // entry's other fields survive.
  void saveMira(const std::string& savePassword, const std::string& plain) {
    settings().addSavedCharacter(
        saved("Mira", 3, plain.empty() ? "" : ClientUtils::encodeStoredPassword(plain), savePassword, "wizard", "female", 9));
  }
};

TEST_F(PasswordScreenTest, TheRememberedPasswordShowsAsAPlaceholderByTheSavedChoice) {
  // The placeholder needs both a saved choice of always, in upper or lower case, and a password
  // that is not empty. The last row has the choice without the password.
  struct Row {
    const char* savePassword;
    const char* plain;
    const char* buttonText;
    bool placeholder;
  } rows[] = {
      {"always", "hunter2", "id_setting_always", true},
      {"ALWAYS", "hunter2", "id_setting_always", true},
      {"never", "hunter2", "id_setting_never", false},
      {"always", "", "id_setting_always", false},
  };
  for (const Row& r : rows) {
    settings().clearSavedCharacters();
    saveMira(r.savePassword, r.plain);
    auto s = open();
    EXPECT_EQ(s->getRememberButton().getLabel().getText(), r.buttonText) << r.savePassword << "/" << r.plain;
    EXPECT_EQ(s->usesRememberedPassword(), r.placeholder);
    const std::string shown = s->getPasswordField().getText();
    EXPECT_EQ(shown, r.placeholder ? PasswordScreen::kRememberedPlaceholder : "") << r.savePassword;
    // Searching for an empty string succeeds at position 0, so the row without a password looks
    // for a character that cannot be in the field instead.
    EXPECT_EQ(shown.find(r.plain[0] ? r.plain : "\x01"), std::string::npos) << "the secret never enters the field";
  }
}

TEST_F(PasswordScreenTest, AnUntouchedPlaceholderLogsInWithTheRememberedSecretAndRevealShowsNoSecret) {
  saveMira("always", "hunter2");
  auto s = open();
  tap(s->getRevealButton());
  EXPECT_FALSE(s->getPasswordField().isPasswordMode());
  EXPECT_EQ(s->getPasswordField().getText(), PasswordScreen::kRememberedPlaceholder);
  tap(s->getOkButton());
  ASSERT_NE(current<ConnectingScreen>(), nullptr);
  // The secret is held in two forms: scrambled for the login under way, and encoded in the saved
  // entry.
  EXPECT_EQ(settings().getPassword(), ClientUtils::scramble("hunter2"));
  EXPECT_EQ(settings().getSavedCharacters()[0].getPassword(), ClientUtils::encodeStoredPassword("hunter2"));
  EXPECT_EQ(settings().getCharacterName(), "Mira");
  EXPECT_EQ(settings().getWorldNumber(), 3);
}

TEST_F(PasswordScreenTest, TypingReplacesThePlaceholderAndOnlyTheTypedTextIsUsed) {
  saveMira("always", "hunter2");
  auto s = open();
  tap(s->getPasswordField());
  typeText(U"new1");
  EXPECT_EQ(s->getPasswordField().getText(), "new1");
  EXPECT_FALSE(s->usesRememberedPassword());
  s->submit();
  EXPECT_EQ(settings().getPassword(), ClientUtils::scramble("new1"));
  EXPECT_EQ(settings().getSavedCharacters()[0].getPassword(), ClientUtils::encodeStoredPassword("new1"));
}

TEST_F(PasswordScreenTest, DeletingThePlaceholderLeavesAnEmptyFieldThatIsRefused) {
  saveMira("always", "hunter2");
  auto s = open();
  tap(s->getPasswordField());
  // One backspace removes the whole placeholder, not its last character.
  typeText(U"\b");
  EXPECT_EQ(s->getPasswordField().getText(), "");
  s->submit();
  EXPECT_EQ(popupText(), "id_password_empty");
  EXPECT_EQ(current<PasswordScreen>(), s.get());
}

TEST_F(PasswordScreenTest, ConfirmingNeverClearsTheSavedPasswordAndItsStoreEntry) {
  saveMira("always", "hunter2");
  ConfigManager::save(settings());
  // The save reaches the store in the background. The assertion after it makes sure the entry
  // existed, so that NotFound later really means it was erased.
  settleStore();
  std::string inStore;
  ASSERT_EQ(store->get(SavedPasswords::keyOf("Mira", 3), inStore), CredentialStore::Result::Ok);
  auto s = open();
  tap(s->getRememberButton());
  EXPECT_EQ(s->getRememberButton().getLabel().getText(), "id_setting_never");
  EXPECT_EQ(settings().getSavedCharacters()[0].getSavePassword(), "always") << "nothing saved before OK";
  s->submit();
  const SavedCharacter after = settings().getSavedCharacters()[0];
  EXPECT_EQ(after.getSavePassword(), "never");
  EXPECT_EQ(after.getPassword(), "");
  EXPECT_EQ(after.getLevel(), 9);
  settleStore();
  EXPECT_EQ(store->get(SavedPasswords::keyOf("Mira", 3), inStore), CredentialStore::Result::NotFound);
  EXPECT_EQ(settings().getPassword(), ClientUtils::scramble("hunter2")) << "this login still uses it";
  auto next = open();
  EXPECT_EQ(next->getPasswordField().getText(), "");
}

TEST_F(PasswordScreenTest, TogglingTwiceRestoresTheFirstLabel) {
  saveMira("never", "");
  auto s = open();
  tap(s->getRememberButton());
  tap(s->getRememberButton());
  EXPECT_EQ(s->getRememberButton().getLabel().getText(), "id_setting_never");
}

TEST_F(PasswordScreenTest, OnlySpacesShowThePasswordPopup) {
  saveMira("never", "");
  auto s = open();
  s->getPasswordField().setText("   ");
  s->submit();
  EXPECT_EQ(popupText(), "id_password_empty");
}

TEST_F(PasswordScreenTest, ConfirmingAlwaysRemembersTheTypedPasswordForTheNextVisit) {
  saveMira("never", "");
  auto s = open();
  tap(s->getRememberButton());
  tap(s->getPasswordField());
  typeText(U"s3cret");
  key(fw::Keys::ENTER);
  EXPECT_EQ(settings().getSavedCharacters()[0].getPassword(), ClientUtils::encodeStoredPassword("s3cret"));
  auto next = open();
  EXPECT_TRUE(next->usesRememberedPassword());
}

TEST_F(PasswordScreenTest, ControlASelectsAllAndAAloneTypes) {
  saveMira("never", "");
  auto s = open();
  tap(s->getPasswordField());
  typeText(U"abc");
  // key sends a press and release but no character, while typeText sends characters alone. The
  // plain A press therefore adds nothing, and only the typed letter makes it "abca".
  key(fw::Keys::A);
  typeText(U"a");
  EXPECT_EQ(s->getPasswordField().getText(), "abca");
  app->getInput().keyDown(fw::Keys::CONTROL_LEFT);
  key(fw::Keys::A);
  app->getInput().keyUp(fw::Keys::CONTROL_LEFT);
  EXPECT_EQ(s->getPasswordField().getSelectionStart(), 0);
  typeText(U"z");
  EXPECT_EQ(s->getPasswordField().getText(), "z");
}

TEST_F(PasswordScreenTest, ANameAndWorldThatMatchNoEntryStillLogInAndAddNothing) {
  auto s = open("Ghost", 8);
  tap(s->getPasswordField());
  typeText(U"pw");
  s->submit();
  EXPECT_NE(current<ConnectingScreen>(), nullptr);
  // An unknown name and world can log in, but confirming updates existing entries only and creates
  // none.
  EXPECT_EQ(settings().getSavedCharacterCount(), 0u);
  EXPECT_EQ(settings().getCharacterName(), "Ghost");
}

TEST_F(PasswordScreenTest, TurningTheDeviceReadsTheSavedEntryAgain) {
  saveMira("never", "");
  auto s = open();
  tap(s->getPasswordField());
  typeText(U"typed");
  tap(s->getRememberButton());
  // Going from landscape to portrait rebuilds the fields from the saved entry, so both the typed
  // text and the unconfirmed toggle are lost.
  app->resize(720, 1280);
  EXPECT_TRUE(s->isPortrait());
  EXPECT_EQ(s->getPasswordField().getText(), "");
  EXPECT_FALSE(s->isRemembering());
}

TEST_F(PasswordScreenTest, ARememberedPasswordTheStoreAnswersLateFillsTheUntouchedField) {
  auto held = std::make_shared<BlockingCredentialStore>();
  // The password goes straight into the store before any hold, and the saved character gets none,
  // so the secret can only arrive through the store's answer.
  held->put(SavedPasswords::keyOf("Mira", 3), "hunter2");
  settings().setCredentialStore(held);
  saveMira("always", "");
  ConfigManager::save(settings());
  const struct {
    const char* what;
    std::u32string typed;  // before the store answers
  } cases[] = {{"untouched", U""}, {"typed meanwhile", U"other1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The hold has to come before the load, or the read could finish before the screen opens.
    held->hold();
    ConfigManager::load(settings());
    ASSERT_TRUE(held->waitForHeldCall()) << "the start-up read waits on the keyring";
    auto s = open();
    EXPECT_FALSE(s->usesRememberedPassword());
    EXPECT_TRUE(s->isRemembering());
    if (!c.typed.empty()) {
      tap(s->getPasswordField());
      typeText(c.typed);
    }
    frames(3);
    EXPECT_EQ(held->heldCalls(), 1) << "the screen draws while the keyring asks";

    held->release();
    settleStore();
    // After the answer, frames must run before the screen shows it. Text typed in the meantime
    // wins over the late password.
    frames(2);
    EXPECT_EQ(s->usesRememberedPassword(), c.typed.empty());
    EXPECT_EQ(s->getPasswordField().getText(), c.typed.empty() ? PasswordScreen::kRememberedPlaceholder : "other1");
    if (c.typed.empty()) {
      s->submit();
      EXPECT_EQ(settings().getPassword(), ClientUtils::scramble("hunter2"));
    }
    // The first case submits a login, which has to end before the next pass loads the settings
    // again.
    game.getLoginWorkers().joinAll();
  }
}

}  // namespace
}  // namespace velmar::test
