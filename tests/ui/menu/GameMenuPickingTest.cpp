/*
 * Taps, drags and types on a menu shown on a test stage and checks what comes of it. A pick can
 * run the row's own action, run the one row action that matches, or open a pane that lists
 * several; whether the menu then closes depends on the row and on what was run. Callbacks add to
 * the ran list, which has to be cleared between cases. The static state of GameMenuOverlay tells
 * whether the menu is closing, which row is selected and what the input holds.
 */
#include "MenuTestSupport.h"
#include "framework/core/Keys.h"
#include "framework/scene/TextArea.h"
#include "framework/scene/TextField.h"
#include "ui/MenuRowClickListener.h"

namespace velmar::menutest {
namespace {

class GameMenuPickingTest : public ::testing::Test {
 protected:
  // Looks in the panel that is current at the time of the call. The pointer belongs to that panel,
  // so look the row up again after another show().
  fw::Table* row(const std::string& text) { return rowOf(GameMenuOverlay::panel.get(), text); }
  void pick(const std::string& text) {
    fw::Table* r = row(text);
    // ASSERT_NE leaves only this helper and not the test, so the checks after a failed pick still
    // run.
    ASSERT_NE(r, nullptr) << text;
    menu.tap(*r);
  }
  MenuStage menu;
  std::vector<std::string> ran;
};

TEST_F(GameMenuPickingTest, RowActionsByHowManyMatch) {
  struct Case {
    const char* name;
    int actionsForRow;  // row actions with the row's id
    bool forAllRows;    // actions of another id, for every row
    std::vector<std::string> expectRan;
    bool expectPane;
    bool expectClosing;
  } cases[] = {
      {"none: the row's own action, then the close", 0, false, {"own"}, false, true},
      {"one: it runs with the row picked", 1, false, {"Sell@7"}, false, true},
      {"two: the pane lists them", 2, false, {}, true, false},
      {"one of another id, for every row", 0, true, {"Sell@7"}, false, true},
  };
  // One matching row action takes the place of the row's own action, so the result is "Sell@7"
  // alone, without "own". With two, nothing runs until one is chosen in the pane.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    GameMenuBuilder b(nullptr);
    b.addTextRow(7, 0, "Sword", "", "", [&] { ran.push_back("own"); });
    b.addTextRow(8, 0, "Shield", "", "", [&] { ran.push_back("other"); });
    // 99 is the id of neither row, so this action can match only through
    // setRowActionsForAllRows().
    const int actionId = c.forAllRows ? 99 : 7;
    const int actions = c.forAllRows ? 1 : c.actionsForRow;
    const char* labels[] = {"Sell", "Drop"};
    for (int i = 0; i < actions; ++i) {
      std::string label = labels[i];
      // The label is copied because it ends with the loop body, while the action runs later. The
      // selected id is read when the action runs, so "@7" proves that the row is still selected at
      // that time.
      b.addRowAction(actionId, label, [this, label] {
        ran.push_back(label + "@" + std::to_string(GameMenuOverlay::getSelectedRowId()));
      });
    }
    b.setRowActionsForAllRows(c.forAllRows);
    menu.show(b.build());
    menu.settle();
    pick("Sword");
    EXPECT_EQ(ran, c.expectRan);
    EXPECT_EQ(GameMenuOverlay::isRowActionPaneShown(), c.expectPane);
    EXPECT_EQ(GameMenuOverlay::closing, c.expectClosing);
    if (c.expectPane) {
      EXPECT_EQ(GameMenuOverlay::getSelectedRowId(), 7);
      EXPECT_FALSE(GameMenuOverlay::rowListPane->isVisible());
      ASSERT_NE(GameMenuOverlay::backButton, nullptr);
      EXPECT_TRUE(GameMenuOverlay::backButton->isVisible()) << "the way back, even without onBack";
      pick("Drop");
      EXPECT_EQ(ran, (std::vector<std::string>{"Drop@7"}));
      EXPECT_TRUE(GameMenuOverlay::closing);
    }
    // The menu is still sliding away here, and the next case needs a fresh one.
    GameMenuOverlay::dismiss();
  }
}

TEST_F(GameMenuPickingTest, ThePaneHidesCaptionsAndBottomBlockAndBackRestoresThem) {
  menu.show(GameMenuBuilder(nullptr)
                .setHeader("Item", "Price", "")
                .setDescription("Gold: 10")
                .addTextRow(7, 0, "Sword", "5", "", nullptr)
                .addRowAction(7, "Sell", nullptr)
                .addRowAction(7, "Drop", nullptr)
                .build());
  menu.settle();
  // No onBack is set, yet the button exists, because the pane will need a way back to the rows.
  ASSERT_NE(GameMenuOverlay::backButton, nullptr);
  EXPECT_FALSE(GameMenuOverlay::backButton->isVisible()) << "built, hidden until the pane shows";
  pick("Sword");
  EXPECT_FALSE(GameMenuOverlay::columnHeader->isVisible());
  EXPECT_FALSE(GameMenuOverlay::bottomBlock->isVisible());
  menu.tap(*GameMenuOverlay::backButton);
  EXPECT_TRUE(GameMenuOverlay::columnHeader->isVisible());
  EXPECT_TRUE(GameMenuOverlay::bottomBlock->isVisible());
  EXPECT_TRUE(GameMenuOverlay::rowListPane->isVisible());
  EXPECT_FALSE(GameMenuOverlay::backButton->isVisible());
  // Going back also clears the selection, and -1 means that no row is picked.
  EXPECT_EQ(GameMenuOverlay::getSelectedRowId(), -1);
  EXPECT_TRUE(GameMenuOverlay::isOpen());
}

TEST_F(GameMenuPickingTest, RowsWithoutActionsAndRowsThatStayOpen) {
  menu.show(GameMenuBuilder(nullptr)
                .addTextRow(1, 0, "Plain", "", "", nullptr)
                .addIconRowKeepOpen(2, 0, "Keep", 6, 0, [&] { ran.push_back("keep"); })
                .build());
  menu.settle();
  // With neither an action of its own nor a row action there is nothing to run, so the pick must
  // not close the menu.
  pick("Plain");
  EXPECT_FALSE(GameMenuOverlay::closing);
  // The action runs, but the row was added as one that keeps the menu open.
  pick("Keep");
  EXPECT_EQ(ran, (std::vector<std::string>{"keep"}));
  EXPECT_FALSE(GameMenuOverlay::closing);
}

TEST_F(GameMenuPickingTest, AnInertRowShowsThePressAndRunsNothing) {
  // The second argument is the row's kind. A row of kind 2 runs neither its own action nor the row
  // action with its id, though it has both here.
  menu.show(GameMenuBuilder(nullptr)
                .addTextRow(3, 2, "Locked", "", "", [&] { ran.push_back("locked"); })
                .addRowAction(3, "Use", [&] { ran.push_back("use"); })
                .build());
  menu.settle();
  fw::Table* locked = row("Locked");
  ASSERT_NE(locked, nullptr);
  EXPECT_FLOAT_EQ(locked->getColor().a, 0.55f);
  auto idle = locked->getBackground();
  fw::Vector2 at = MenuStage::centreOf(*locked);
  // The press and the release are sent separately, so that the background can be read in between.
  menu.ui.down(at.x, at.y);
  EXPECT_NE(locked->getBackground(), idle) << "pressed while touched";
  menu.ui.up(at.x, at.y);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(GameMenuOverlay::closing);
}

TEST_F(GameMenuPickingTest, ADragPastTheThresholdCancelsThePickAndItsHighlightAtOnce) {
  // Regular layout: R = 20 (the fixture's list item), threshold 10.
  menu.show(GameMenuBuilder(nullptr).addTextRow(1, 0, "Potion", "", "", [&] { ran.push_back("potion"); }).build());
  menu.settle();
  fw::Table* potion = row("Potion");
  ASSERT_NE(potion, nullptr);
  const fw::Vector2 at = MenuStage::centreOf(*potion);
  // The two distances lie on either side of the threshold: a quarter of 20 is 5, which is raised
  // to 10. So 9 still picks the row and 12 cancels.
  for (float distance : {9.0f, 12.0f}) {
    SCOPED_TRACE(distance);
    ran.clear();
    menu.ui.down(at.x, at.y);
    // Taken while the row is held down. The comparison after the drag comes before the release, so
    // it shows that the highlight does not wait for the finger to lift.
    const auto pressed = potion->getBackground();
    menu.ui.drag(at.x, at.y + distance);
    const bool cancelled = distance > 10;
    EXPECT_EQ(potion->getBackground() != pressed, cancelled) << "the highlight goes at once";
    menu.ui.up(at.x, at.y);
    EXPECT_EQ(ran.empty(), cancelled);
    GameMenuOverlay::dismiss();
    // The 9 unit case picked the row and set its menu closing, so each distance gets a new menu,
    // and the row has to be looked up again in the new panel.
    menu.show(GameMenuBuilder(nullptr).addTextRow(1, 0, "Potion", "", "", [&] { ran.push_back("potion"); }).build());
    menu.settle();
    potion = row("Potion");
  }
}

TEST_F(GameMenuPickingTest, EnterSubmitsOnceAndATextAreaTakesCtrlEnter) {
  int submitted = 0;
  std::string text;
  auto submit = [&] {
    ++submitted;
    text = GameMenuOverlay::getInputText();
  };
  // One line.
  menu.show(GameMenuBuilder(nullptr).setInputField("Name", 0, 0, false, false, "", submit).build());
  menu.settle();
  menu.tap(*GameMenuOverlay::inputField);
  menu.ui.type(U"Kai");
  menu.ui.key(fw::Keys::ENTER, U'\r');
  // The first ENTER has already started the close, so this one must not submit again.
  menu.ui.key(fw::Keys::ENTER, U'\r');
  EXPECT_EQ(submitted, 1);
  EXPECT_EQ(text, "Kai");
  EXPECT_TRUE(GameMenuOverlay::closing);
  // The slide ends here, so the text area starts with no menu open.
  menu.run(0.3f);

  // A text area: a plain ENTER adds a line, CTRL+ENTER submits.
  submitted = 0;
  menu.show(GameMenuBuilder(nullptr).setInputField("Letter", 0, 0, false, true, "", submit).build());
  menu.settle();
  ASSERT_NE(dynamic_cast<fw::TextArea*>(GameMenuOverlay::inputField.get()), nullptr);
  menu.tap(*GameMenuOverlay::inputField);
  menu.ui.type(U"a");
  menu.ui.key(fw::Keys::ENTER, U'\r');
  menu.ui.type(U"b");
  EXPECT_EQ(submitted, 0);
  EXPECT_EQ(GameMenuOverlay::getInputText(), "a\nb");
  // CTRL is held down while ENTER is sent, and let go afterwards so that it does not count for
  // later keys.
  menu.ui.input().keyDown(fw::Keys::CONTROL_LEFT);
  menu.ui.key(fw::Keys::ENTER, U'\r');
  menu.ui.input().keyUp(fw::Keys::CONTROL_LEFT);
  EXPECT_EQ(submitted, 1);
  EXPECT_EQ(text, "a\nb");
}

TEST_F(GameMenuPickingTest, PasswordAndLengthLimit) {
  struct Case {
    const char* name;
    bool password, multiLine;
    int maxLength;
    std::string typed, expectText;
    bool expectArea;
  } cases[] = {
      {"password stays one line", true, true, 0, "secret", "secret", false},
      {"limit", false, false, 3, "abcdef", "abc", false},
      {"0 is no limit", false, false, 0, "abcdef", "abcdef", false},
      {"multi-line", false, true, 0, "ab", "ab", true},
  };
  // A field that is both password and multi-line must come out as a plain one-line field, because
  // the password wins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu.show(GameMenuBuilder(nullptr).setInputField("F", 0, c.maxLength, c.password, c.multiLine, "", nullptr).build());
    menu.settle();
    fw::TextField* field = GameMenuOverlay::inputField.get();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(dynamic_cast<fw::TextArea*>(field) != nullptr, c.expectArea);
    EXPECT_EQ(field->isPasswordMode(), c.password);
    menu.tap(*field);
    // The characters go in one by one, as in typing, so the limit acts on input: with 3, the field
    // takes "abc" and drops the rest.
    for (char ch : c.typed) menu.ui.input().keyTyped(static_cast<char32_t>(ch));
    EXPECT_EQ(GameMenuOverlay::getInputText(), c.expectText);
    GameMenuOverlay::dismiss();
  }
}

TEST_F(GameMenuPickingTest, ConfirmButtonsRunAndClose) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    ran.clear();
    menu.show(GameMenuBuilder(nullptr)
                  .setConfirmButtons("Yes", "No", [&] { ran.push_back("yes"); }, [&] { ran.push_back("no"); })
                  .build());
    menu.settle();
    // The buttons are found by their text in the same way as rows, so one helper serves for both.
    pick(confirm ? "Yes" : "No");
    EXPECT_EQ(ran, (std::vector<std::string>{confirm ? "yes" : "no"}));
    EXPECT_TRUE(GameMenuOverlay::closing);
    GameMenuOverlay::dismiss();
  }
}

TEST_F(GameMenuPickingTest, TheBackdropSwallowsTouches) {
  menu.show(GameMenuBuilder(nullptr).setOnClose([&] { ran.push_back("closed"); }).build());
  menu.settle();
  // The point (2, 2) is close to a corner of the stage, outside the centred panel. A true result
  // means that the touch was handled and goes no further, and the menu must stay open even though
  // it has an onClose.
  EXPECT_TRUE(menu.stage().touchDown(2, 2, 0, 0));
  menu.stage().touchUp(2, 2, 0, 0);
  menu.run(0.5f);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(GameMenuOverlay::isOpen());
  // It fades in to the menu's backdrop alpha.
  EXPECT_FLOAT_EQ(GameMenuOverlay::backdrop->getColor().a, 0.55f);
}

}  // namespace
}  // namespace velmar::menutest
