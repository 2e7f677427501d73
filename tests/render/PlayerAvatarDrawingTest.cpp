/*
 * Checks what a player figure sends to the batch: layers, overlay, stack marker, auras, light and
 * speech. The camera's position and the avatar's screen offset give the figure's place; drawing
 * stores it, and the speech, drawn by a separate call, is placed from it. Lights go into a static
 * list that has to be recycled after a frame so that its records can be used again. Sprites are
 * snapped to whole pixels, while the stored place keeps its fraction.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/graphics/OrthographicCamera.h"
#include "glyphs/BoxGlyphSource.h"
#include "packgen/FigurePackWriter.h"
#include "packgen/PackGenerator.h"
#include "render/FrameLights.h"
#include "render/PlayerAvatar.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;

class PlayerAvatarDrawingTest : public RenderFixture {
 protected:
  // The fractional camera position makes snapping visible in the results. The light list is
  // emptied because it is static and outlives a test.
  PlayerAvatarDrawingTest() {
    Assets::fonts().setFonts(font, nullptr, nullptr);
    camera.position.set(640.4f, 400.5f, 0);
    FrameLights::recycle();
  }
  ~PlayerAvatarDrawingTest() override { FrameLights::recycle(); }
  // The colours are fixed to green hair, red skin and blue body, so a mixed-up slot shows at once.
  void look(int subOutfit, int lookType, int hair = 0, int skin = 0, int body = 0, int misc = 0) {
    avatar.setOutfit(subOutfit, lookType, hair, skin, body, misc, 0x00FF00, 0xFF0000, 0x0000FF, 0x808080, 0x123456);
  }
  const std::vector<fw::RecordingBatch::Draw>& drawn(float delta = 0) {
    batch.clearRecords();
    batch.begin();
    avatar.draw(batch, camera, delta);
    batch.end();
    return batch.draws();
  }
  const std::vector<fw::RecordingBatch::Draw>& speech() {
    batch.clearRecords();
    batch.begin();
    avatar.drawSpeech(batch, settings());
    batch.end();
    return batch.draws();
  }

  std::shared_ptr<fw::BitmapFont> font = fw::test::boxFont();
  PlayerAvatar avatar{settings()};
  fw::OrthographicCamera camera;
  fw::RecordingBatch batch;
};

TEST_F(PlayerAvatarDrawingTest, LayeredFigureAtItsOffsetFromTheCamera) {
  look(0, 0, Figures::kLayerHair, Figures::kLayerSkin, Figures::kLayerBody);
  const auto& draws = drawn();
  // x = 640.4 - 2 tiles, y = 400.5; every sprite on whole pixels.
  EXPECT_FLOAT_EQ(avatar.getPixelX(), 512.4f);
  EXPECT_FLOAT_EQ(avatar.getPixelY(), 400.5f);
  std::vector<int> ids;
  for (const auto& d : draws) {
    EXPECT_EQ(d.info.x, std::floor(d.info.x)) << "snapped";
    EXPECT_EQ(d.info.y, std::floor(400.5f + 4 + 0.5f));
    // Layer 103 lands at floor(512.4 + 103 + 0.5) = 615, and taking off the whole part of the
    // figure's x gives 103 back.
    ids.push_back(static_cast<int>(d.info.x - 512));
  }
  EXPECT_EQ(ids, (std::vector<int>{103, 100, 200, 300, 106, 108, 109, 102, 202, 104, 304, 314, 105, 107}));
  EXPECT_EQ(draws[1].color, fw::Color(1, 1, 1, 1)) << "body kind 0, slot 0";
  EXPECT_EQ(draws[2].color, fw::Color(1, 0, 0, 1)) << "skin, slot 1: the eighth value";
  EXPECT_EQ(batch.getColor(), fw::Color(1, 1, 1, 1));
  avatar.startWalking(1);
  const auto& right = drawn();
  EXPECT_EQ(static_cast<int>(right[0].info.x) - 512, 104) << "facing right draws kind 4 first";
}

TEST_F(PlayerAvatarDrawingTest, OverlaysBySubOutfit) {
  struct Case {
    int subOutfit;
    bool overlay;
  };
  const Case cases[] = {{0, false}, {1, false}, {14, true}, {15, true}, {16, false}};
  for (const Case& c : cases) {
    look(c.subOutfit, 0, 0, 0, 0);
    const auto& draws = drawn();
    ASSERT_EQ(draws.size(), c.overlay ? 1u : 0u) << c.subOutfit;
    if (c.overlay) {
      EXPECT_EQ(draws[0].info.x, 522) << "sub-outfit 7 at (10, 10)";
    }
  }
}

TEST_F(PlayerAvatarDrawingTest, NoPartsDrawsOverlayAndMarkerOnlyAndAMissingSpriteNothing) {
  look(14, 0);
  avatar.setStackMarker(true);
  const auto& draws = drawn();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1].info.x, std::floor(512.4f + 64 - 6 + 0.5f)) << "marker right-aligned, x offset unused";
  EXPECT_EQ(draws[1].info.y, std::floor(400.5f - 2 + 6 + 0.5f));
  look(14, Figures::kCreature + 10);
  EXPECT_TRUE(drawn().empty()) << "a single-sprite look without its set hides the whole figure";
  // The marker set above outlives the change of look, so it is counted again here.
  look(0, Figures::kCreature);
  EXPECT_EQ(drawn().size(), 2u) << "the sprite and the marker";
}

TEST_F(PlayerAvatarDrawingTest, ALitFigureKeepsTheLightPoolConstant) {
  look(0, Figures::kLitCreature);
  drawn();
  ASSERT_EQ(FrameLights::lights().size(), 1u);
  EXPECT_EQ(FrameLights::lights()[0]->x, 512.4f + 16);
  // The light is recycled first, so both counts are those of a warm, idle list.
  FrameLights::recycle();
  size_t records = FrameLights::recordCount();
  size_t pooled = FrameLights::pool().size();
  // A record made anew in each frame would add up over 10000 frames. The recycle inside the loop
  // stands for the end of a frame.
  for (int frame = 0; frame < 10000; ++frame) {
    batch.clearRecords();
    batch.begin();
    avatar.draw(batch, camera, 1.0f / 60);
    batch.end();
    FrameLights::recycle();
  }
  EXPECT_EQ(FrameLights::recordCount(), records);
  EXPECT_EQ(FrameLights::pool().size(), pooled);
}

TEST_F(PlayerAvatarDrawingTest, SpeechColoursAndLines) {
  struct Case {
    int kind;
    fw::Color colour;
  };
  const Case cases[] = {{0, {1, 1, 0, 1}},
                        {1, {1, 1, 1, 1}},
                        {2, {0, 1, 1, 1}},
                        {3, fw::Color::fromRgb888(0xBEE2FF)},
                        {4, fw::Color::fromRgb888(0x4CD964)},
                        {5, fw::Color::fromRgb888(0x3D6FE0)},
                        {9, {1, 1, 0, 1}}};
  for (const Case& c : cases) {
    avatar.setSpeech("Al", "hi", c.kind);
    const auto& draws = speech();
    ASSERT_EQ(draws.size(), 5u * (2 + 3)) << "text and name line";
    // The text line goes first and in passes: two glyphs times four black outlines fill draws 0 to
    // 7, so draw 8 is the first in the kind's colour. The name line has three glyphs, one more
    // than the name. Kind 9 is unknown and takes the colour of kind 0.
    EXPECT_EQ(draws[8].color, c.colour) << c.kind;
    EXPECT_EQ(draws[0].color, fw::Color(0, 0, 0, 1));
  }
  avatar.setSpeech("", "hi", 0);
  EXPECT_EQ(speech().size(), 5u * 2) << "no name line without a speaker";
}

TEST_F(PlayerAvatarDrawingTest, SpeechBeforeAnyDrawIsPlacedFromTheOrigin) {
  avatar.setSpeech("", "A", 0);
  const auto& draws = speech();
  ASSERT_EQ(draws.size(), 5u);
  // Centred in 5 tiles from x0 = nearest(0 + 32 - 160): the glyph box is 5 wide.
  float x0 = -128;
  float glyphX = draws[4].info.x;
  // (320 - 6) / 2 = 157, so the glyph is expected near -128 + 157 = 29, with 1.5 of slack for
  // rounding and the glyph's own offset.
  EXPECT_NEAR(glyphX, x0 + (320 - 6) / 2.0f, 1.5f);
  // Its bottom edge sits 0.2 tile above the tile (y = 0): at or above -12.8.
  EXPECT_LE(draws[4].info.y, -12);
}

TEST_F(PlayerAvatarDrawingTest, AMissingSpriteKeepsTheBehindAura) {
  // The fixture has already loaded its packs, so the new aura is found only after the reload
  // below.
  packgen::PackGenerator::writeText(data() / "pack46" / "46.xml",
                                    "<root><auras><aura id=\"1\" file=\"a.png\"><b p=\"0,0\" s=\"8,8\" o=\"0,0\"/>"
                                    "<f p=\"8,0\" s=\"8,8\" o=\"0,0\"/></aura></auras></root>");
  packgen::PackGenerator::writeSheet(data() / "pack46" / "a.png", 2, 1, 8, 2);
  reloadGraphics();
  look(0, Figures::kCreature + 10);
  avatar.setAura(1);
  // The front aura goes with the figure and vanishes with it, while the back one has its own call
  // and does not depend on the figure's sprite.
  EXPECT_TRUE(drawn().empty()) << "no figure, no front aura";
  batch.clearRecords();
  batch.begin();
  avatar.drawBehindAura(batch, camera);
  batch.end();
  ASSERT_EQ(batch.draws().size(), 1u);
  EXPECT_EQ(batch.draws()[0].info.x, 512);
  avatar.setAura(0);
  batch.clearRecords();
  batch.begin();
  avatar.drawBehindAura(batch, camera);
  batch.end();
  EXPECT_TRUE(batch.draws().empty());
}

}  // namespace
}  // namespace velmar::test
