/*
 * Follows the making of a new character: choosing a vocation, filling in the account form, and
 * picking another name when the server proposes some. The form is the centre of it, checked both
 * through its pure functions and by typing into its fields. Proposals come in through ClientUi,
 * which shows them only over a current form, and that same form object returns afterwards with its
 * entries. A turn of the device, in contrast, rebuilds these screens from their starting state.
 * The panel size rule for forms is checked at the end without any screen.
 */
#include "ScreensTestSupport.h"

#include "app/ClientUi.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/FrontEndPanelFrame.h"
#include "screens/MainMenuScreen.h"
#include "screens/NameProposalScreen.h"
#include "screens/VocationSelectScreen.h"

namespace velmar::test {
namespace {

class NewCharacterScreensTest : public ScreensTest {
 protected:
  // Hands back the pointer with its concrete type, so a test can create, show and keep a screen in
  // one expression.
  template <class T>
  std::shared_ptr<T> showAndSettle(std::shared_ptr<T> screen) {
    game.setScreen(screen);
    settle();
    return screen;
  }
  // The defaults 1 and 1 stand for a male warrior, as the preview captions below show.
  std::shared_ptr<CreateCharacterScreen> openCreate(int vocation = 1, int gender = 1) {
    return showAndSettle(CreateCharacterScreen::create(game, vocation, gender));
  }
  // The tap comes first because typed characters go to the field that has the focus.
  void typeInto(fw::TextField& field, const std::u32string& text) {
    tap(field);
    typeText(text);
  }
};

// ---- vocation ----

TEST_F(NewCharacterScreensTest, TheFourPicturesAreTheVocationsWithGendersAndTheFirstIsChosen) {
  auto screen = showAndSettle(VocationSelectScreen::create(game));
  // Ids start at 1 and the gender changes fastest, so index 3 is vocation 2 with gender 2. Both
  // genders share one description.
  struct Expected {
    int vocation, gender;
    const char* description;
  };
  const Expected expected[] = {{1, 1, "id_warrior_description"},
                               {1, 2, "id_warrior_description"},
                               {2, 1, "id_wizard_description"},
                               {2, 2, "id_wizard_description"}};
  ASSERT_EQ(screen->getEntries().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(screen->getEntries()[i].getVocationId(), expected[i].vocation) << i;
    EXPECT_EQ(screen->getEntries()[i].getGenderId(), expected[i].gender) << i;
    EXPECT_EQ(screen->getEntries()[i].getDescriptionKey(), expected[i].description) << i;
  }
  EXPECT_EQ(screen->getSelectedIndex(), 0);
  EXPECT_TRUE(screen->isHighlighted(0));
  EXPECT_EQ(screen->getDescriptionLabel().getText(), "id_warrior_description");
}

TEST_F(NewCharacterScreensTest, TouchingTheFemaleWizardHighlightsOnlyItAndATurnGoesBackToTheFirst) {
  auto screen = showAndSettle(VocationSelectScreen::create(game));
  tap(*screen->getEntryButtons()[3]);
  EXPECT_EQ(screen->getSelectedIndex(), 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen->isHighlighted(i), i == 3) << i;
  EXPECT_EQ(screen->getDescriptionLabel().getText(), "id_wizard_description");

  app->resize(720, 1280);
  frames(2);
  // Unlike the main menu, this screen forgets the choice when it is rebuilt: index 3 goes back to
  // 0, and the highlight and the description must follow.
  EXPECT_EQ(screen->getSelectedIndex(), 0);
  EXPECT_TRUE(screen->isHighlighted(0));
  EXPECT_FALSE(screen->isHighlighted(3));
  EXPECT_EQ(screen->getDescriptionLabel().getText(), "id_warrior_description");
}

TEST_F(NewCharacterScreensTest, BackAndEscapeSlideOutToTheMainMenuOtherKeysPassOn) {
  for (int back : {fw::Keys::BACK, fw::Keys::ESCAPE}) {
    auto screen = showAndSettle(VocationSelectScreen::create(game));
    EXPECT_FALSE(key(fw::Keys::A));
    EXPECT_TRUE(key(back));
    EXPECT_EQ(current<VocationSelectScreen>(), screen.get()) << "the panel slides out first";
    settle();
    EXPECT_NE(current<MainMenuScreen>(), nullptr) << back;
  }
}

TEST_F(NewCharacterScreensTest, TheMainMenusCreateButtonOpensTheVocationScreen) {
  auto menu = showAndSettle(MainMenuScreen::create(game));
  tap(menu->getCreateButton());
  // No frames are run after the tap, so the screen has to change while the tap is handled.
  EXPECT_NE(current<VocationSelectScreen>(), nullptr);
}

// ---- account form ----

TEST_F(NewCharacterScreensTest, StartChecksTheEntriesInOrderAndShowsTheFirstFailure) {
  auto screen = openCreate();
  const std::string mail = "ana@example.org";
  // Entries are listed as name, password, repeated password, e-mail and repeated e-mail. An empty
  // optional means that nothing is wrong.
  struct Case {
    CreateCharacterScreen::Entries entries;
    std::optional<std::string> problem;
  };
  // Each failing row passes all the checks that come before its own, which pins down their order.
  // A two-letter name fails where Ala passes, and five password characters fail where six pass.
  // The ending of an address needs at least two letters: .o is refused and .io accepted. The two
  // addresses may differ in case.
  const Case cases[] = {
      {{"", "secret1", "secret1", mail, mail}, "id_name_empty"},
      {{"  ", "secret1", "secret1", mail, mail}, "id_name_empty"},
      {{"Al", "secret1", "secret1", mail, mail}, "id_name_not_available"},
      {{"Ala", "12345", "12345", mail, mail}, CreateCharacterScreen::kPasswordTooShort},
      {{"Ala", "123456", "123457", mail, mail}, "id_password_not_equal"},
      {{"Ala", "123456", "123456", "", ""}, CreateCharacterScreen::kEmailMissing},
      {{"Ala", "123456", "123456", "ana@example.o", "ana@example.o"}, CreateCharacterScreen::kEmailInvalid},
      {{"Ala", "123456", "123456", "ana.example.org", "ana.example.org"}, CreateCharacterScreen::kEmailInvalid},
      {{"Ala", "123456", "123456", "ana@example.org x", "ana@example.org x"}, CreateCharacterScreen::kEmailInvalid},
      {{"Ala", "123456", "123456", mail, "ana@example.com"}, CreateCharacterScreen::kEmailsDiffer},
      {{"Ala", "123456", "123456", "ANA@EXAMPLE.ORG", mail}, std::nullopt},
      {{"Ala", "123456", "123456", "ana@example.io", "ana@example.io"}, std::nullopt},
      // Blanks around a password are not part of it, on both sides alike.
      {{"Ala", "secret ", "secret ", mail, mail}, std::nullopt},
      {{"Ala", " secret", "secret", mail, mail}, std::nullopt},
      {{"Ala", "12345 ", "12345 ", mail, mail}, CreateCharacterScreen::kPasswordTooShort},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen->firstProblem(c.entries), c.problem)
        << "name '" << c.entries.name << "' password '" << c.entries.password << "' e-mail " << c.entries.email;
  }
}

TEST_F(NewCharacterScreensTest, AFailedCheckShowsItsPopupAndKeepsTheEntries) {
  auto screen = openCreate();
  typeInto(screen->getNameField(), U"Al");
  typeInto(screen->getPasswordField(), U"secret1");
  tap(screen->getStartButton());
  EXPECT_EQ(popupText(), "id_name_not_available");
  EXPECT_EQ(screen->getNameField().getText(), "Al");
  EXPECT_EQ(screen->getPasswordField().getText(), "secret1");
  // A failed check must stop before an attempt begins, otherwise the form would be waiting for an
  // answer to a request it never made.
  EXPECT_FALSE(screen->isAttemptPending());
}

TEST_F(NewCharacterScreensTest, TheFieldsFilterWhatIsTyped) {
  auto screen = openCreate();
  // Dropping the digit, the blank and the hyphen leaves twelve letters, of which the limit of ten
  // keeps those up to j.
  typeInto(screen->getNameField(), U"ab1 c-defghijkl");
  EXPECT_EQ(screen->getNameField().getText(), "abcdefghij") << "letters only, ten at most";
  // A password may hold blanks and signs. Only the length is cut: twelve characters typed, the
  // first ten kept.
  typeInto(screen->getPasswordField(), U"p w!12345678");
  EXPECT_EQ(screen->getPasswordField().getText(), "p w!123456");
  // The blank is code 32 and the accented letter lies above 126, so both are dropped, while the
  // closing tilde is exactly 126 and stays.
  typeInto(screen->getEmailField(), U"a b\u00e9c@d.org~");
  EXPECT_EQ(screen->getEmailField().getText(), "abc@d.org~") << "codes 33 to 126 only";
  typeInto(screen->getRepeatEmailField(), std::u32string(120, U'x'));
  EXPECT_EQ(screen->getRepeatEmailField().getText(), std::string(100, 'x'));
}

TEST_F(NewCharacterScreensTest, PreviewCaptionKeysFollowVocationAndGender) {
  // The last number is the index of the picture, with -1 for none. Vocation 3 has captions but no
  // picture, and the unknown vocation 7 falls back to the male warrior's caption, still without a
  // picture.
  const struct {
    int vocation, gender;
    const char* key;
    int portrait;
  } cases[] = {{1, 1, "id_warrior_male", 0}, {1, 2, "id_warrior_female", 1}, {2, 1, "id_wizard_male", 2},
               {2, 2, "id_wizard_female", 3}, {3, 1, "id_hunter_male", -1},  {3, 2, "id_hunter_female", -1},
               {7, 1, "id_warrior_male", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(CreateCharacterScreen::previewKeyFor(c.vocation, c.gender), c.key) << c.vocation << "/" << c.gender;
    EXPECT_EQ(CreateCharacterScreen::previewPortraitIndex(c.vocation, c.gender), c.portrait);
  }
  auto screen = openCreate(2, 2);
  EXPECT_EQ(screen->getPreviewCaption().getText(), "id_wizard_female");
}

TEST_F(NewCharacterScreensTest, BelowSixHundredTwentyWideTheLandscapeFormIsCompact) {
  // The limit of 620 is in world units, not pixels, so the pixel widths only serve to land on
  // either side of it: 390 stays above and 380 falls below.
  struct Case {
    int pixelsWide;
    bool compact;
    float rowHeight;
  };
  for (const Case& c : {Case{1280, false, 40}, Case{390, false, 40}, Case{380, true, 32}}) {
    // The resize comes before the form is opened, so the form is laid out for this width from the
    // start.
    app->resize(c.pixelsWide, 300);
    auto screen = openCreate();
    const float worldWidth = screen->getStage().getViewport().getWorldWidth();
    EXPECT_EQ(worldWidth < 620, c.compact) << "fixture: " << c.pixelsWide << " px are " << worldWidth << " wide";
    EXPECT_EQ(screen->isCompact(), c.compact) << c.pixelsWide;
    EXPECT_FLOAT_EQ(screen->getFieldRowHeight(), c.rowHeight) << c.pixelsWide;
  }
  // In portrait the rows are 80 high, whatever the compact rule says for landscape.
  app->resize(400, 800);
  EXPECT_FLOAT_EQ(openCreate()->getFieldRowHeight(), 80.0f);
}

TEST_F(NewCharacterScreensTest, ATurnEmptiesTheFieldsAndBackLeadsToANewVocationScreen) {
  auto screen = openCreate();
  typeInto(screen->getNameField(), U"Ana");
  typeInto(screen->getEmailField(), U"a@b.cd");
  app->resize(720, 1280);
  frames(2);
  // The turn rebuilds the form with new, empty fields; nothing is carried over, so the entries
  // have to be typed again.
  EXPECT_EQ(screen->getNameField().getText(), "");
  EXPECT_EQ(screen->getEmailField().getText(), "");
  EXPECT_TRUE(key(fw::Keys::ESCAPE));
  settle();
  EXPECT_NE(current<VocationSelectScreen>(), nullptr);
}

// ---- name proposals ----

TEST_F(NewCharacterScreensTest, ProposalsListTheNamesAndAPickFillsOnlyTheNameOfTheSameForm) {
  auto form = openCreate();
  typeInto(form->getNameField(), U"Taken");
  typeInto(form->getPasswordField(), U"secret1");
  typeInto(form->getRepeatPasswordField(), U"secret1");
  typeInto(form->getEmailField(), U"a@b.cd");
  // Stands in the place of the connection: it finds the current screen through the game and shows
  // the proposals if that screen is a form.
  ClientUi ui(game);
  ASSERT_TRUE(ui.showNameProposals({"Tarn", "Tessa of the Hill", "Tomo"}));
  settle();
  auto* proposals = current<NameProposalScreen>();
  ASSERT_NE(proposals, nullptr);
  std::vector<std::string> labels;
  for (const auto& button : proposals->getNameButtons()) {
    labels.push_back(button->getText());
    EXPECT_FLOAT_EQ(button->getHeight(), 44.0f);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Tarn", "Tessa of the Hill", "Tomo"}));

  // The picked name has 17 characters and blanks, which the field would refuse from the keyboard.
  // It must arrive whole, so a pick can't go through the typing filter.
  tap(*proposals->getNameButtons()[1]);
  settle();
  EXPECT_EQ(current<CreateCharacterScreen>(), form.get()) << "the same form, not a new one";
  EXPECT_EQ(form->getNameField().getText(), "Tessa of the Hill");
  // The entries survive because the form object was kept while the proposals were on screen.
  EXPECT_EQ(form->getPasswordField().getText(), "secret1");
  EXPECT_EQ(form->getRepeatPasswordField().getText(), "secret1");
  EXPECT_EQ(form->getEmailField().getText(), "a@b.cd");
}

TEST_F(NewCharacterScreensTest, BackFromTheProposalsChangesNothing) {
  auto form = openCreate();
  typeInto(form->getNameField(), U"Taken");
  ClientUi ui(game);
  ASSERT_TRUE(ui.showNameProposals({"Tarn"}));
  settle();
  // An unrelated key is passed on and must not close the proposals; only then is the real back key
  // tried.
  EXPECT_FALSE(key(fw::Keys::A));
  EXPECT_TRUE(key(fw::Keys::BACK));
  settle();
  EXPECT_EQ(current<CreateCharacterScreen>(), form.get());
  EXPECT_EQ(form->getNameField().getText(), "Taken");
}

TEST_F(NewCharacterScreensTest, ProposalsThatArriveWhileAnotherScreenIsCurrentShowNothing) {
  auto menu = showAndSettle(MainMenuScreen::create(game));
  ClientUi ui(game);
  // The result tells the caller that nothing was shown, and settling afterwards makes sure that no
  // late switch follows.
  EXPECT_FALSE(ui.showNameProposals({"Tarn", "Tomo"}));
  settle();
  EXPECT_EQ(current<MainMenuScreen>(), menu.get());
}

TEST_F(NewCharacterScreensTest, PortraitProposalsAreEightyHigh) {
  app->resize(400, 800);
  openCreate();
  ClientUi ui(game);
  ASSERT_TRUE(ui.showNameProposals({"Tarn", "Tomo"}));
  settle();
  auto* proposals = current<NameProposalScreen>();
  ASSERT_NE(proposals, nullptr);
  const fw::Viewport& viewport = proposals->getStage().getViewport();
  // The expected size is computed from the proposals' own viewport, so the test holds whatever
  // world size 400x800 pixels turns into.
  EXPECT_EQ(PanelSize({proposals->getPanel().getWidth(), proposals->getPanel().getHeight()}),
            FrontEndPanelFrame::formSize(viewport.getWorldWidth(), viewport.getWorldHeight(), true));
  for (const auto& button : proposals->getNameButtons()) EXPECT_FLOAT_EQ(button->getHeight(), 80.0f);
}

TEST_F(NewCharacterScreensTest, APortraitFormShownAgainAfterTheProposalsDrawsItsFieldsAtItsScale) {
  app->resize(400, 800);
  // Both ways back from the proposals are tried, since each has to put the form's font scale back.
  for (const bool pick : {true, false}) {
    SCOPED_TRACE(pick ? "a name picked" : "Back");
    auto form = openCreate();
    // Held by the test so that its scale can still be read while other screens are current. It is
    // the same object the field draws with, not a copy, so changes made by any screen show up
    // here.
    const std::shared_ptr<fw::BitmapFont> font = form->getNameField().getStyle().font;
    ASSERT_TRUE(font);
    // A portrait form enlarges the shared font to 1.3 while it is on show. Other users of that
    // font would be drawn too large if the scale stayed on after the form is hidden.
    ASSERT_FLOAT_EQ(font->getData().getScaleX(), 1.3f);
    ClientUi ui(game);
    ASSERT_TRUE(ui.showNameProposals({"Tarn", "Tomo"}));
    settle();
    auto* proposals = current<NameProposalScreen>();
    ASSERT_NE(proposals, nullptr);
    EXPECT_FLOAT_EQ(font->getData().getScaleX(), 1.0f) << "the shared font is left at its own scale meanwhile";
    if (pick) {
      tap(*proposals->getNameButtons()[0]);
    } else {
      EXPECT_TRUE(key(fw::Keys::BACK));
    }
    settle();
    ASSERT_EQ(current<CreateCharacterScreen>(), form.get());
    EXPECT_FLOAT_EQ(font->getData().getScaleX(), 1.3f);
    // The scale has to return without a rebuild, because a rebuild would empty the fields.
    EXPECT_EQ(form->getNameField().getStyle().font, font) << "the same layout, not a rebuilt one";
    // Replacing the form by the menu, with no way back to it, must reset the font as well; the
    // next pass would otherwise start from a scaled one.
    game.setScreen(MainMenuScreen::create(game));
    settle();
    EXPECT_FLOAT_EQ(font->getData().getScaleX(), 1.0f) << "a form left for good takes its scale off";
  }
}

// At 500x300 the width share of 0.65 gives 325, which is raised to 360. At 1600x1000 the height is
// 900, where the standard panel would stop at 820. At 300x200 the lower bounds give way to 0.95 of
// the viewport, 285 by 190.
TEST(FormPanelSize, HasLowerBoundsAndNoCaps) {
  const struct {
    float w, h;
    PanelSize size;
  } cases[] = {{500, 300, {360, 270}}, {1600, 1000, {1040, 900}}, {400, 800, {380, 720}}, {300, 200, {285, 190}}};
  for (const auto& c : cases) {
    EXPECT_EQ(FrontEndPanelFrame::formSize(c.w, c.h, FrontEndPanelFrame::isPortrait(c.w, c.h)), c.size)
        << c.w << " x " << c.h;
  }
}

}  // namespace
}  // namespace velmar::test
