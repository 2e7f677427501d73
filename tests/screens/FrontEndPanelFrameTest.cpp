/*
 * Checks the arithmetic that turns a viewport size into a panel size, with tables of plain numbers
 * and no screen or application. Each row gives a viewport and the panel expected for it, and the
 * orientation is derived from the same viewport through isPortrait. Rows are picked so that a
 * share of the viewport, a floor or a cap decides the result.
 */
#include <gtest/gtest.h>

#include "screens/FrontEndPanelFrame.h"

namespace velmar {
namespace {

struct SizeRow {
  float width, height;
  PanelSize expected;
};

// Takes the sizing rule as a function pointer, so rules with the same signature share one loop;
// the rule's name appears in failure messages to tell them apart.
void expectSizes(const char* rule, PanelSize (*size)(float, float, bool), std::initializer_list<SizeRow> rows) {
  for (const SizeRow& row : rows) {
    const bool portrait = FrontEndPanelFrame::isPortrait(row.width, row.height);
    const PanelSize got = size(row.width, row.height, portrait);
    EXPECT_FLOAT_EQ(got.width, row.expected.width) << rule << " " << row.width << "x" << row.height;
    EXPECT_FLOAT_EQ(got.height, row.expected.height) << rule << " " << row.width << "x" << row.height;
  }
}

// Landscape takes 0.65 of the width and 0.9 of the height, so 800x800 gives 520 by 720. At
// 2000x1000 that would be 1300 by 900, and the caps cut it to 1100 by 820. At 400x300 the width
// would be 260 and is raised to 320.
TEST(FrontEndPanelFrame, StandardPanelSizes) {
  expectSizes("standard", FrontEndPanelFrame::standardSize,
              {
                  {2000, 1000, {1100, 820}},  // both caps
                  {400, 300, {320, 270}},     // width floor
                  {300, 200, {285, 190}},     // 0.95 of a small viewport wins over the floors
                  {800, 800, {520, 720}},     // square is landscape
                  {600, 1000, {570, 900}},    // portrait: 0.95 W by 0.9 H
              });
}

// The height share is 0.85 here: 1280x720 gives 832 by 612. In the 300x200 row the 320 floor would
// be wider than the viewport, so 0.9 of the width, 270, wins.
TEST(FrontEndPanelFrame, ConnectingPanelSizes) {
  expectSizes("connecting", FrontEndPanelFrame::connectingSize,
              {
                  {2000, 1000, {1100, 820}},
                  {400, 300, {320, 255}},
                  {300, 200, {270, 170}},
                  {1280, 720, {832, 612}},
                  {600, 1000, {570, 850}},
              });
}

// The height is the content plus 30 until 0.85 of the viewport height stops it. In landscape the
// width is at least 600 in these rows, even for content 300 wide.
TEST(FrontEndPanelFrame, DialogPanelGrowsWithItsContentUpToTheCapInBothOrientations) {
  struct Row {
    float width, height, contentWidth, contentHeight;
    PanelSize expected;
  } rows[] = {
      {1280, 720, 300, 200, {600, 230}},
      {1280, 720, 900, 200, {768, 230}},    // 0.6 W
      {1280, 720, 300, 5000, {600, 612}},   // a long message: 0.85 H, not 5030
      {720, 1280, 300, 200, {648, 230}},    // portrait: 0.9 W
      {720, 1280, 300, 5000, {648, 1088}},
  };
  for (const Row& r : rows) {
    const PanelSize got = FrontEndPanelFrame::dialogSize(r.width, r.height, FrontEndPanelFrame::isPortrait(r.width, r.height),
                                                         r.contentWidth, r.contentHeight);
    EXPECT_FLOAT_EQ(got.width, r.expected.width) << r.contentWidth << "x" << r.contentHeight;
    EXPECT_FLOAT_EQ(got.height, r.expected.height) << r.contentWidth << "x" << r.contentHeight;
  }
}

}  // namespace
}  // namespace velmar
