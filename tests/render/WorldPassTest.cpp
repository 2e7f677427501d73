/*
 * One world pass at a time is drawn into a recording batch, and the tests read back what was
 * drawn, where, in which order and with which blending. The scene is set up first through the
 * world, settings, camera and navigation state, then frame() runs the pass at a given clock time.
 * Some state lasts between frames and is checked too: the arrow's position and angle, the shown
 * health, and entries the pass removes from the world. The mobile variants run the same pass with
 * the touch layout, where zoom, glow, zone lights and circle bars have no effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldSceneFixture.h"
#include "assets/Assets.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/Texture.h"
#include "packgen/FigurePackWriter.h"
#include "packgen/WorldPackWriter.h"
#include "render/FrameLights.h"
#include "world/Creature.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;
using World = packgen::WorldPackWriter;
using Draw = fw::RecordingBatch::Draw;

class WorldPassTest : public WorldSceneFixture {
 protected:
  explicit WorldPassTest(bool mobile = false) : WorldSceneFixture(mobile) {}

  // The result refers to the batch's own records, which the next call clears, so read it before
  // drawing another frame. The clock time places effects in their life, while delta drives turning
  // and easing.
  const std::vector<Draw>& frame(float clockSeconds, float delta = 0.016f, bool inputBlocked = false) {
    batch.clearRecords();
    drawPass(batch, delta, clockSeconds, inputBlocked);
    return batch.draws();
  }
  // Draws of that size at that world corner (the tile-sprite rule's top edge).
  static std::vector<size_t> at(const std::vector<Draw>& draws, float x, float y, float w, float h) {
    std::vector<size_t> found;
    for (size_t i = 0; i < draws.size(); ++i) {
      const auto& d = draws[i].info;
      if (d.x == x && d.y == y && d.width == w && d.height == h) found.push_back(i);
    }
    return found;
  }
  static std::vector<size_t> withBlend(const std::vector<Draw>& draws, fw::BlendMode mode) {
    std::vector<size_t> found;
    for (size_t i = 0; i < draws.size(); ++i) {
      if (draws[i].blendMode == mode) found.push_back(i);
    }
    return found;
  }

  fw::RecordingBatch batch{8000};
};

class MobileWorldPassTest : public WorldPassTest {
 protected:
  // GoogleTest builds fixtures without arguments, so the touch layout needs a class of its own.
  MobileWorldPassTest() : WorldPassTest(true) {}
};

TEST_F(WorldPassTest, WindowFollowsTheZoomOnDesktopOnly) {
  // 640 x 448 around (6400, 6400).
  struct Case {
    float zoom;
    int left, right, top, bottom;
  };
  // The window is the visible area plus two tiles a side, rounded outward. At zoom 1 the x edges
  // are 6080 / 64 = 95 and 6720 / 64 = 105, giving 93 and 107; the y edges 96.5 and 103.5 give 94
  // and 106. At zoom 2 the area doubles, so x runs from 90 - 2 to 110 + 2.
  for (const Case& c : {Case{1, 93, 107, 94, 106}, Case{2, 88, 112, 91, 109}}) {
    camera->zoom = c.zoom;
    camera->update();
    const WorldPass::Window w = pass->visibleWindow();
    EXPECT_EQ(w.left, c.left) << c.zoom;
    EXPECT_EQ(w.right, c.right) << c.zoom;
    EXPECT_EQ(w.top, c.top) << c.zoom;
    EXPECT_EQ(w.bottom, c.bottom) << c.zoom;
    EXPECT_EQ(w.floor, 7);
  }
}

TEST_F(MobileWorldPassTest, TheTouchLayoutIgnoresTheZoom) {
  camera->zoom = 2;
  camera->update();
  const WorldPass::Window w = pass->visibleWindow();
  // The same numbers as at zoom 1 on desktop.
  EXPECT_EQ(w.left, 93);
  EXPECT_EQ(w.right, 107);
  EXPECT_EQ(w.top, 94);
  EXPECT_EQ(w.bottom, 106);
}

TEST_F(WorldPassTest, ADlSpriteIsDrawnUnderAndOverTheCreatureOnItsTile) {
  setTile(101, 100, {World::kGround, World::kDlTile});
  addCreature(1, 101, 100, Figures::kCreature);
  const auto& draws = frame(1.0f);
  const std::vector<size_t> dl = at(draws, 101 * 64, 100 * 64 + 16, 16, -16);
  const std::vector<size_t> ground = at(draws, 101 * 64, 100 * 64 + 64, 64, -64);
  const std::vector<size_t> body = at(draws, 101 * 64 + 2, 100 * 64 + 2 + 12, 12, -12);
  ASSERT_EQ(ground.size(), 1u);
  ASSERT_EQ(dl.size(), 2u);
  ASSERT_EQ(body.size(), 1u);
  // From bottom to top: ground, the sprite, the creature, the sprite again.
  EXPECT_LT(ground[0], dl[0]);
  EXPECT_LT(dl[0], body[0]);
  EXPECT_LT(body[0], dl[1]);
}

TEST_F(WorldPassTest, ATileEffectLivesForItsLength) {
  setTile(100, 100, {World::kGround});
  // The last argument is the start time, on the same clock that frame() receives.
  world.addTileEffect(TilePosition(100, 101, 7), World::kEffect, 10.0f);
  ASSERT_EQ(world.tileEffects().size(), 1u);
  // Frame 1 (offset (20, 22)) at 0.49 s of 0.5.
  EXPECT_EQ(at(frame(10.49f), 100 * 64 + 20, 101 * 64 + 22 + 24, 24, -24).size(), 1u);
  EXPECT_EQ(world.tileEffects().size(), 1u);
  // The end is exclusive: at exactly 10.0 + 0.5 s nothing is drawn, and this same frame also
  // removes the entry from the world.
  const auto& gone = frame(10.5f);
  EXPECT_TRUE(at(gone, 100 * 64 + 20, 101 * 64 + 22 + 24, 24, -24).empty());
  EXPECT_TRUE(world.tileEffects().empty()) << "the empty entry goes too";
}

TEST_F(WorldPassTest, GroundItemTiersGlowOnDesktop) {
  struct Case {
    int tier;
    bool glows;
    float r, g, b;
  };
  const Case cases[] = {{0, false, 0, 0, 0},
                        {1, false, 0, 0, 0},
                        {2, true, 0.85f, 0.52f, 0.02f},
                        {3, true, 0.08f, 0.26f, 0.92f},
                        {7, true, 0.78f, 0.03f, 0.05f}};
  const fw::Texture* glow = nullptr;
  // A texture of the test's own lets the glow be picked out by its address. The shared pointer
  // keeps it alive for as long as the raw pointer is compared.
  auto texture = std::make_shared<fw::Texture>(fw::Pixmap(96, 96));
  pass->setGlowTexture(texture);
  glow = texture.get();
  const TilePosition tile(101, 101, 7);
  for (const Case& c : cases) {
    world.groundItems()[tile] = World::kItem;
    if (c.tier > 0) {
      world.groundItemTiers()[tile] = c.tier;
    } else {
      // Tier 0 is tested as an item with no tier entry at all.
      world.groundItemTiers().erase(tile);
    }
    const auto& draws = frame(2.0f);
    const auto items = at(draws, 101 * 64 + 16, 101 * 64 + 16 + 32, 32, -32);
    std::vector<size_t> glows;
    for (size_t i = 0; i < draws.size(); ++i) {
      if (draws[i].info.texture == glow) glows.push_back(i);
    }
    // A glowing item is drawn twice in the same place: first plain white, then in the tier's
    // colour at low alpha.
    ASSERT_EQ(items.size(), c.glows ? 2u : 1u) << c.tier;
    ASSERT_EQ(glows.size(), c.glows ? 1u : 0u) << c.tier;
    if (!c.glows) {
      EXPECT_EQ(draws[items[0]].color, fw::Color(1, 1, 1, 1));
      continue;
    }
    EXPECT_LT(glows[0], items[0]) << "the glow goes under the item";
    const fw::Color& g = draws[glows[0]].color;
    EXPECT_NEAR(g.r, c.r, 0.01f);
    EXPECT_NEAR(g.g, c.g, 0.01f);
    EXPECT_NEAR(g.b, c.b, 0.01f);
    EXPECT_EQ(draws[items[0]].color, fw::Color(1, 1, 1, 1));
    EXPECT_NEAR(draws[items[1]].color.r, c.r, 0.01f) << "the tinted second draw";
    EXPECT_LE(draws[items[1]].color.a, 0.29f);
  }
}

TEST_F(MobileWorldPassTest, ItemsAreDrawnOnceWithoutGlow) {
  world.groundItems()[TilePosition(101, 101, 7)] = World::kItem;
  world.groundItemTiers()[TilePosition(101, 101, 7)] = 4;
  // Tier 4 changes nothing here: there is one plain draw and no tinted second one.
  EXPECT_EQ(at(frame(2.0f), 101 * 64 + 16, 101 * 64 + 48, 32, -32).size(), 1u);
}

TEST_F(WorldPassTest, GroundItemsOutsideTheViewArePruned) {
  world.groundItems()[TilePosition(101, 101, 7)] = World::kItem;
  world.groundItems()[TilePosition(140, 101, 7)] = World::kItem;
  world.groundItemTiers()[TilePosition(140, 101, 7)] = 3;
  frame(1.0f);
  EXPECT_EQ(world.groundItems().size(), 1u);
  // Tile 140 lies beyond the window's right edge, 107. Its tier has to go together with the item,
  // or it would stay behind for an item that is no longer there.
  EXPECT_TRUE(world.groundItemTiers().empty());
}

// Sprite 7003 has no light of its own: light 5 (16 x 16 at (16, 16)) only
// on desktop, floor 7, in a zone, while the night is fully on.
TEST_F(WorldPassTest, AZoneSpriteGetsTheNightLightOnlyInTheFullNight) {
  struct Case {
    int x, y, mode;
    float target;
    bool lit;
  };
  // The lit case comes first, and the others each change one condition of it: the target, the
  // weather mode or the place.
  const Case cases[] = {{30400, 31420, 6, 1.0f, true},
                        {30400, 31420, 6, 0.0f, false},  // fading out
                        {30400, 31420, 4, 1.0f, false},  // other weather
                        {30300, 31420, 6, 1.0f, false}};  // outside the zones
  for (const Case& c : cases) {
    settings().setPlayerPosition(c.x, c.y, 7);
    centreOnPlayer();
    // Tiles set for the case before would otherwise stay in the map.
    world.tileMap().clear();
    setTile(c.x + 1, c.y, {World::kDlTile});
    world.screenEffects().weatherMode = c.mode;
    world.screenEffects().weatherTarget = c.target;
    const auto& draws = frame(1.0f);
    const auto additive = withBlend(draws, fw::BlendMode::Additive);
    ASSERT_EQ(additive.size(), c.lit ? 1u : 0u) << c.x << " " << c.mode << " " << c.target;
    // Cleared by the overlay pass: only this frame's lights are kept.
    if (!c.lit) continue;
    const auto& light = draws[additive[0]];
    // Three times its size, centred where the plain light would be.
    EXPECT_EQ(light.info.width, 48);
    EXPECT_EQ(light.info.height, 48);
    // Growing the 16 px light to 48 adds 16 px on each side, so its corner moves from offset 16 to
    // 0. Exact comparison works at these coordinates: 30401 * 64 = 1945664 is below 2^24, up to
    // which a float holds whole numbers exactly.
    EXPECT_EQ(light.info.x, 16 + (c.x + 1) * 64 - 16);
    EXPECT_EQ(light.info.y, c.y * 64 + 16 - 16);
    EXPECT_NEAR(light.color.r, 0.949f, 0.001f);
    EXPECT_NEAR(light.color.a, 0.502f, 0.001f);
    ASSERT_EQ(overlays.nightLights().size(), 1u);
    // The night overlay is given the enlarged size, not the light's own 16.
    EXPECT_EQ(overlays.nightLights()[0].w, 48);
  }
}

TEST_F(MobileWorldPassTest, TheTouchLayoutHasNoZoneLights) {
  // Place, weather and target are those of the lit desktop case, so only the layout can make the
  // difference.
  settings().setPlayerPosition(30400, 31420, 7);
  centreOnPlayer();
  setTile(30401, 31420, {World::kDlTile});
  world.screenEffects().weatherMode = 6;
  world.screenEffects().weatherTarget = 1;
  EXPECT_TRUE(withBlend(frame(1.0f), fw::BlendMode::Additive).empty());
}

TEST_F(WorldPassTest, TileItemAndFigureLightsAreAdditiveAndSetBack) {
  setTile(101, 100, {World::kGround, World::kLamp});
  world.groundItems()[TilePosition(99, 100, 7)] = World::kLitItem;
  addCreature(1, 98, 100, Figures::kLitCreature);
  const auto& draws = frame(1.0f);
  const auto additive = withBlend(draws, fw::BlendMode::Additive);
  // The lights come out by kind and not by position: the figure in column 98, then the tile sprite
  // in 101, then the item in 99.
  ASSERT_EQ(additive.size(), 3u);
  EXPECT_EQ(draws[additive[0]].info.width, 16) << "the figure's light (source 5) first";
  EXPECT_EQ(draws[additive[0]].color, fw::Color(1.0f, 200 / 255.0f, 100 / 255.0f, 1));
  EXPECT_EQ(draws[additive[1]].color, fw::Color(1.0f, 128 / 255.0f, 64 / 255.0f, 1));
  EXPECT_EQ(draws[additive[1]].info.x, 101 * 64 + 8);
  EXPECT_EQ(draws[additive[1]].info.height, 48) << "upright";
  EXPECT_EQ(draws[additive[2]].info.x, 99 * 64 + 8) << "the item's light";
  // Everything after the lights blends normally again.
  for (size_t i = additive.back() + 1; i < draws.size(); ++i) EXPECT_EQ(draws[i].blendMode, fw::BlendMode::Normal);
}

// Sets up the state in which the arrow shows: a hint text, the hint switched on and the route not
// shown. A test then only has to choose a target.
class ArrowTest : public WorldPassTest {
 protected:
  ArrowTest() {
    navigation.navigationText = "there";
    navigation.navigationHintOn = true;
    navigation.navigationPathShown = false;
  }
  void target(int x, int y) { navigation.navigationTarget = TilePosition(x, y, 7); }
  // Finds the arrow by its texture. With no indicator loaded the result is empty, which looks the
  // same as an arrow that was not drawn.
  std::vector<size_t> arrows(const std::vector<Draw>& draws) const {
    std::vector<size_t> found;
    auto arrow = Assets::getGotoIndicator();
    for (size_t i = 0; i < draws.size(); ++i) {
      if (arrow && draws[i].info.texture == arrow->getTexture().get()) found.push_back(i);
    }
    return found;
  }
};

TEST_F(ArrowTest, TurnsAtMostThreeHundredSixtyDegreesASecond) {
  ASSERT_TRUE(Assets::getGotoIndicator().has_value());
  target(105, 100);
  const auto& first = frame(1.0f, 0.1f);
  ASSERT_EQ(arrows(first).size(), 1u);
  // The first frame places the arrow facing its target at once, without turning; east is 0
  // degrees.
  EXPECT_FLOAT_EQ(pass->getArrowAngle(), 0);
  const auto& d = first[arrows(first)[0]].info;
  EXPECT_EQ(d.width, 32);
  EXPECT_EQ(d.originX, 16);
  EXPECT_FLOAT_EQ(d.x, pass->getArrowX() - 16);

  target(95, 100);  // straight behind: 180 degrees away
  float clockSeconds = 1.0f;
  for (int i = 1; i <= 5; ++i) {
    frame(clockSeconds += 0.1f, 0.1f);
    // 360 degrees a second for 0.1 s is 36 a frame, so five frames make the half turn. Both ways
    // round are equally long, so the sign is left open. The sixth frame below shows that the arrow
    // does not overshoot.
    EXPECT_NEAR(std::fabs(pass->getArrowAngle()), 36.0f * static_cast<float>(i), 0.01f) << i;
  }
  frame(clockSeconds += 0.1f, 0.1f);
  EXPECT_NEAR(std::fabs(pass->getArrowAngle()), 180.0f, 0.01f) << "arrived";
}

TEST_F(ArrowTest, FollowsTheRingSmoothlyAndJumpsOnALongMove) {
  target(105, 100);
  frame(1.0f, 0.02f);
  const float x0 = pass->getArrowX();
  // A small camera move: the arrow eases 15 x delta of the way.
  centreOnPlayer(10.0f / 64, 0);
  frame(1.02f, 0.02f);
  EXPECT_NEAR(pass->getArrowX(), x0 + 10 * 0.3f, 0.01f);
  // A whole step: past 0.6 tiles, it jumps onto the ring.
  centreOnPlayer(74.0f / 64, 0);
  frame(1.04f, 0.02f);
  EXPECT_NEAR(pass->getArrowX(), x0 + 74, 0.01f);
}

TEST_F(ArrowTest, OnTheTargetNothingIsDrawnAndTheAngleStays) {
  target(100, 105);
  frame(1.0f);
  // Positive angles turn downwards on screen: a target straight south is at 90.
  EXPECT_NEAR(pass->getArrowAngle(), 90.0f, 0.01f);
  target(100, 100);
  const auto& draws = frame(1.1f);
  // On the target there is no direction to point in. The arrow is left out of the drawing but
  // still counts as placed, so it keeps its last angle.
  EXPECT_TRUE(arrows(draws).empty());
  EXPECT_TRUE(pass->isArrowPlaced());
  EXPECT_NEAR(pass->getArrowAngle(), 90.0f, 0.01f);
  // Hidden (the route is shown instead): placed afresh later.
  navigation.navigationPathShown = true;
  frame(1.2f);
  EXPECT_FALSE(pass->isArrowPlaced());
}

TEST_F(ArrowTest, PathDotsInsteadOfTheArrowWhenTheRouteIsShown) {
  ASSERT_TRUE(Assets::getGotoWalkIndicator().has_value());
  target(103, 100);
  navigation.navigationPathShown = true;
  navigation.navigationPath = {TilePosition(101, 100, 7), TilePosition(102, 100, 7), TilePosition(160, 100, 7)};
  const auto& draws = frame(1.0f);
  const auto dot = *Assets::getGotoWalkIndicator();
  const float w = static_cast<float>(dot.getRegionWidth()), h = static_cast<float>(dot.getRegionHeight());
  // A dot is centred in its tile, and the added h is there because it is drawn flipped.
  EXPECT_EQ(at(draws, 101 * 64 + (64 - w) / 2, 100 * 64 + (64 - h) / 2 + h, w, -h).size(), 1u);
  EXPECT_EQ(at(draws, 102 * 64 + (64 - w) / 2, 100 * 64 + (64 - h) / 2 + h, w, -h).size(), 1u);
  EXPECT_TRUE(arrows(draws).empty());
}

TEST_F(WorldPassTest, StatusIconsBeyondTheCatalogueAreSkipped) {
  Creature& c = addCreature(1, 101, 100, Figures::kCreature);
  const size_t icons = Assets::getStatusSymbolIcons().size();
  ASSERT_GT(icons, 11u);
  struct Case {
    int status;
    size_t index;
  };
  // Higher status values choose later icons, from index 8 at status 10 to index 11 at status 90,
  // which is why the catalogue must hold more than eleven.
  for (const Case& k : {Case{10, 8}, Case{30, 9}, Case{60, 10}, Case{90, 11}}) {
    c.setBarFractionsAndStatus(0.5f, 0.5f, k.status);
    const auto& draws = frame(1.0f);
    const fw::TextureRegion& icon = Assets::getStatusSymbolIcons()[k.index];
    size_t found = 0;
    for (const Draw& d : draws) {
      // The texture alone would not do, since icons can share one; the u and v corner tells them
      // apart.
      if (d.info.texture == icon.getTexture().get() && d.info.u == icon.getU() && d.info.v == icon.getV()) ++found;
    }
    EXPECT_EQ(found, 1u) << k.status;
  }
  // A catalogue with only eight icons draws none of them (and does not read past its end).
  std::vector<fw::TextureRegion>& catalogue = const_cast<std::vector<fw::TextureRegion>&>(Assets::getStatusSymbolIcons());
  const std::vector<fw::TextureRegion> kept = catalogue;
  // The creature still has status 90 from the last case, which asks for index 11 while only 0 to 7
  // exist.
  catalogue.resize(8);
  const auto& short_ = frame(1.0f);
  // A failing EXPECT carries on, so the shared catalogue is restored below. An ASSERT here would
  // return early and leave it short for later tests.
  for (const Draw& d : short_) EXPECT_NE(d.info.texture, kept[0].getTexture().get());
  catalogue = kept;
}

TEST_F(WorldPassTest, CircleBarsOnlyWithTheSettingAndFreeInput) {
  world.player().healthFraction = 0.5f;
  world.player().shownHealth = 1.0f;
  settings().setCircleBarsEnabled(false);
  frame(1.0f, 0.1f);
  EXPECT_FLOAT_EQ(world.player().shownHealth, 1.0f);
  settings().setCircleBarsEnabled(true);
  frame(1.1f, 0.1f, true);
  EXPECT_FLOAT_EQ(world.player().shownHealth, 1.0f) << "input blocked";
  frame(1.2f, 0.1f);
  // One frame closes 6 * 0.1 = 0.6 of the gap of 0.5, from 1.0 to 0.7. Starting from 1.0 also
  // shows that the two frames before changed nothing.
  EXPECT_NEAR(world.player().shownHealth, 1.0f - 0.5f * 0.6f, 1e-5f);
  // The clock stands still at 1.3, so delta alone drives the easing. Each frame leaves 0.4 of the
  // gap, and the shown value must end exactly on 0.5, not just close to it.
  for (int i = 0; i < 20; ++i) frame(1.3f, 0.1f);
  EXPECT_EQ(world.player().shownHealth, 0.5f) << "snapped onto the target";
}

TEST_F(MobileWorldPassTest, NoCircleBarsOnTheTouchLayout) {
  world.player().healthFraction = 0.5f;
  settings().setCircleBarsEnabled(true);
  frame(1.0f, 0.1f);
  // The setting is on and input is free, yet the shown health does not move on the touch layout.
  EXPECT_FLOAT_EQ(world.player().shownHealth, 1.0f);
}

}  // namespace
}  // namespace velmar::test
