/*
 * Shows built menu specs on a stage and reads the result back: widgets are found by their label
 * text, then checked for place, size, focus or callbacks. GameMenuOverlay keeps the open menu in
 * static members, so a test holds one menu at a time and looks its widgets up again after another
 * show(). Where a test depends on the resting place on the stage, it runs the stage past the
 * slide-in first, because the panel starts beyond the right edge. The fixture tests share one
 * desktop size, while the row pane tests build a stage per screen.
 */
#include "MenuTestSupport.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Slider.h"
#include "framework/scene/TextButton.h"
#include "framework/scene/TextField.h"
#include "ui/SliderChangeListener.h"

namespace velmar::menutest {
namespace {

// The separator is a char of its own rather than part of a string literal, where a hex escape
// would also swallow hex digits that follow it. "Gold 10" and "Page 1/3" give one string of 7 + 1
// + 8 = 16 characters.
std::string u1(const std::string& left, const std::string& right) { return left + '\x01' + right; }

// GoogleTest builds a new fixture for each test, so each gets its own MenuStage, whose destructor
// makes the overlay forget that stage before the next test starts.
class GameMenuSectionsTest : public ::testing::Test {
 protected:
  fw::Table* panel() { return GameMenuOverlay::panel.get(); }
  // The panel's cell holding the actor (or one of its ascendants).
  fw::Cell* panelCellOf(fw::Actor* actor) {
    // Labels and rows lie several levels below the panel, while the cell is looked up by the
    // panel's direct child, so this climbs until the parent is the panel.
    for (fw::Actor* a = actor; a; a = a->getParent()) {
      if (a->getParent() == panel()) return panel()->getCell(a);
    }
    // Reached for a null actor, for one outside the panel and for the panel itself. A failed
    // rowOf() therefore passes through as null, and one ASSERT in the caller covers both lookups.
    return nullptr;
  }
  MenuStage menu;  // desktop, 1280 x 720: W 700, Hmax 648
};

// In these cases one kind of section alone leaves bottomBlock null, and two kinds together create
// it.
TEST_F(GameMenuSectionsTest, SectionsBySpecShape) {
  struct Case {
    const char* name;
    std::shared_ptr<const GameMenuSpec> spec;
    std::vector<std::string> expectTexts;
    bool expectBottom;
  } cases[] = {
      {"only secondary lines: upper block, no lower one",
       GameMenuBuilder(nullptr).addSecondaryTextLine("Second A", 0).addSecondaryTextLine("Second B", 1).build(),
       {"Second A", "Second B"}, false},
      {"only plain footers: the footer-only block",
       GameMenuBuilder(nullptr).addFooterOption(1, "Quests", nullptr).addFooterOption(2, "Stats", nullptr).build(),
       {"Quests", "Stats"}, false},
      {"footers and a description: both in the bottom block",
       GameMenuBuilder(nullptr).addFooterOption(1, "Quests", nullptr).setDescription("About").build(),
       {"Quests", "About"}, true},
      {"both line lists: upper and lower",
       GameMenuBuilder(nullptr).addTextLine("Upper", 0).addSecondaryTextLine("Lower", 0).build(), {"Upper", "Lower"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu.show(c.spec);
    // labelOf() compares the whole text, so two lines merged into one label would fail here even
    // though both texts are visible.
    for (const std::string& text : c.expectTexts) EXPECT_NE(labelOf(panel(), text), nullptr) << text;
    EXPECT_EQ(GameMenuOverlay::bottomBlock != nullptr, c.expectBottom);
    // Closes the menu so that the next case starts without one.
    GameMenuOverlay::dismiss();
  }
}

TEST_F(GameMenuSectionsTest, AFooterOnlyMenuGrowsToThePanelWithoutRowsAndIsCappedWithThem) {
  menu.show(GameMenuBuilder(nullptr).addFooterOption(1, "Quests", nullptr).build());
  fw::Cell* cell = panelCellOf(rowOf(panel(), "Quests"));
  ASSERT_NE(cell, nullptr);
  EXPECT_GT(cell->getActorHeight(), 400) << "grows to the panel";

  menu.show(GameMenuBuilder(nullptr).addFooterOption(1, "Quests", nullptr).addTextRow(1, 0, "Row", "", "", nullptr).build());
  // Looked up afresh, since the earlier cell came from the menu that the second show() replaced.
  cell = panelCellOf(rowOf(panel(), "Quests"));
  ASSERT_NE(cell, nullptr);
  EXPECT_FLOAT_EQ(cell->getActorHeight(), GameMenuOverlay::layout.footerListHeight(1));
}

TEST_F(GameMenuSectionsTest, InputButtonsWithAndWithoutCancel) {
  for (bool withCancel : {true, false}) {
    SCOPED_TRACE(withCancel ? "cancel" : "no cancel");
    // An empty submit text falls back to "Ok", whereas an empty cancel text leaves that button out
    // altogether.
    menu.show(GameMenuBuilder(nullptr).setConfirmButtons("", withCancel ? "No" : "", nullptr, nullptr).build());
    menu.settle();
    auto buttons = all<fw::TextButton>(panel());
    ASSERT_EQ(buttons.size(), withCancel ? 2u : 1u);
    // The buttons are collected in child order with cancel before submit, so back() is the submit
    // button whether there are two or one.
    fw::TextButton* ok = buttons.back();
    EXPECT_EQ(ok->getText(), "Ok");
    EXPECT_EQ(GameMenuOverlay::inputField, nullptr);
    // The submit button sits at the right end of its row.
    fw::Table* row = dynamic_cast<fw::Table*>(ok->getParent());
    ASSERT_NE(row, nullptr);
    // Both sides are in the row's own coordinates, so no conversion to the stage is needed.
    EXPECT_NEAR(ok->getRight(), row->getWidth() - row->getPadRight(), 1);
    if (withCancel) {
      EXPECT_EQ(buttons.front()->getText(), "No");
    }
    // A confirm dialog shrinks within its limits.
    EXPECT_LT(panel()->getHeight(), GameMenuOverlay::layout.maxPanelHeight);
    // The lower limits matter because two buttons alone would need far less room than 320 x 180.
    EXPECT_GE(panel()->getWidth(), 320);
    EXPECT_GE(panel()->getHeight(), 180);
    GameMenuOverlay::dismiss();
  }
  // Only a header: the whole W x Hmax.
  menu.show(GameMenuBuilder(nullptr).setTitle("Empty").build());
  EXPECT_FLOAT_EQ(panel()->getWidth(), 700);
  EXPECT_FLOAT_EQ(panel()->getHeight(), 648);
}

// Both halves must become labels in the same bar, one against its left padding and one against its
// right. A text without the separator stays a single label.
TEST_F(GameMenuSectionsTest, DescriptionSplitByU0001) {
  menu.show(GameMenuBuilder(nullptr).setDescription(u1("Gold 10", "Page 1/3")).build());
  fw::Label* left = labelOf(panel(), "Gold 10");
  fw::Label* right = labelOf(panel(), "Page 1/3");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  fw::Actor* bar = left->getParent();
  EXPECT_EQ(right->getParent(), bar);
  EXPECT_NEAR(left->getX(), static_cast<fw::Table*>(bar)->getPadLeft(), 1);
  EXPECT_NEAR(right->getRight(), bar->getWidth() - static_cast<fw::Table*>(bar)->getPadRight(), 1);
  // Without the split the text is centred.
  menu.show(GameMenuBuilder(nullptr).setDescription("Centred").build());
  fw::Label* centred = labelOf(panel(), "Centred");
  ASSERT_NE(centred, nullptr);
  EXPECT_EQ(centred->getLabelAlign(), 1);
}

TEST_F(GameMenuSectionsTest, AMultiLineInputRowIsFourTenthsOfTheHeightLimit) {
  menu.show(GameMenuBuilder(nullptr).setInputField("Letter", 0, 0, false, true, "", nullptr).build());
  fw::Cell* cell = panelCellOf(GameMenuOverlay::inputField.get());
  ASSERT_NE(cell, nullptr);
  // 0.4 x 648 is 259.2, so heights from 258.2 to 260.2 pass.
  EXPECT_NEAR(cell->getActorHeight(), 0.4f * 648, 1);
}

TEST_F(GameMenuSectionsTest, StripEntriesAndGridCells) {
  // Separators carry no text to search for, so they are recognised by their alpha of 0.28, with a
  // small tolerance for float rounding. Another image given the same alpha would be counted too.
  auto separators = [&] {
    int n = 0;
    for (fw::Image* image : all<fw::Image>(panel())) n += std::abs(image->getColor().a - 0.28f) < 1e-4f ? 1 : 0;
    return n;
  };
  // A grid row of id 899999 is ordinary; 900000 opens the strip.
  for (int id : {899999, 900000}) {
    menu.show(GameMenuBuilder(nullptr).setGridLayout(true).addIconRow(id, 0, "Entry", 6, 1, nullptr).build());
    EXPECT_EQ(separators(), id == 900000 ? 1 : 0) << id;
  }
  // In a list only with topStrip.
  for (bool topStrip : {false, true}) {
    // The id lies in the strip's range both times, so the flag alone decides whether a list opens
    // a strip.
    menu.show(GameMenuBuilder(nullptr).setTopStrip(topStrip).addIconRow(900001, 0, "Entry", 6, 1, nullptr).build());
    EXPECT_EQ(separators(), topStrip ? 1 : 0) << topStrip;
  }
}

TEST_F(GameMenuSectionsTest, StripLinesAndCellSizes) {
  // The strip is found as the parent of its first entry. The return type is spelled out because
  // the lambda returns both nullptr and a table pointer, which deduction would reject.
  auto stripOf = [&]() -> fw::Table* {
    fw::Label* first = labelOf(panel(), "S0");
    if (!first) return nullptr;
    return dynamic_cast<fw::Table*>(rowOf(panel(), "S0")->getParent());
  };
  // Takes the first container in depth-first order. The -1 for a cell without one matches no
  // expected width, so the comparison fails instead of reading an empty list.
  auto cellSizeOf = [&](const std::string& text) {
    fw::Table* cell = rowOf(panel(), text);
    auto boxes = all<fw::Container>(cell);
    return boxes.empty() ? -1.0f : boxes.front()->getWidth();
  };
  for (bool grid : {false, true}) {
    SCOPED_TRACE(grid ? "grid" : "list");
    GameMenuBuilder b(nullptr);
    b.setGridLayout(grid).setTopStrip(true).setColumns(3);
    // Ten entries overflow a line in both layouts, so the column count shows the line length: 8
    // and 2 in a list, 6 and 4 in a grid.
    for (int i = 0; i < 10; ++i) b.addIconRow(900000 + i, 0, std::string("S").append(std::to_string(i)), 6, i, nullptr);
    b.addIconRow(1, 0, "Plain", 6, 20, nullptr);
    menu.show(b.build());
    fw::Table* strip = stripOf();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getColumns(), grid ? 6 : 8);
    if (grid) {
      // A third of 700 times 0.6 is 140, well above the 72 that the menu without a strip is held
      // to below.
      EXPECT_FLOAT_EQ(cellSizeOf("Plain"), 700.0f / 3 * 0.6f) << "no cap with a strip";
    }
  }
  menu.show(GameMenuBuilder(nullptr).setGridLayout(true).addIconRow(1, 0, "Plain", 6, 20, nullptr).build());
  EXPECT_FLOAT_EQ(cellSizeOf("Plain"), 72) << "capped without a strip";
}

TEST_F(GameMenuSectionsTest, AnInertStripEntryKeepsItsGoldAfterATouch) {
  menu.show(GameMenuBuilder(nullptr).setGridLayout(true).addIconRow(900000, 2, "Soon", 6, 1, nullptr).build());
  menu.settle();
  fw::Table* entry = rowOf(panel(), "Soon");
  ASSERT_NE(entry, nullptr);
  // Remembered before the tap, so that a press highlight which is not undone on release shows up
  // as a different background.
  auto gold = entry->getBackground();
  menu.tap(*entry);
  EXPECT_EQ(entry->getBackground(), gold);
  EXPECT_FLOAT_EQ(entry->getColor().a, 1);
}

TEST_F(GameMenuSectionsTest, ToggleAndSliderRows) {
  std::vector<bool> toggles;
  std::vector<float> changes;
  int commits = 0;
  menu.show(GameMenuBuilder(nullptr)
                .addToggleRow(1, "Sound", false, [&](bool on) { toggles.push_back(on); })
                .addSliderRow(2, "Music", 0, 1, 0.125f, [] { return 0.125f; },
                              [&](float v) { changes.push_back(v); }, [&] { ++commits; })
                .build());
  menu.settle();
  // 0.125 is 12.5 percent, which rounding half to even would turn into 12%.
  EXPECT_NE(labelOf(panel(), "13%"), nullptr) << "0.125 rounds half up";
  fw::Table* toggle = rowOf(panel(), "Sound");
  ASSERT_NE(toggle, nullptr);
  auto background = toggle->getBackground();
  // Press and release are sent separately here, because tap() would leave no moment to look at the
  // background while the finger is down.
  fw::Vector2 at = MenuStage::centreOf(*toggle);
  menu.ui.down(at.x, at.y);
  EXPECT_EQ(toggle->getBackground(), background) << "no press highlight";
  menu.ui.up(at.x, at.y);
  menu.tap(*toggle);
  // The row starts at false and flips its own state: the first touch reports true and the second
  // false.
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
  // Counted rather than compared as a whole list, since the opening sound is recorded there too.
  // It is read before the slider is touched, so the two touches of the toggle account for both.
  EXPECT_EQ(std::count(menu.assets.sounds.begin(), menu.assets.sounds.end(), 4), 2);

  auto sliders = all<fw::Slider>(panel());
  ASSERT_EQ(sliders.size(), 1u);
  fw::Slider* slider = sliders[0];
  // The points lie one unit inside the slider's ends at half its height, so the touches land on
  // it, and they are converted because input is given in stage coordinates.
  fw::Vector2 left = slider->localToStageCoordinates(fw::Vector2(1, slider->getHeight() / 2));
  fw::Vector2 right = slider->localToStageCoordinates(fw::Vector2(slider->getWidth() - 1, slider->getHeight() / 2));
  menu.ui.down(left.x, left.y);
  menu.ui.drag(right.x, right.y);
  EXPECT_EQ(commits, 0) << "only on release";
  menu.ui.up(right.x, right.y);
  EXPECT_EQ(commits, 1);
  ASSERT_FALSE(changes.empty());
  // The drag stops one unit short of the end, yet the last value reported is the full maximum.
  EXPECT_FLOAT_EQ(changes.back(), 1);
  EXPECT_NE(labelOf(panel(), "100%"), nullptr);
  // Using these two rows leaves the menu open.
  EXPECT_FALSE(GameMenuOverlay::closing);
}

// 0.005f is slightly less than 0.005. Its product with 100 rounds to exactly 0.5 in single
// precision and goes up to 1%, but in double precision it stays just below 0.5 and would give 0%.
// Likewise 0.35f lies just below 0.35, so cutting off the fraction instead of rounding could show
// 34%.
TEST(GameMenuPercentText, RoundsHalfUp) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0, "0%"}, {0.5f, "50%"}, {0.125f, "13%"}, {0.35f, "35%"}, {0.004f, "0%"}, {0.005f, "1%"}, {1, "100%"}};
  for (const Case& c : cases) EXPECT_EQ(SliderChangeListener::percentText(c.value), c.text) << c.value;
}

TEST_F(GameMenuSectionsTest, ASliderWhoseValueFailsStartsAtZero) {
  // The exception must not escape from building or showing the menu, or the test would fail before
  // its check. The two null callbacks must be accepted as well.
  menu.show(GameMenuBuilder(nullptr)
                .addSliderRow(2, "Music", 0, 1, 0.05f, []() -> float { throw std::runtime_error("no audio"); },
                              nullptr, nullptr)
                .build());
  EXPECT_NE(labelOf(panel(), "0%"), nullptr);
}

TEST_F(GameMenuSectionsTest, KeyboardAndScrollFocusAfterShow) {
  menu.show(GameMenuBuilder(nullptr).addTextRow(1, 0, "Row", "", "", nullptr).build());
  EXPECT_EQ(menu.stage().getKeyboardFocus(), GameMenuOverlay::root.get());
  EXPECT_EQ(menu.stage().getScrollFocus(), static_cast<fw::Actor*>(GameMenuOverlay::rowListScroll.get()));
  EXPECT_FALSE(GameMenuOverlay::rowListScroll->getCancelTouchFocus());
  GameMenuOverlay::dismiss();
  // After closing, neither focus may still point into the removed menu: keys go back to the
  // stage's root and scrolling has no target.
  EXPECT_EQ(menu.stage().getKeyboardFocus(), menu.stage().getRoot());
  EXPECT_EQ(menu.stage().getScrollFocus(), nullptr);
}

// A server menu with captions, an input, icon rows, a description and a
// footer: the field lies inside the panel on screen and a tap on it takes
// the keys, so typed text reaches it.
TEST_F(GameMenuSectionsTest, AnInputAmongRowsAndFooterIsOnScreenAndTakesTypedText) {
  GameMenuBuilder builder(nullptr);
  builder.setTitle("Roads").setHeader("Way", "Sight", "").setDescription("Pick a road.");
  builder.setInputField("Leave a note", 0, 40, false, false, "", nullptr);
  for (int id = 1; id <= 3; ++id) builder.addIconTextRow(id, 0, "Road " + std::to_string(id), "far", "", 1, id, nullptr);
  builder.addFooterOption(1, "Close", nullptr);
  menu.show(builder.build());
  menu.settle();
  menu.stage().draw();
  fw::TextField* field = GameMenuOverlay::inputField.get();
  ASSERT_NE(field, nullptr);
  // The field and the panel have different parents, so their corners are compared in stage
  // coordinates, after the draw above has laid them out.
  const fw::Vector2 low = field->localToStageCoordinates(fw::Vector2(0, 0));
  const fw::Vector2 high = field->localToStageCoordinates(fw::Vector2(field->getWidth(), field->getHeight()));
  const fw::Vector2 panelLow = panel()->localToStageCoordinates(fw::Vector2(0, 0));
  EXPECT_GT(field->getHeight(), 0);
  EXPECT_GE(low.y, panelLow.y);
  EXPECT_LE(high.y, panelLow.y + panel()->getHeight());
  EXPECT_GE(low.y, 0);
  EXPECT_LE(high.y, menu.stage().getHeight());

  // Showing a menu gives the keyboard to the overlay's root, so without this tap the typed text
  // would not go to the field.
  menu.tap(*field);
  EXPECT_EQ(menu.stage().getKeyboardFocus(), static_cast<fw::Actor*>(field));
  menu.ui.type(U"east");
  EXPECT_EQ(GameMenuOverlay::getInputText(), "east");
}

TEST_F(GameMenuSectionsTest, SlidesInFromTheRightEdgeWithTheOpeningSound) {
  menu.show(GameMenuBuilder(nullptr).build());
  // Read before any time passes: x equals the stage width, so the panel is still wholly outside.
  EXPECT_FLOAT_EQ(GameMenuOverlay::panel->getX(), 1280);
  EXPECT_EQ(menu.assets.sounds, (std::vector<int>{1}));
  menu.settle();
  // At rest the panel is centred, at x = 290 and y = 36.
  EXPECT_FLOAT_EQ(GameMenuOverlay::panel->getX(), (1280 - 700) / 2.0f);
  EXPECT_FLOAT_EQ(GameMenuOverlay::panel->getY(), (720 - 648) / 2.0f);
}

// Where an actor lies on the stage.
struct StageRect {
  float left, bottom, right, top;
  // An edge may pass the outer one by up to half a unit, which absorbs layout rounding: with an
  // outer top of 500, a top of 500.4 is inside and 500.6 is not.
  bool inside(const StageRect& outer) const {
    constexpr float kSlack = 0.5f;
    return left >= outer.left - kSlack && bottom >= outer.bottom - kSlack && right <= outer.right + kSlack &&
           top <= outer.top + kSlack;
  }
};
// Converting two opposite corners makes actors under different parents comparable. Two are enough
// as long as nothing is rotated.
StageRect rectOf(const fw::Actor& actor) {
  const fw::Vector2 low = actor.localToStageCoordinates(fw::Vector2(0, 0));
  const fw::Vector2 high = actor.localToStageCoordinates(fw::Vector2(actor.getWidth(), actor.getHeight()));
  return {low.x, low.y, high.x, high.y};
}

// A server dialogue with a text line, a note field, captions, a description
// and three rows.
const char* const kWays[] = {"North", "East", "South"};
std::shared_ptr<const GameMenuSpec> signpostDialogue() {
  GameMenuBuilder builder(nullptr);
  builder.setTitle("Signpost").addTextLine("Roads of the meadow", 0);
  builder.setInputField("Leave a note", 0, 40, false, false, "", nullptr);
  builder.setHeader("Way", "Sight", "").setDescription("Pick a road to hear where it leads.");
  // Ids start at 1 and the array at 0, hence id - 1. The loop's bound must stay equal to the
  // length of kWays, which the test below also uses to find the rows.
  for (int id = 1; id <= 3; ++id) builder.addIconTextRow(id, 0, kWays[id - 1], "far", "", 6, id, nullptr);
  builder.setOnBack([] {});
  return builder.build();
}

// The line takes its own height, not a fixed share of the panel, so the
// rows below it all show, from the top of their pane.
TEST(GameMenuRowPane, ADialogueWithATextLineShowsEveryRowFromThePaneTop) {
  struct Screen {
    const char* name;
    fw::ApplicationType type;
    int width, height;
  };
  // Stage sizes of real screens (the viewport's units, not pixels).
  const Screen screens[] = {
      {"desktop default window", fw::ApplicationType::Desktop, 1468, 918},
      {"desktop window of 600 x 400 pixels", fw::ApplicationType::Desktop, 960, 640},
      {"phone portrait", fw::ApplicationType::iOS, 1125, 2436},
      {"tablet landscape", fw::ApplicationType::iOS, 1638, 1228},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    // Built inside the loop so that its destructor detaches the overlay from this stage before the
    // next screen's stage exists.
    MenuStage menu(screen.type, screen.width, screen.height);
    menu.show(signpostDialogue());
    menu.settle();
    menu.stage().draw();

    const StageRect stage{0, 0, menu.stage().getWidth(), menu.stage().getHeight()};
    const StageRect panel = rectOf(*GameMenuOverlay::panel);
    const StageRect pane = rectOf(*GameMenuOverlay::rowListScroll);
    EXPECT_TRUE(panel.inside(stage));
    for (const char* way : kWays) {
      fw::Table* row = rowOf(GameMenuOverlay::panel.get(), way);
      // A missing row ends the whole test, including the screens still to come, because the row is
      // dereferenced next.
      ASSERT_NE(row, nullptr) << way;
      const StageRect r = rectOf(*row);
      // A row squeezed to zero height would still count as inside the pane, so the height is
      // checked separately.
      EXPECT_GT(r.top - r.bottom, 0) << way;
      EXPECT_TRUE(r.inside(pane)) << way << " spans " << r.bottom << ".." << r.top << " in a pane of " << pane.bottom
                                  << ".." << pane.top;
    }
    // Lying inside the pane is not enough: rows centred in a taller pane would pass that check but
    // fail this one.
    EXPECT_NEAR(rectOf(*rowOf(GameMenuOverlay::panel.get(), "North")).top, pane.top, 0.5f) << "rows start at the top";
    fw::Label* submit = labelOf(GameMenuOverlay::panel.get(), "Ok");
    ASSERT_TRUE(submit && submit->getParent());
    EXPECT_TRUE(rectOf(*submit->getParent()).inside(panel)) << "the note's button stays in the panel";
  }
}

// On a small phone held sideways the fixed sections alone pass the height
// limit: the panel grows to hold them (up to the stage) rather than letting
// the note's button spill out below it.
TEST(GameMenuRowPane, SectionsPastTheHeightLimitStayInsideThePanel) {
  MenuStage menu(fw::ApplicationType::iOS, 909, 512);
  menu.show(signpostDialogue());
  menu.settle();
  menu.stage().draw();
  const StageRect panel = rectOf(*GameMenuOverlay::panel);
  // Caps the growth: a panel extended without limit would hold the button below but leave the
  // stage.
  EXPECT_TRUE(panel.inside({0, 0, 909, 512}));
  fw::Label* submit = labelOf(GameMenuOverlay::panel.get(), "Ok");
  ASSERT_TRUE(submit && submit->getParent());
  const StageRect button = rectOf(*submit->getParent());
  EXPECT_TRUE(button.inside(panel)) << "the button spans " << button.bottom << ".." << button.top
                                    << " in a panel of " << panel.bottom << ".." << panel.top;
}

}  // namespace
}  // namespace velmar::menutest
