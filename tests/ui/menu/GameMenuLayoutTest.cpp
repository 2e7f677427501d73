/*
 * Checks the arithmetic that turns a stage size, a platform, a menu spec and patch heights into
 * the sizes of a menu; no stage is needed. GameMenuLayout::compute() chooses compact or regular
 * metrics, and the section, strip and grid methods derive their sizes from the result.
 * isSmallPanel() decides whether a menu may shrink to its content or takes the full panel.
 * Expected values are fractions of the stage or worked numbers, so a changed constant fails in a
 * case that names it.
 */
#include <gtest/gtest.h>

#include "net/menus/GameMenuBuilder.h"
#include "ui/GameMenuLayout.h"

namespace velmar {
namespace {

using fw::ApplicationType;

// Works on a copy of the built spec and sets the height directly, so a test can use values such as
// 30 without going through ClientSettings.
GameMenuSpec specWithRowHeight(float rowHeight) {
  GameMenuSpec spec = *GameMenuBuilder(nullptr).build();
  spec.rowHeight = rowHeight;
  return spec;
}

TEST(GameMenuLayout, CompactMetricsOnPhonesTabletsAndTallDesktopStages) {
  struct Case {
    const char* name;
    ApplicationType type;
    float width, height, rowHeight;
    // Compact rows are at least 68 high: 44 and 60 are raised to it, while 96 stays.
    float expectedRow;
  } cases[] = {
      {"phone landscape", ApplicationType::iOS, 1600, 900, 96, 96},
      {"phone portrait, short rows raised", ApplicationType::iOS, 900, 1600, 44, 68},
      {"tablet", ApplicationType::Android, 1024, 768, 60, 68},
      {"desktop taller than wide", ApplicationType::Desktop, 600, 800, 96, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list item patch of 20 is passed in but does not set the row height, as it does in the
    // regular layout.
    GameMenuLayout l = GameMenuLayout::compute(c.width, c.height, c.type, specWithRowHeight(c.rowHeight),
                                               {20.0f, 30.0f}, 37);
    EXPECT_TRUE(l.compact);
    EXPECT_FLOAT_EQ(l.fontScale, 1.3f);
    EXPECT_FLOAT_EQ(l.sidePadding, 12);
    EXPECT_FLOAT_EQ(l.rowHeight, c.expectedRow);
    EXPECT_FLOAT_EQ(l.buttonHeight, 70);
    EXPECT_FLOAT_EQ(l.panelPad, 8);
    // A stage of 1600 x 900 gives a panel 1360 wide and at most 720 high.
    EXPECT_FLOAT_EQ(l.panelWidth, 0.85f * c.width);
    EXPECT_FLOAT_EQ(l.maxPanelHeight, 0.8f * c.height);
    EXPECT_FLOAT_EQ(l.headerHeight, 95);
    EXPECT_FLOAT_EQ(l.smallPanelMinWidth, 0.9f * c.width);
    EXPECT_FLOAT_EQ(l.smallPanelMinHeight, 300);
    EXPECT_FLOAT_EQ(l.scrollBarMinWidth, 35);
    EXPECT_FLOAT_EQ(l.captionHeight, 50);
    EXPECT_FLOAT_EQ(l.descriptionHeight, 45);
  }
}

TEST(GameMenuLayout, RegularMetricsClampWidthAndHeight) {
  struct Case {
    const char* name;
    float width, height;
    float expectedWidth, expectedMaxHeight;
  } cases[] = {
      {"small window: both at their floors", 400, 200, 320, 220},
      {"mid window: fractions", 800, 600, 560, 540},
      {"large window: both at their caps", 1920, 1080, 700, 800},
  };
  // The width is 0.7 of the stage, kept within 320 and 700, and the greatest height is 0.9 of it,
  // kept within 220 and 800. For 400 x 200 that is 280 and 180, both raised; 800 x 600 gives 560
  // and 540 as they are; 1920 x 1080 gives 1344 and 972, both cut.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMenuLayout l = GameMenuLayout::compute(c.width, c.height, ApplicationType::Desktop, specWithRowHeight(96),
                                               {20.0f, 30.0f}, 41);
    EXPECT_FALSE(l.compact);
    EXPECT_FLOAT_EQ(l.fontScale, 1.0f);
    EXPECT_FLOAT_EQ(l.sidePadding, 8);
    EXPECT_FLOAT_EQ(l.panelWidth, c.expectedWidth);
    EXPECT_FLOAT_EQ(l.maxPanelHeight, c.expectedMaxHeight);
    EXPECT_FLOAT_EQ(l.rowHeight, 20);  // the list item patch
    EXPECT_FLOAT_EQ(l.buttonHeight, 36);
    EXPECT_FLOAT_EQ(l.panelPad, 10);
    // The header height is the last argument given to compute().
    EXPECT_FLOAT_EQ(l.headerHeight, 41);
    EXPECT_FLOAT_EQ(l.captionHeight, 30);
    EXPECT_FLOAT_EQ(l.descriptionHeight, 30);
    EXPECT_FLOAT_EQ(l.smallPanelMinWidth, 320);
    EXPECT_FLOAT_EQ(l.smallPanelMinHeight, 180);
    EXPECT_FLOAT_EQ(l.scrollBarMinWidth, 10);
  }
}

TEST(GameMenuLayout, RegularLayoutWithoutPatchesFallsBackToTheRowHeight) {
  GameMenuLayout l = GameMenuLayout::compute(1280, 720, ApplicationType::Desktop, specWithRowHeight(30), {}, 37);
  EXPECT_FLOAT_EQ(l.rowHeight, 30);
  EXPECT_FLOAT_EQ(l.buttonHeight, 46);
  EXPECT_FLOAT_EQ(l.captionHeight, 24);  // max(24, 0.7 x 30)
  // 0.7 x 96 = 67.2 is above the floor of 24, so the fraction counts this time; for 30 it was only
  // 21.
  l = GameMenuLayout::compute(1280, 720, ApplicationType::Desktop, specWithRowHeight(96), {}, 37);
  EXPECT_FLOAT_EQ(l.captionHeight, 0.7f * 96);
}

TEST(GameMenuLayout, SmallPanelRule) {
  GameMenuLayout l = GameMenuLayout::compute(1280, 720, ApplicationType::Desktop, specWithRowHeight(96), {}, 37);
  auto confirm = GameMenuBuilder(nullptr).setConfirmButtons("Yes", "No", nullptr, nullptr).build();
  ASSERT_TRUE(GameMenuLayout::isSmallPanel(*confirm));
  // Within its limits: 320 x 180 at least, W x Hmax at most.
  EXPECT_FLOAT_EQ(l.panelWidthFor(*confirm, 100), 320);
  EXPECT_FLOAT_EQ(l.panelHeightFor(*confirm, 90), 180);
  EXPECT_FLOAT_EQ(l.panelWidthFor(*confirm, 400), 400);
  EXPECT_FLOAT_EQ(l.panelHeightFor(*confirm, 250), 250);
  // The upper limits are those of the full panel: 0.7 x 1280 = 896 is capped at 700, and 0.9 x 720
  // = 648.
  EXPECT_FLOAT_EQ(l.panelWidthFor(*confirm, 5000), l.panelWidth);
  EXPECT_FLOAT_EQ(l.panelHeightFor(*confirm, 5000), l.maxPanelHeight);

  // Only a bare confirm pair is small. Each case either lacks the pair or adds one thing to it,
  // and that alone must bring back the full panel.
  struct Case {
    const char* name;
    std::shared_ptr<const GameMenuSpec> spec;
  } full[] = {
      {"header only", GameMenuBuilder(nullptr).setTitle("Only a title").build()},
      {"input with a field", GameMenuBuilder(nullptr).setInputField("Name", 0, 0, false, false, "", nullptr).build()},
      {"confirm with a text line",
       GameMenuBuilder(nullptr).setConfirmButtons("Yes", "No", nullptr, nullptr).addTextLine("Sure?", 0).build()},
      {"confirm with a footer",
       GameMenuBuilder(nullptr).setConfirmButtons("Yes", "", nullptr, nullptr).addFooterOption(1, "x", nullptr).build()},
      {"confirm with a description",
       GameMenuBuilder(nullptr).setConfirmButtons("Yes", "", nullptr, nullptr).setDescription("d").build()},
      {"confirm with a row",
       GameMenuBuilder(nullptr).setConfirmButtons("Yes", "", nullptr, nullptr).addTextRow(1, 0, "r", "", "", nullptr)
           .build()},
  };
  for (const Case& c : full) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(GameMenuLayout::isSmallPanel(*c.spec));
    // A full panel ignores the content size passed in: 100 and 90 still give the full width and
    // the greatest height.
    EXPECT_FLOAT_EQ(l.panelWidthFor(*c.spec, 100), l.panelWidth);
    EXPECT_FLOAT_EQ(l.panelHeightFor(*c.spec, 90), l.maxPanelHeight);
  }
  // A row action is no footer button: the confirm pair stays small.
  auto withRowAction =
      GameMenuBuilder(nullptr).setConfirmButtons("Yes", "", nullptr, nullptr).addRowAction(1, "x", nullptr).build();
  // Row actions are kept in the same footerOptions list as footer buttons, so the rule has to look
  // at the selected flag and not just at whether the list is empty.
  EXPECT_TRUE(GameMenuLayout::isSmallPanel(*withRowAction));
}

TEST(GameMenuLayout, SectionHeights) {
  // Regular: R 20, B 36, Hmax 648.
  GameMenuLayout l = GameMenuLayout::compute(1280, 720, ApplicationType::Desktop, specWithRowHeight(96), {20.0f, 30.0f}, 37);
  EXPECT_FLOAT_EQ(l.upperTextHeight(), 288);       // min(max(20, 8 x 36), 324)
  EXPECT_FLOAT_EQ(l.footerListHeight(2), 72);      // 2 x 36
  EXPECT_FLOAT_EQ(l.footerListHeight(10), 108);    // capped at 3 x 36
  EXPECT_FLOAT_EQ(l.lowerTextHeight(), 144);       // max(20, min(226.8, 144))
  // 0.4 x 648.
  EXPECT_FLOAT_EQ(l.multiLineInputHeight(), 259.2f);
  EXPECT_FLOAT_EQ(l.inputButtonHeight(), 38);
  // Compact on a phone: R 96, B 70, Hmax 720.
  GameMenuLayout c = GameMenuLayout::compute(1600, 900, ApplicationType::iOS, specWithRowHeight(96), {}, 37);
  // Half of Hmax is the smaller value here, as 8 x 70 = 560.
  EXPECT_FLOAT_EQ(c.upperTextHeight(), 360);  // 0.5 x Hmax
  EXPECT_FLOAT_EQ(c.footerListHeight(10), 210);
  // 0.35 x 720 = 252 stays below 4 x 70 = 280. In the regular case above it was the other way
  // round, and the four buttons set the limit.
  EXPECT_FLOAT_EQ(c.lowerTextHeight(), 252);
  // 0.8 x 96, the row height.
  EXPECT_FLOAT_EQ(c.inputButtonHeight(), 76.8f);
}

TEST(GameMenuLayout, StripAndGridCells) {
  MenuItemSpec row;
  // The id alone makes a strip entry, from 900000 up, so an ordinary row must stay below that.
  row.id = 899999;
  EXPECT_FALSE(GameMenuLayout::isStripEntry(row));
  row.id = 900000;
  EXPECT_TRUE(GameMenuLayout::isStripEntry(row));

  // A line holds at most 8 cells, or 6 when the flag is set, and never more than there are
  // entries. No entries give 1 and not 0, which keeps a division by the result valid.
  EXPECT_EQ(GameMenuLayout::stripPerLine(10, false), 8);
  EXPECT_EQ(GameMenuLayout::stripPerLine(10, true), 6);
  EXPECT_EQ(GameMenuLayout::stripPerLine(3, true), 3);
  EXPECT_EQ(GameMenuLayout::stripPerLine(0, false), 1);

  // W = 700.
  GameMenuLayout l = GameMenuLayout::compute(1920, 1080, ApplicationType::Desktop, specWithRowHeight(96), {}, 37);
  // 700 / 3 x 0.6 = 140 is cut to 72, while ten columns give 70 x 0.6 = 42. With the flag set the
  // cap does not apply, and the 140 stands.
  EXPECT_FLOAT_EQ(l.gridCellSize(3, false), 72);           // 140 capped
  EXPECT_FLOAT_EQ(l.gridCellSize(3, true), 700.0f / 3 * 0.6f);
  EXPECT_FLOAT_EQ(l.gridCellSize(10, false), 42);           // under the cap
  // The share of the cell's width depends on the flag: 0.52 of 700 / 6 is about 60.7, and 0.34 of
  // 700 / 8 is about 29.8.
  EXPECT_FLOAT_EQ(l.stripCellSize(6, true), 700.0f / 6 * 0.52f);
  EXPECT_FLOAT_EQ(l.stripCellSize(8, false), 700.0f / 8 * 0.34f);

  // A quarter of the row height, but at least 10: 20 / 4 = 5 is raised, and 96 / 4 = 24 stands.
  EXPECT_FLOAT_EQ(GameMenuLayout::dragThreshold(20), 10);
  EXPECT_FLOAT_EQ(GameMenuLayout::dragThreshold(96), 24);
}

}  // namespace
}  // namespace velmar
