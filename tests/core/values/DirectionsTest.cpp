/*
 * Checks the tile arithmetic around a position: the four direction codes, distances, drags and
 * angles, and the window of tiles seen around the player. Tables of inputs and expected results
 * cover the normal cases, and single checks cover the edges, such as unknown codes, missing
 * positions and coordinates at the ends of the int range. The window tests convert between world
 * tiles, window coordinates and a row-by-row index, and compare the directions of conversion with
 * each other.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Directions.h"
#include "core/ViewWindow.h"

namespace velmar {
namespace {

// Each row is checked through all the helpers, so they cannot disagree about a code. The index is
// the code minus 100, and y grows downwards in the table: 100 lowers y and 102 raises it.
// Opposites lie two places apart, such as 101 and 103.
TEST(Directions, CodeTable) {
  struct Row {
    int code;
    int dx, dy;
    int index;
    int opposite;
  } rows[] = {{100, 0, -1, 0, 102}, {101, 1, 0, 1, 103}, {102, 0, 1, 2, 100}, {103, -1, 0, 3, 101}};
  TilePosition p(10, 10, 7);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    TilePosition n = Directions::neighbourPosition(p, r.code);
    EXPECT_EQ(n, TilePosition(10 + r.dx, 10 + r.dy, 7));
    EXPECT_EQ(Directions::directionIndex(r.code), r.index);
    EXPECT_EQ(Directions::oppositeDirection(r.code), r.opposite);
    EXPECT_EQ(Directions::directionBetween(p, n), r.code);
    EXPECT_TRUE(Directions::isAdjacent(p, n));
    EXPECT_EQ(Directions::stepTarget(p, r.index), n);
    EXPECT_EQ(Directions::DIRECTIONS[static_cast<size_t>(r.index)], r.code);
  }
}

TEST(Directions, CodesOutsideTheTable) {
  TilePosition p(3, 4, 5);
  for (int code : {55, 99, 104, 255, -1}) {
    SCOPED_TRACE(code);
    // An unknown code shares index 2 with the real code 102, so the index cannot be used to tell
    // whether a code is valid.
    EXPECT_EQ(Directions::directionIndex(code), 2);
    EXPECT_EQ(Directions::oppositeDirection(code), code);
    EXPECT_EQ(Directions::neighbourPosition(p, code), p);
  }
  EXPECT_EQ(Directions::stepTarget(p, 4), p);
  EXPECT_EQ(Directions::stepTarget(p, -1), p);
  EXPECT_EQ(Directions::stepTarget(std::nullopt, 1), std::nullopt);
}

// Only a single step along one axis on the same floor has a direction; two tiles down gives NONE
// just as a diagonal does. Seen as an unsigned byte, that value is 0xFF.
TEST(Directions, DirectionBetweenRejectsDiagonalsFloorsAndSelf) {
  TilePosition p(10, 10, 7);
  EXPECT_EQ(Directions::directionBetween(p, TilePosition(10, 9, 7)), 100);
  EXPECT_EQ(static_cast<uint8_t>(Directions::directionBetween(p, TilePosition(11, 11, 7))), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(Directions::directionBetween(p, TilePosition(10, 9, 6))), 0xFF);
  EXPECT_EQ(Directions::directionBetween(p, p), Directions::NONE);
  EXPECT_EQ(Directions::directionBetween(p, TilePosition(10, 12, 7)), Directions::NONE);
  EXPECT_FALSE(Directions::isAdjacent(p, p));
  // Far-apart coordinates neither wrap into a step nor overflow.
  EXPECT_EQ(Directions::directionBetween(TilePosition(INT_MIN, 0, 0), TilePosition(INT_MAX, 0, 0)), Directions::NONE);
}

TEST(Directions, ManhattanDistance) {
  // |1 - 4| + |1 - (-3)| = 3 + 4 = 7; the floors 7 and 2 add nothing.
  EXPECT_EQ(Directions::manhattanDistance(TilePosition(1, 1, 7), TilePosition(4, -3, 2)), 7);
  EXPECT_EQ(Directions::manhattanDistance(std::nullopt, TilePosition(0, 0, 0)), INT_MAX);
  EXPECT_EQ(Directions::manhattanDistance(TilePosition(0, 0, 0), std::nullopt), INT_MAX);
  // The true sum does not fit in an int and is capped at INT_MAX, the same value a missing
  // position gives.
  EXPECT_EQ(Directions::manhattanDistance(TilePosition(INT_MIN, INT_MIN, 0), TilePosition(INT_MAX, INT_MAX, 0)), INT_MAX);
}

// The larger part of the drag decides, and a tie goes to the horizontal: (-5, 5) gives 103 and (1,
// 2) gives 102. No movement at all counts as a tie and gives 101.
TEST(Directions, DragDirection) {
  struct Row {
    float dx, dy;
    int code;
  } rows[] = {{-5, 5, 103}, {0, -1, 100}, {0, 0, 101}, {3, -3, 101}, {1, 2, 102}, {-0.5f, -2, 100}, {-3, 1, 103}};
  for (const Row& r : rows) EXPECT_EQ(Directions::dragDirection(r.dx, r.dy), r.code) << r.dx << "," << r.dy;
}

// Whole turns are taken off or added: 540 - 360 = 180, -190 + 360 = 170 and 725 - 720 = 5. Both
// ends of the range are kept as they are, so 180 and -180 stay different.
TEST(Directions, NormalizeAngleAndLerp) {
  struct Row {
    float in, out;
  } rows[] = {{540, 180}, {-190, 170}, {180, 180}, {-180, -180}, {0, 0}, {725, 5}, {-900, -180}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(Directions::normalizeAngle(r.in), r.out) << r.in;
  // Returns rather than looping for angles far beyond one turn.
  float big = Directions::normalizeAngle(1e30f);
  EXPECT_GE(big, -180);
  EXPECT_LE(big, 180);
  EXPECT_FLOAT_EQ(Directions::lerp(2, 6, 0.25f), 3);
}

// An odd width has the same number of tiles on both sides: 29 gives 14 each way, 86 to 114. An
// even width has one more on the left: 22 gives 11 and 10, 89 to 110.
TEST(ViewWindow, ExtentsOddAndEven) {
  struct Row {
    int width;
    int firstX, lastX;
  } rows[] = {{29, 86, 114}, {22, 89, 110}, {1, 100, 100}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    ViewWindow view(TilePosition(100, 50, 7), r.width, 21);
    EXPECT_TRUE(view.isInViewWindow(r.firstX, 50, 7));
    EXPECT_TRUE(view.isInViewWindow(r.lastX, 50, 7));
    EXPECT_FALSE(view.isInViewWindow(r.firstX - 1, 50, 7));
    EXPECT_FALSE(view.isInViewWindow(r.lastX + 1, 50, 7));
    EXPECT_FALSE(view.isInView(TilePosition(100, 50, 6)));
  }
  ViewWindow view(TilePosition(100, 50, 7), 29, 21);
  EXPECT_TRUE(view.isInViewWindow(100, 40, 7));
  EXPECT_TRUE(view.isInViewWindow(100, 60, 7));
  EXPECT_FALSE(view.isInViewWindow(100, 39, 7));
  EXPECT_FALSE(view.isInViewWindow(100, 61, 7));
}

// An index counts row by row, so with 29 columns the player at column 14, row 10 has index 10 * 29
// + 14 = 304. The last index, 608, is row 20, column 28, which is tile (86 + 28, 40 + 20).
TEST(ViewWindow, ViewCoordinatesAndIndexes) {
  TilePosition player(100, 50, 7);
  ViewWindow view(player, 29, 21);
  EXPECT_EQ(view.toViewCoordinates(player), (std::array<int32_t, 2>{14, 10}));
  EXPECT_EQ(view.viewIndexToPosition(10 * 29 + 14), player);
  EXPECT_EQ(view.viewIndexToPosition(0), TilePosition(86, 40, 7));
  EXPECT_EQ(view.viewIndexToPosition(29 * 21 - 1), TilePosition(114, 60, 7));
  // Every index of the window maps back to its own coordinates.
  for (int32_t index = 0; index < 29 * 21; ++index) {
    auto vc = view.toViewCoordinates(view.viewIndexToPosition(index));
    ASSERT_EQ(vc[1] * 29 + vc[0], index);
  }
  // Negative indexes truncate toward zero.
  EXPECT_EQ(view.viewIndexToPosition(-1), TilePosition(100 - 1 - 14, 50 - 10, 7));
  // A window without columns cannot split an index into row and column, so it throws.
  EXPECT_THROW(ViewWindow(player, 0, 21).viewIndexToPosition(3), std::domain_error);
}

TEST(ViewWindow, PredictedPlayerTile) {
  // Desktop offsets (-2, 0): the camera sits two tiles right of the player.
  EXPECT_EQ(ViewWindow::predictedPlayerTile(102 * 64, 50 * 64, 64, -2.0f, 0.0f, 7), TilePosition(100, 50, 7));
  // More than half-way to the next tile already reports it; halves go up.
  EXPECT_EQ(ViewWindow::predictedPlayerTile(102 * 64 + 32, 50 * 64, 64, -2.0f, 0.0f, 7), TilePosition(101, 50, 7));
  // 31 of 64 pixels is just under half: 102.484 - 2 = 100.484 rounds down to 100, where 32 pixels
  // gave 100.5 and so 101.
  EXPECT_EQ(ViewWindow::predictedPlayerTile(102 * 64 + 31, 50 * 64, 64, -2.0f, 0.0f, 7), TilePosition(100, 50, 7));
  EXPECT_EQ(ViewWindow::predictedPlayerTile(10 * 64, 53 * 64, 64, -0.5f, -3.0f, 1), TilePosition(10, 50, 1));
}

}  // namespace
}  // namespace velmar
