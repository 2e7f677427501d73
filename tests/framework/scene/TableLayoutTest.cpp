/*
 * Fills tables with widgets of known sizes, lays them out and compares the resulting rectangles
 * with figures worked out by hand. Each parameterised case supplies a function that fills the
 * table, an optional size and the expected bounds; one test body either packs the table or sizes
 * and validates it, then reads the children in the order of getChildren(). The separate tests
 * further down cover what needs a second layout or a stage: removed actors, clearing, nested
 * tables and filling the parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BaseDrawable.h"
#include "framework/scene/Table.h"

namespace fw {
namespace {

using scene_test::fixed;

// Compared exactly, float by float, so the cases use sizes whose halves and shares come out
// without rounding.
struct Bounds {
  float x, y, width, height;
  bool operator==(const Bounds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

struct TableCase {
  std::string name;
  // Fills the table; the table is packed unless size is given.
  std::function<void(Table&)> build;
  std::optional<Bounds> size;  // table size (x, y unused); packed when none
  Bounds expectedTable;         // size after layout (pref size when packed)
  std::vector<Bounds> expectedChildren;
};

// The order is top, left, bottom, right: insets(4, 6, 2, 8) adds 14 to a table's width and 6 to
// its height.
std::shared_ptr<BaseDrawable> insets(float top, float left, float bottom, float right) {
  auto drawable = std::make_shared<BaseDrawable>();
  drawable->setPadding(top, left, bottom, right);
  return drawable;
}

class TableLayoutTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableLayoutTest, PlacesEveryChild) {
  const TableCase& c = GetParam();
  Table table;
  // A failed ASSERT inside build returns from that function only; the checks below still run on
  // whatever table it left.
  c.build(table);
  if (c.size) {
    table.setSize(c.size->width, c.size->height);
    table.validate();
  } else {
    table.pack();
  }
  EXPECT_EQ((Bounds{0, 0, table.getWidth(), table.getHeight()}), c.expectedTable);
  // Fatal, because the loop indexes getChildren() by the expected count and would read past the
  // end of a shorter list.
  ASSERT_EQ(table.getChildren().size(), c.expectedChildren.size());
  for (size_t i = 0; i < c.expectedChildren.size(); ++i) {
    const Actor& child = *table.getChildren()[i];
    EXPECT_EQ((Bounds{child.getX(), child.getY(), child.getWidth(), child.getHeight()}), c.expectedChildren[i])
        << "child " << i;
  }
}

// Hand-computed layouts. y grows upward; rows are laid out from the top.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableLayoutTest,
    ::testing::Values(
        TableCase{"TablePadAndRowHeight",
                  [](Table& t) {
                    t.pad(10);
                    t.add(fixed(20, 10));
                    t.add(fixed(30, 20));
                  },
                  std::nullopt,
                  {0, 0, 70, 40},
                  {{10, 15, 20, 10}, {30, 10, 30, 20}}},
        TableCase{"ExpandSharesExtraSpaceByWeight",
                  [](Table& t) {
                    // The 160 units left over split 1 to 3, giving columns of 60 and 140. Centring
                    // then puts the children at (60 - 20) / 2 = 20 and 60 + (140 - 20) / 2 = 120.
                    t.add(fixed(20, 10)).expandX();
                    t.add(fixed(20, 10)).expand(3, 0);
                  },
                  Bounds{0, 0, 200, 50},
                  {0, 0, 200, 50},
                  {{20, 20, 20, 10}, {120, 20, 20, 10}}},
        TableCase{"FillTakesTheCell",
                  [](Table& t) {
                    // The second column keeps its 20, so the expanding one gets 80. Expanding also
                    // makes the row 40 high, which is why the unfilled neighbour sits at y = 15.
                    t.add(fixed(20, 10)).expand().fill();
                    t.add(fixed(20, 10));
                  },
                  Bounds{0, 0, 100, 40},
                  {0, 0, 100, 40},
                  {{0, 0, 80, 40}, {80, 15, 20, 10}}},
        TableCase{"UniformCellsShareTheLargestSize",
                  [](Table& t) {
                    t.add(fixed(20, 10)).uniform();
                    t.add(fixed(40, 30)).uniform();
                  },
                  std::nullopt,
                  {0, 0, 80, 30},
                  {{10, 10, 20, 10}, {40, 0, 40, 30}}},
        TableCase{"ColspanWidensTheSpannedColumnsEvenly",
                  [](Table& t) {
                    // The columns need 20 + 40 = 60 by themselves. The missing 40 is split evenly,
                    // giving 40 and 60, so the children below are centred at x = 10 and x = 50.
                    t.add(fixed(100, 10)).colspan(2);
                    t.row();
                    t.add(fixed(20, 10));
                    t.add(fixed(40, 10));
                  },
                  std::nullopt,
                  {0, 0, 100, 20},
                  {{0, 10, 100, 10}, {10, 0, 20, 10}, {50, 0, 40, 10}}},
        TableCase{"ARemovedRowClosesUp",
                  [](Table& t) {
                    t.add(fixed(20, 10));
                    t.row();
                    t.add(fixed(60, 30));
                    t.add(fixed(10, 30));
                    t.row();
                    t.add(fixed(40, 20));
                    t.row();
                    // Removing the middle row must drop its two children, renumber the row after
                    // it and shrink the column count, or the layout would keep a gap and an empty
                    // column.
                    ASSERT_TRUE(t.removeRow(1));
                    ASSERT_EQ(t.getRows(), 2);
                    ASSERT_EQ(t.getColumns(), 1) << "the two-column row went";
                    EXPECT_EQ(t.getCells()[1]->getRow(), 1);
                    EXPECT_FALSE(t.removeRow(2));
                    EXPECT_FALSE(t.removeRow(-1));
                  },
                  std::nullopt,
                  {0, 0, 40, 30},
                  {{10, 20, 20, 10}, {0, 0, 40, 20}}},
        TableCase{"NegativePadsOverlapTheCell",
                  [](Table& t) { t.add(fixed(20, 10)).padLeft(-5).padTop(-3); },
                  std::nullopt,
                  {0, 0, 15, 7},
                  {{-5, 0, 20, 10}}},
        TableCase{"BackgroundInsetsAreThePadding",
                  [](Table& t) {
                    t.background(insets(4, 6, 2, 8));
                    t.add(fixed(20, 10));
                  },
                  std::nullopt,
                  {0, 0, 34, 16},
                  {{6, 2, 20, 10}}},
        TableCase{"ExplicitPadReplacesBackgroundInsets",
                  [](Table& t) {
                    t.pad(1);
                    // Set after pad on purpose: the explicit padding of 1 holds whichever comes
                    // first, so the size is 22 x 12 and not 34 x 16.
                    t.background(insets(4, 6, 2, 8));
                    t.add(fixed(20, 10));
                  },
                  std::nullopt,
                  {0, 0, 22, 12},
                  {{1, 1, 20, 10}}},
        TableCase{"ShrinksFromPreferredTowardsMinimum",
                  [](Table& t) {
                    // The preferred widths add up to 80 and the minimums to 60. At 70 the
                    // shortfall of 10 falls on the first cell, which alone has room to give, so it
                    // ends at 30.
                    t.add(fixed(40, 10)).minWidth(20);
                    t.add(fixed(40, 10));
                  },
                  Bounds{0, 0, 70, 10},
                  {0, 0, 70, 10},
                  {{0, 0, 30, 10}, {30, 0, 40, 10}}},
        TableCase{"FacingSpacesMeetAtTheLarger",
                  [](Table& t) {
                    t.add(fixed(20, 10)).spaceRight(5);
                    t.add(fixed(20, 10)).spaceLeft(8);
                  },
                  std::nullopt,
                  {0, 0, 48, 10},
                  {{0, 0, 20, 10}, {28, 0, 20, 10}}},
        TableCase{"TableAlignTopLeftAndCellAlignRight",
                  [](Table& t) {
                    t.top().left();
                    // A fixed cell width also sizes the widget, so this child becomes 40 wide and
                    // right() has nothing to move. The 10 wide child in the next row shows the
                    // alignment, at x = 30.
                    t.add(fixed(20, 10)).right().width(40);
                    t.row();
                    t.add(fixed(10, 10)).right();
                  },
                  Bounds{0, 0, 100, 50},
                  {0, 0, 100, 50},
                  {{0, 40, 40, 10}, {30, 30, 10, 10}}},
        TableCase{"DefaultsApplyToLaterCells",
                  [](Table& t) {
                    t.defaults().pad(2);
                    t.add(fixed(20, 10));
                    // The value set on the row replaces the table default for its cells: the
                    // second row is 5 + 10 + 2 = 17 high, which lifts the first child to y = 17 +
                    // 2 = 19.
                    t.row().padTop(5);
                    t.add(fixed(20, 10));
                  },
                  std::nullopt,
                  {0, 0, 24, 31},
                  {{2, 19, 20, 10}, {2, 2, 20, 10}}},
        TableCase{"ColumnDefaultsApplyPerColumn",
                  [](Table& t) {
                    t.columnDefaults(0).left();
                    t.add(fixed(10, 10));
                    t.add(fixed(30, 10));
                    t.row();
                    t.add(fixed(30, 10));
                    t.add(fixed(10, 10));
                  },
                  std::nullopt,
                  {0, 0, 60, 20},
                  {{0, 10, 10, 10}, {30, 10, 30, 10}, {0, 0, 30, 10}, {40, 0, 10, 10}}},
        TableCase{"GrowWithMaxSizeStopsAtTheMaximum",
                  [](Table& t) { t.add(fixed(20, 10)).grow().maxWidth(50); },
                  Bounds{0, 0, 100, 20},
                  {0, 0, 100, 20},
                  {{25, 0, 50, 20}}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

TEST(TableTest, EmptyCellsKeepTheGridAndRemovedActorsLeaveTheirCell) {
  Table table;
  auto a = fixed(20, 10);
  table.add(a);
  table.add().width(15);
  auto c = fixed(5, 10);
  table.add(c);
  table.pack();
  EXPECT_EQ(table.getWidth(), 40);
  EXPECT_EQ(c->getX(), 35);

  // The cell outlives its actor and counts as zero wide, so later cells keep their column: the
  // width falls from 20 + 15 + 5 to 15 + 5, and c moves to 15.
  a->remove();
  EXPECT_EQ(table.getCells().size(), 3u);
  EXPECT_EQ(table.getCells()[0]->getActor(), nullptr);
  table.pack();
  EXPECT_EQ(table.getWidth(), 20);
  EXPECT_EQ(c->getX(), 15);
}

TEST(TableTest, ClearRemovesCellsAndChildren) {
  Table table;
  table.add(fixed(20, 10));
  table.row();
  table.add(fixed(20, 10));
  // The earlier row() must be forgotten too; otherwise the next cell would start in a later row
  // and getRows() would not be 1.
  table.clearChildren();
  EXPECT_TRUE(table.getCells().empty());
  EXPECT_FALSE(table.hasChildren());
  table.add(fixed(7, 3));
  table.pack();
  EXPECT_EQ(table.getWidth(), 7);
  EXPECT_EQ(table.getHeight(), 3);
  EXPECT_EQ(table.getRows(), 1);
}

TEST(TableTest, ChangingAChildsSizeRelaysOutTheParents) {
  Table outer;
  auto inner = std::make_shared<Table>();
  auto child = fixed(20, 10);
  inner->add(child);
  outer.add(inner);
  outer.pack();
  EXPECT_EQ(outer.getWidth(), 20);

  // The change is made two levels down, and only the outer table is packed afterwards, so its
  // layout has to reach the inner table and the child.
  child->min(50, 10);
  // The child's invalidateHierarchy reached the outer table.
  EXPECT_TRUE(outer.needsLayout());
  outer.pack();
  EXPECT_EQ(outer.getWidth(), 50);
  EXPECT_EQ(child->getWidth(), 50);
}

TEST(TableTest, FillParentTakesTheStageSize) {
  scene_test::StageFixture f(300, 120);
  auto table = std::make_shared<Table>();
  table->setFillParent(true);
  table->bottom().right();
  auto child = fixed(20, 10);
  table->add(child);
  f.stage->addActor(table);
  // Nothing sizes the table by hand; drawing the stage does. The child then sits against the right
  // edge, at 300 - 20 = 280.
  f.stage->draw();
  EXPECT_EQ(table->getWidth(), 300);
  EXPECT_EQ(table->getHeight(), 120);
  EXPECT_EQ(child->getX(), 280);
  EXPECT_EQ(child->getY(), 0);
}

}  // namespace
}  // namespace fw
