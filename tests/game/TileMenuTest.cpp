/*
 * Opens the tile menu on a game screen and checks its buttons, its placement around the tile and
 * the cross-fade between two menus. The expected numbers follow from the tile size of 64 passed
 * last to open: a button is one tile wide, and the offsets are halves of a tile or of the menu.
 * The fades advance only when a test acts the stage by hand, so their progress is known at each
 * check.
 */
#include <gtest/gtest.h>

#include "GameScreenTestSupport.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"
#include "game/TileMenu.h"

namespace velmar::gametest {
namespace {

// The helpers reach through screen, so a test calls make() before using them.
class TileMenuTest : public GameScreenTest {
 protected:
  TileMenu& menu() { return screen->tileMenu(); }
  float stageWidth() { return screen->getStage().getWidth(); }
  float stageHeight() { return screen->getStage().getHeight(); }
};

TEST_F(TileMenuTest, ButtonSetsFollowWhatTheTileOffers) {
  make();
  // Added once before the loop, since the first case passes this creature to open as the player on
  // the tile.
  screen->world().addCreature(9, TilePosition(101, 100, 7), 2, "Ann", 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  struct Case {
    const char* what;
    bool reachable, hasItem, known, player;
    size_t buttons;
  } cases[] = {
      {"item, reachable, known and a player: take, go, look, talk", true, true, true, true, 4},
      {"only a known tile: look", false, false, true, false, 1},
      {"reachable and known", true, false, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Creature* player = c.player ? creature(9) : nullptr;
    // Each pass opens over the menu of the previous one, so group() has to return the newest menu.
    menu().open(TilePosition(101, 100, 7), c.reachable, c.hasItem, c.known, player, 400, 300, 64);
    ASSERT_TRUE(menu().isOpen());
    EXPECT_EQ(menu().group()->getChildren().size(), c.buttons);
    EXPECT_FLOAT_EQ(menu().group()->getWidth(), 64.0f * static_cast<float>(c.buttons));
  }
}

TEST_F(TileMenuTest, PlacementAboveTheTileInsideTheStage) {
  make();
  // In the open: centred over the tile, 4 pixels above it.
  menu().open(TilePosition(1, 1, 7), true, true, true, nullptr, 400, 300, 64);
  // Without a player there are three buttons, take, go and look: 3 * 64 = 192 wide, half of it 96.
  EXPECT_FLOAT_EQ(menu().group()->getX(), 400 - 96);
  // y grows upwards: from the tile's centre, half a tile of 32 and then the gap of 4.
  EXPECT_FLOAT_EQ(menu().group()->getY(), 300 + 32 + 4);
  EXPECT_FLOAT_EQ(menu().highlight()->getX(), 400 - 32);
  // Near the right edge: shifted left to end at the edge.
  menu().open(TilePosition(1, 1, 7), true, true, true, nullptr, stageWidth() - 10, 300, 64);
  // Centred, the menu would end 96 - 10 = 86 pixels beyond the edge.
  EXPECT_FLOAT_EQ(menu().group()->getX() + menu().group()->getWidth(), stageWidth());
  // Near the top: below the tile.
  menu().open(TilePosition(1, 1, 7), true, true, true, nullptr, 400, stageHeight() - 40, 64);
  // Above the tile the menu would start 4 pixels under the top edge and not fit. Below, its own
  // height of 64 is subtracted too, because y is its lower edge.
  EXPECT_FLOAT_EQ(menu().group()->getY(), stageHeight() - 40 - 32 - 64 - 4);
}

TEST_F(TileMenuTest, ASecondMenuFadesInWhileTheFirstFadesOut) {
  make();
  menu().open(TilePosition(1, 1, 7), true, false, true, nullptr, 400, 300, 64);
  // Kept because group() returns the second menu after the next open.
  fw::Group* first = menu().group();
  screen->getStage().act(0.3f);
  EXPECT_FLOAT_EQ(first->getColor().a, 1.0f);
  menu().open(TilePosition(2, 1, 7), true, false, true, nullptr, 464, 300, 64);
  fw::Group* second = menu().group();
  ASSERT_NE(first, second);
  // Half of a 0.2 s fade; the 0.15 s that follow take it past the end.
  screen->getStage().act(0.1f);
  EXPECT_NEAR(first->getColor().a, 0.5f, 0.05f);
  EXPECT_NEAR(second->getColor().a, 0.5f, 0.05f);
  screen->getStage().act(0.15f);
  EXPECT_FLOAT_EQ(second->getColor().a, 1.0f);
  screen->getStage().act(0.01f);  // the sequence's removal runs on the next step
  // Only the address is compared, as the removed group may already be destroyed.
  for (const auto& actor : screen->getStage().getActors()) EXPECT_NE(actor.get(), first) << "removed after its fade";
}

}  // namespace
}  // namespace velmar::gametest
