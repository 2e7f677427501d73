#include <gtest/gtest.h>

#include "GameScreenTestSupport.h"
#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "game/MapTouchInput.h"
#include "game/Movement.h"
#include "game/TileMenu.h"
#include "world/SpriteFlagLookup.h"
#include "worldmap/AsciiMap.h"

namespace velmar::gametest {
namespace {

// Input through the application: the stage first, then the map. The player
// stands at (100, 100) on a 1280 x 720 desktop window, 64-pixel tiles.
class MapTouchInputTest : public GameScreenTest {
 protected:
  void load(std::vector<std::string> rows) {
    ascii = test::AsciiMapBuilder(std::move(rows)).origin(97, 98, 7).build();
    spriteFlags = &ascii.flags;
    make();
    screen->resize(1280, 720);
    ascii.fill(screen->world());
  }
  // The screen point at the centre of a tile: the camera shows the
  // player's tile two tiles left of the window's centre.
  std::pair<int, int> screenOf(int x, int y) const { return {640 + (x - 102) * 64 + 32, 360 + (y - 100) * 64 + 32}; }
  fw::Input& input() { return app->getInput(); }
  bool down(int x, int y, int pointer = 0, int button = 0) {
    auto [sx, sy] = screenOf(x, y);
    return input().touchDown(sx, sy, pointer, button);
  }
  bool up(int x, int y, int pointer = 0, int button = 0) {
    auto [sx, sy] = screenOf(x, y);
    return input().touchUp(sx, sy, pointer, button);
  }
  WalkState& walk() { return screen->movement().walk(); }

  test::AsciiWorld ascii;
};

const std::vector<std::string> kField{
    ".......",
    ".......",
    "...@M..",
    ".......",
    ".......",
};

TEST_F(MapTouchInputTest, TheTileUnderAPointer) {
  load(kField);
  MapTouchInput probe(settings, *screen);
  EXPECT_EQ(probe.tileUnder(640, 360), TilePosition(102, 100, 7));
  auto [sx, sy] = screenOf(99, 101);
  EXPECT_EQ(probe.tileUnder(sx, sy), TilePosition(99, 101, 7));
  EXPECT_EQ(probe.tileUnder(640 - 1, 360 - 1), TilePosition(101, 99, 7));
}

TEST_F(MapTouchInputTest, ATapDecidesOnTheReleaseTile) {
  load(kField);
  EXPECT_TRUE(down(100, 101));
  EXPECT_TRUE(walk().tapPending);
  EXPECT_TRUE(up(98, 101));
  EXPECT_EQ(walk().pathDestination, TilePosition(98, 101, 7));
  EXPECT_EQ(walk().walkQueue.size(), 3u);
  EXPECT_EQ(walk().tapIndicators.size(), 1u);

  // Released on the monster's tile (beside the player): targeted and at
  // once looked at, not walked to.
  down(98, 101);
  up(101, 100);
  EXPECT_EQ(requests.count("requestLookCreature 1"), 1);
  EXPECT_TRUE(walk().tapIndicators.empty());
  EXPECT_TRUE(walk().walkQueue.empty());
}

TEST_F(MapTouchInputTest, AMonsterWinsOverAPlayerOnTheSameTile) {
  load(kField);
  screen->world().addCreature(77, TilePosition(101, 100, 7), 2, "Bob", 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                              64);
  down(101, 100);
  up(101, 100);
  EXPECT_EQ(requests.count("requestLookCreature " + std::to_string(ascii.creature('M').id)), 1);
  EXPECT_EQ(requests.count("requestLookCreature 77"), 0);
}

TEST_F(MapTouchInputTest, ADragHoldsADirectionThatFollowsTheFinger) {
  load(kField);
  auto [sx, sy] = screenOf(100, 100);
  input().touchDown(sx, sy, 3, 0);
  input().touchDragged(sx + 20, sy + 5, 3);
  EXPECT_FALSE(walk().heldDirectionActive) << "22.4 pixels are needed with 64-pixel tiles";
  input().touchDragged(sx + 30, sy + 10, 3);
  EXPECT_TRUE(walk().heldDirectionActive);
  EXPECT_EQ(walk().heldDirectionSource, 3);
  EXPECT_EQ(walk().heldDirection, 101);
  input().touchDragged(sx + 30, sy + 50, 3);
  EXPECT_EQ(walk().heldDirection, 102);
  // Another finger's release leaves the press pending.
  EXPECT_FALSE(input().touchUp(sx, sy, 4, 0));
  EXPECT_TRUE(walk().heldDirectionActive);
  input().touchUp(sx + 30, sy + 50, 3, 0);
  EXPECT_FALSE(walk().heldDirectionActive);
  EXPECT_FALSE(walk().tapPending);
}

TEST_F(MapTouchInputTest, ASecondFingersDragDoesNotSteer) {
  load(kField);
  auto [sx, sy] = screenOf(100, 100);
  input().touchDown(sx, sy, 0, 0);
  // A second finger that landed on the HUD (the map never saw it go down)
  // moves across the map.
  input().touchDragged(sx + 300, sy, 1);
  EXPECT_FALSE(walk().heldDirectionActive);
  EXPECT_FALSE(walk().dragging);
  input().touchUp(sx + 300, sy, 1, 0);
  EXPECT_FALSE(walk().heldDirectionActive) << "nothing left walking";
}

TEST_F(MapTouchInputTest, TheDragThresholdFollowsTheTileSize) {
  settings.setTileSize(32);
  load(kField);
  input().touchDown(600, 300, 0, 0);
  input().touchDragged(611, 300, 0);
  EXPECT_FALSE(walk().dragging);
  input().touchDragged(612, 300, 0);
  EXPECT_TRUE(walk().dragging);
}

TEST_F(MapTouchInputTest, TheSecondaryButtonOpensTheTileMenu) {
  load(kField);
  // Nothing there: no menu, but the press is the map's.
  EXPECT_TRUE(down(120, 100, 0, 1));
  EXPECT_FALSE(screen->tileMenu().isOpen());
  // A known, reachable tile with an item: take, go, look.
  screen->world().groundItems()[TilePosition(98, 100, 7)] = 300;
  EXPECT_TRUE(down(98, 100, 0, 1));
  ASSERT_TRUE(screen->tileMenu().isOpen());
  EXPECT_EQ(screen->tileMenu().group()->getChildren().size(), 3u);
  EXPECT_FALSE(walk().tapPending);
  // A press beside the open menu only closes it.
  EXPECT_TRUE(down(99, 101));
  EXPECT_FALSE(screen->tileMenu().isOpen());
  EXPECT_FALSE(walk().tapPending);
  EXPECT_TRUE(walk().walkQueue.empty());
}

TEST_F(MapTouchInputTest, TheMiddleButtonWalksEvenOntoACreature) {
  load(kField);
  down(101, 100, 0, 2);
  EXPECT_FALSE(screen->hasTarget());
  EXPECT_EQ(walk().pathDestination, TilePosition(101, 100, 7));
  EXPECT_FALSE(walk().tapPending);
}

TEST_F(MapTouchInputTest, APressOnAHudActorIsNotTheMaps) {
  load(kField);
  auto button = std::make_shared<fw::Actor>();
  auto [sx, sy] = screenOf(98, 100);
  fw::Vector2 at = screen->getStage().screenToStageCoordinates(fw::Vector2(static_cast<float>(sx), static_cast<float>(sy)));
  button->setBounds(at.x - 10, at.y - 10, 20, 20);
  screen->getStage().addActor(button);
  down(98, 100);
  up(98, 100);
  EXPECT_FALSE(walk().tapPending);
  EXPECT_TRUE(walk().walkQueue.empty());
}

TEST_F(MapTouchInputTest, BlockedInputIsSwallowed) {
  load(kField);
  hud->tradeWindowOpen = true;
  EXPECT_TRUE(down(98, 100));
  EXPECT_FALSE(walk().tapPending);
  EXPECT_TRUE(down(98, 100, 0, 1));
  EXPECT_FALSE(screen->tileMenu().isOpen());
}

}  // namespace
}  // namespace velmar::gametest
