#include <gtest/gtest.h>

#include <cmath>

#include "WorldLoopback.h"
#include "render/FloatingTextLayer.h"

namespace velmar::gametest {
namespace {

class WorldLoopbackTest : public WorldLoopback {
 protected:
  // Draws (other than the ground's texture) whose centre lies within
  // `radius` pixels of the point.
  static size_t drawsNear(const std::vector<Draw>& draws, float x, float y, float radius, const fw::Texture* ground) {
    size_t n = 0;
    for (const Draw& d : draws) {
      if (d.info.texture == ground) continue;
      const float cx = d.info.x + d.info.width / 2, cy = d.info.y + d.info.height / 2;
      if (std::abs(cx - x) <= radius && std::abs(cy - y) <= radius) ++n;
    }
    return n;
  }
  static const fw::Texture* textureAt(const std::vector<Draw>& draws, float x, float y, float w, float h) {
    for (const Draw& d : draws) {
      if (d.info.x == x && d.info.y == y && d.info.width == w && d.info.height == h) return d.info.texture;
    }
    return nullptr;
  }
};

TEST_F(WorldLoopbackTest, WhatTheServerStreamsIsDrawnInPlace) {
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  GameScreen* screen = game.current();
  streamGround(*connection);
  ASSERT_TRUE(waitFor([&] { return screen->world().tileMap().size() == 29u * 21u; }));

  connection->send(mapgen::payloadOf({layeredCreature(), singleSpriteCreature()}));
  ASSERT_TRUE(waitFor([&] { return screen->world().creatures().size() == 2; }));
  const auto& first = nextFrame();
  EXPECT_TRUE(drawnAt(first, 99 * 64 + 2, 100 * 64 + 2, 12, 12)) << "the single sprite: 12 x 12 at (2, 2)";
  EXPECT_TRUE(drawnAt(first, 101 * 64, 100 * 64, 16, 16)) << "the layered one's plain body";

  // The layered one steps up; once its step ran it stands on (101, 99).
  connection->send(mapgen::payloadOf({msg(121).u8(8)}));
  ASSERT_TRUE(waitFor([&] { return screen->world().creatures().at(8)->isWalking(); }));
  ASSERT_TRUE(waitFor([&] { return !screen->world().creatures().at(8)->isWalking(); }));
  const auto& afterStep = nextFrame();
  EXPECT_TRUE(drawnAt(afterStep, 101 * 64, 99 * 64, 16, 16)) << "the plain body on its new tile";
  EXPECT_FALSE(drawnAt(afterStep, 101 * 64, 100 * 64, 16, 16)) << "and no longer on the old one";
  const fw::Texture* ground = textureAt(afterStep, 99 * 64, 100 * 64, 64, 64);
  ASSERT_NE(ground, nullptr) << "the ground under the rat";

  // A floating text on the cell below the player: its glyphs over the cell.
  ASSERT_NE(screen->floatingTexts(), nullptr);
  const float textX = 100 * 64 + 32, textY = 101 * 64 + 10;
  const size_t beforeText = drawsNear(nextFrame(), textX, textY, 40, ground);
  connection->send(mapgen::payloadOf({msg(131).u8(14).u8(11).u8(1).text("-12")}));
  ASSERT_TRUE(waitFor([&] { return screen->floatingTexts()->entries().size() == 1u; }));
  EXPECT_EQ(screen->floatingTexts()->entries()[0].x, textX);
  EXPECT_GE(drawsNear(nextFrame(), textX, textY, 40, ground), beforeText + 3) << "three glyphs of \"-12\"";

  // Spell effect 1 on the player's tile (8 x 8 frames), then the night. The
  // fixture's time stands still: the effect stays on its first frame
  // however long the frames below take.
  connection->send(mapgen::payloadOf({msg(36).u16(Figures::kSpellEffect).u16(100).u16(100), msg(32).u8(6)}));
  ASSERT_TRUE(waitFor([&] { return screen->world().screenEffects().weatherMode == 6; }));
  ASSERT_TRUE(SpellEffects::hasActiveEffects());
  size_t effectQuads = 0;
  for (const Draw& d : nextFrame()) {
    if (d.info.width == 8 && d.info.height == 8 && d.info.x >= 99 * 64 && d.info.x < 102 * 64 &&
        d.info.y >= 99 * 64 && d.info.y < 102 * 64) {
      ++effectQuads;
    }
  }
  EXPECT_GE(effectQuads, 1u) << "the effect around the player's tile";
  // The darkness fades in over the next frames: a multiplying quad over the screen.
  size_t darkening = 0;
  for (int i = 0; i < 30 && darkening == 0; ++i) {
    for (const Draw& d : nextFrame()) {
      if (d.blendMode == fw::BlendMode::Multiply) ++darkening;
    }
  }
  EXPECT_GT(darkening, 0u);
  // Every figure is still in place under it.
  const auto& night = nextFrame();
  EXPECT_TRUE(drawnAt(night, 99 * 64 + 2, 100 * 64 + 2, 12, 12));
  EXPECT_TRUE(drawnAt(night, 101 * 64, 99 * 64, 16, 16));
}

}  // namespace
}  // namespace velmar::gametest
