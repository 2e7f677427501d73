/*
 * Draws the world scene through WorldPass and the screen overlays into a GL context and compares
 * the frame with golden pictures, after sampling pixels whose colours follow from the scene. A
 * test calls buildScene, changes the world if it needs to, then calls drawFrame; at() finds a
 * world pixel in the picture. The desktop, night and phone tests share this path and differ in
 * window, world size, camera offset, player position or weather.
 */
#include <gtest/gtest.h>

#include "WorldSceneFixture.h"
#include "assets/Assets.h"
#include "framework/graphics/GroupingBatch.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"
#include "gl/GlTestContext.h"
#include "packgen/FigurePackWriter.h"
#include "packgen/WorldPackWriter.h"
#include "render/CreatureLabelCache.h"
#include "render/GlowTexture.h"
#include "render/RenderStatics.h"
#include "world/Creature.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;
using World = packgen::WorldPackWriter;

struct Layout {
  const char* name;
  bool mobile;
  int width, height;         // the window
  float worldW, worldH;      // the world shown (0: the window at scale 1)
  float offsetX, offsetY;    // the camera's offset from the player, tiles
};

// The context first: the catalogue's textures get their pixels.
struct GlFirst {
  explicit GlFirst(const Layout& layout) : gl(layout.width, layout.height) {}
  GlTestContext gl;
};

// Bases are built in the order written and destroyed in reverse, so the context is there when
// WorldSceneFixture loads its textures and still there when it disposes of them.
class WorldGoldenTest : public GlFirst, public WorldSceneFixture {
 protected:
  explicit WorldGoldenTest(const Layout& layout = kDesktop)
      : GlFirst(layout),
        WorldSceneFixture(layout.mobile, layout.width, layout.height, layout.worldW, layout.worldH),
        layout_(layout) {
    CreatureLabelCache::clear();
    // The signs are turned: a layout offset of (-0.5, -3) puts the centre at (100.5 * 64, 103 *
    // 64) = (6432, 6592). The avatar gets the same turned values, so camera and avatar must change
    // together.
    centreOnPlayer(-layout.offsetX, -layout.offsetY);
    avatar.setScreenOffsetX(-layout.offsetX);
    avatar.setScreenOffsetY(-layout.offsetY);
    fw::Pixmap pixel(1, 1);
    pixel.setColor(1, 1, 1, 1);
    pixel.fill();
    white = std::make_shared<fw::Texture>(pixel);
    pass->setGlowTexture(GlowTexture::create());
  }
  ~WorldGoldenTest() override {
    CreatureLabelCache::clear();
    RenderStatics::disposeAll();
  }

  static constexpr Layout kDesktop{"desktop", false, 448, 448, 0, 0, 0, 0};

  // A 7 x 7 meadow around the player on (100, 100).
  void buildScene(int px, int py) {
    // centreOnPlayer reads the position from the settings, so it has to follow setPlayerPosition;
    // the constructor centred on (100, 100).
    settings().setPlayerPosition(px, py, 7);
    centreOnPlayer(-layout_.offsetX, -layout_.offsetY);
    for (int y = py - 3; y <= py + 3; ++y) {
      for (int x = px - 3; x <= px + 3; ++x) setTile(x, y, {World::kGround});
    }
    // setTile replaces the tile, so these two come after the loop and name the ground again.
    setTile(px + 1, py - 1, {World::kGround, World::kDlTile});
    setTile(px + 2, py + 1, {World::kGround, World::kLamp});
    Creature& ann = world.addCreature(1, TilePosition(px + 1, py - 1, 7), 2, "Ann", 1, 0, 0, Figures::kPlainHair,
                                      Figures::kPlainSkin, Figures::kPlainBody, 0, 0x00FF00, 0xFF8000, 0x0000FF, 0,
                                      0, 0, 0, kTile);
    ann.setAuraId(World::kAura);
    ann.setBarFractions(0.5f, 0.75f);
    Creature& rat = world.addCreature(2, TilePosition(px - 1, py + 1, 7), 2, "Rat", 4, Figures::kLitCreature, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 3, 0, kTile);
    rat.setBarFraction(0.25f);
    world.groundItems()[TilePosition(px - 2, py - 1, 7)] = World::kItem;
    world.groundItemTiers()[TilePosition(px - 2, py - 1, 7)] = 3;
    world.addTileEffect(TilePosition(px - 1, py - 1, 7), World::kEffect, 0.0f);
    if (texts) texts->addText((px + 0.5f) * kTile, static_cast<float>(py - 1) * kTile + 10, 1, "-12", 0.0f);
    avatar.setOutfit(0, 0, 0, 0, Figures::kPlainBody, 0, 0, 0, 0xC0C0C0, 0, 0);
    navigation.navigationTarget = TilePosition(px + 3, py + 3, 7);
    navigation.navigationText = "there";
  }

  fw::Pixmap drawFrame(float clockSeconds) {
    gl.clear(0, 0, 0, 1);
    drawPass(grouping, 0.1f, clockSeconds);
    // The overlays are drawn after the pass, so that screen effects lie over the finished world,
    // across the viewport's full size.
    overlays.draw(world.screenEffects(), 0.1f, grouping, white.get(), viewport->getWorldWidth(),
                  viewport->getWorldHeight(), camera->combined);
    return gl.readPixels();
  }
  // Where a world pixel shows in the window (row 0 at the top).
  std::pair<int, int> onScreen(float wx, float wy) const {
    // In the portrait layout the scale is 224 / 448 = 0.5 and the view starts at (6208, 6192), so
    // world pixel (6472, 6344) shows at (132, 76).
    const float scale = static_cast<float>(viewport->getScreenWidth()) / viewport->getWorldWidth();
    const float left = camera->position.x - viewport->getWorldWidth() / 2;
    const float top = camera->position.y - viewport->getWorldHeight() / 2;
    // getScreenY counts from the bottom of the window but the picture has row 0 at the top, so the
    // gap above the viewport is what remains of the height.
    const int offsetTop = layout_.height - viewport->getScreenY() - viewport->getScreenHeight();
    return {viewport->getScreenX() + static_cast<int>((wx - left) * scale),
            offsetTop + static_cast<int>((wy - top) * scale)};
  }
  uint32_t at(const fw::Pixmap& image, float wx, float wy) const {
    auto [x, y] = onScreen(wx, wy);
    return image.getPixel(x, y);
  }
  // Pixels are RGBA, so shift 24 is red, 16 green and 8 blue: 0x28A028FF with shift 16 gives 0xA0,
  // which is 160.
  static int channel(uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

  Layout layout_;
  std::shared_ptr<fw::Texture> white;
  fw::SpriteBatch sprites{fw::SpriteBatch::kMaxSprites};
  fw::GroupingBatch grouping{sprites, 64};
};

TEST_F(WorldGoldenTest, DesktopScene) {
  buildScene(100, 100);
  const fw::Pixmap image = drawFrame(0.1f);
  // The "dl" sprite (white) covers the creature's body (blue) on its tile.
  EXPECT_EQ(at(image, 101 * 64 + 8, 99 * 64 + 8), 0xFFFFFFFFu) << rgbaText(at(image, 101 * 64 + 8, 99 * 64 + 8));
  // The lamp's light adds to the green ground beside it.
  const uint32_t lit = at(image, 102 * 64 + 10, 101 * 64 + 10), plain = at(image, 97 * 64 + 4, 102 * 64 + 60);
  EXPECT_EQ(plain, 0x28A028FFu) << "plain ground: " << rgbaText(plain);
  EXPECT_GT(channel(lit, 24), channel(plain, 24)) << rgbaText(lit) << " " << rgbaText(plain);
  EXPECT_GT(channel(lit, 16), channel(plain, 16));
  // The tier-3 item's blue glow spreads over the ground beside the item.
  const uint32_t glow = at(image, 98 * 64 + 6, 99 * 64 + 32);
  EXPECT_GT(channel(glow, 8), channel(plain, 8) + 20) << rgbaText(glow) << " " << rgbaText(plain);
  // Adding light can only raise a channel, so a green below the plain ground's proves that the
  // glow was mixed in.
  EXPECT_LT(channel(glow, 16), channel(plain, 16)) << "blended over the green, not added";
  EXPECT_TRUE(matchesGolden(image, VELMAR_GOLDEN_DIR "/world_desktop.png", 3));
}

TEST_F(WorldGoldenTest, NightInTheZone) {
  buildScene(30400, 31420);
  // Set after buildScene, whose loop would otherwise cover this tile, two left and two up from the
  // player, with plain ground.
  setTile(30398, 31418, {World::kGround, World::kDlTile});  // a zone sprite: light 5 in the night
  ScreenEffects& e = world.screenEffects();
  e.setWeatherMode(ScreenEffects::kNightWeather);
  e.weatherStrength = 1;
  const fw::Pixmap image = drawFrame(0.1f);
  const uint32_t ground = at(image, 30397 * 64 + 4, 31422 * 64 + 60);
  // The green must lie between 0, the black clear colour, and 160, the green of the plain ground
  // in the desktop scene.
  EXPECT_GT(channel(ground, 16), 0) << "a ground pixel on screen: " << rgbaText(ground);
  EXPECT_LT(channel(ground, 16), 160) << "darkened: " << rgbaText(ground);
  const uint32_t zoneLit = at(image, 30398 * 64 + 24, 31418 * 64 + 24);
  EXPECT_GT(channel(zoneLit, 16), channel(ground, 16)) << "the zone light shines through: " << rgbaText(zoneLit);
  EXPECT_TRUE(matchesGolden(image, VELMAR_GOLDEN_DIR "/world_night.png", 3));
}

class PhoneWorldGoldenTest : public WorldGoldenTest, public ::testing::WithParamInterface<Layout> {
 protected:
  // GetParam reads a static that the test runner sets before it builds the fixture, so it can be
  // used here although WithParamInterface is the later base.
  PhoneWorldGoldenTest() : WorldGoldenTest(GetParam()) {}
};

TEST_P(PhoneWorldGoldenTest, Scene) {
  buildScene(100, 100);
  const fw::Pixmap image = drawFrame(0.1f);
  EXPECT_EQ(at(image, 101 * 64 + 8, 99 * 64 + 8), 0xFFFFFFFFu);
  EXPECT_TRUE(matchesGolden(image, std::string(VELMAR_GOLDEN_DIR "/world_").append(GetParam().name).append(".png"), 3));
}

// Portrait: 7 tiles across; landscape: 11, both at zoom 100 %.
INSTANTIATE_TEST_SUITE_P(Orientations, PhoneWorldGoldenTest,
                         ::testing::Values(Layout{"phone_portrait", true, 224, 400, 448, 800, -0.5f, -3.0f},
                                           Layout{"phone_landscape", true, 400, 224, 704, 394.24f, -0.5f, -1.0f}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmar::test
