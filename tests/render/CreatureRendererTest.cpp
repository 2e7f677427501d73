/*
 * Checks everything drawn for a single creature: its layered body with overlay and marker, its
 * light, its bars and status icon, and its name or speech label. Three helpers each record one
 * kind of drawing into the same batch and return that batch's list, so the tests compare
 * positions, sizes, colours and draw order. The usual creature stands on tile (2, 3), which is
 * pixel (128, 192) at tile size 64, and the expected coordinates start from there. Fonts, the
 * label cache and the frame lights are static state shared between tests, so the fixture sets or
 * clears them around each one.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/graphics/OrthographicCamera.h"
#include "glyphs/BoxGlyphSource.h"
#include "packgen/FigurePackWriter.h"
#include "render/CreatureLabelCache.h"
#include "render/CreatureRenderer.h"
#include "render/FrameLights.h"
#include "world/Creature.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;

class CreatureRendererTest : public RenderFixture {
 protected:
  CreatureRendererTest() {
    Assets::fonts().setFonts(font, nullptr, nullptr);
    // A label cached by an earlier test could belong to that test's font and creature, since the
    // creatures made here share the id 7.
    CreatureLabelCache::clear();
    FrameLights::recycle();
  }
  ~CreatureRendererTest() override {
    CreatureLabelCache::clear();
    FrameLights::recycle();
  }
  // The parts are taken as body, skin, hair but passed to the constructor as hair, skin, body. The
  // first three colours follow the constructor's order: hair green, skin red, body blue.
  static std::unique_ptr<Creature> make(int lookType, int kind = 4, std::string name = "Rat", int subOutfit = 0,
                                        int body = 0, int skin = 0, int hair = 0, int tileSize = 64) {
    return std::make_unique<Creature>(7, lookType, std::move(name), kind, 2, TilePosition(2, 3, 7), tileSize,
                                      subOutfit, hair, skin, body, 0, 0x00FF00, 0xFF0000, 0x0000FF, 0x808080,
                                      0x123456, 0, 0);
  }
  // The result refers to the batch's own list, which the next call to any of the three helpers
  // clears and refills. Copy the values you need before drawing again.
  const std::vector<fw::RecordingBatch::Draw>& drawn(Creature& creature) {
    batch.clearRecords();
    batch.begin();
    CreatureRenderer::draw(creature, batch, camera, settings(), 0);
    batch.end();
    return batch.draws();
  }
  const std::vector<fw::RecordingBatch::Draw>& bars(const Creature& creature) {
    batch.clearRecords();
    batch.begin();
    CreatureRenderer::drawBars(creature, batch, camera, settings());
    batch.end();
    return batch.draws();
  }
  const std::vector<fw::RecordingBatch::Draw>& label(const Creature& creature) {
    batch.clearRecords();
    batch.begin();
    CreatureRenderer::drawLabel(creature, batch, settings());
    batch.end();
    return batch.draws();
  }

  std::shared_ptr<fw::BitmapFont> font = fw::test::boxFont();
  fw::OrthographicCamera camera;
  fw::RecordingBatch batch;
};

TEST_F(CreatureRendererTest, LayeredBodyThenOverlayAndMarker) {
  auto creature = make(0, 4, "Rat", 14, Figures::kPlainBody, Figures::kPlainSkin, Figures::kPlainHair);
  creature->setStackMarker(true);
  const auto& draws = drawn(*creature);
  ASSERT_EQ(draws.size(), 5u);
  // Body, skin and hair are stacked in this order, so the blue of the body comes first and the
  // hair ends on top.
  EXPECT_EQ(draws[0].color, fw::Color(0, 0, 1, 1));
  EXPECT_EQ(draws[1].color, fw::Color(1, 0, 0, 1)) << "skin: slot 1";
  EXPECT_EQ(draws[2].color, fw::Color(0, 1, 0, 1)) << "hair: slot 2";
  // The overlay (sub-outfit 7: 4x4 at (10, 10)) untinted at the creature's pixel (128, 192).
  EXPECT_EQ(draws[3].color, fw::Color(1, 1, 1, 1));
  // 128 + 10 = 138. The overlay is drawn flipped from its lower edge, so y is 192 + 10 + 4 = 206.
  EXPECT_EQ(draws[3].info.x, 138);
  EXPECT_EQ(draws[3].info.y, 206);
  // The marker (6x6, offset (5, -2)) right-aligned to the tile, its x offset unused.
  EXPECT_EQ(draws[4].info.x, 128 + 64 - 6);
  // Flipped too: the offset -2 and the height 6 give 196, and the negative height draws upwards
  // from there.
  EXPECT_EQ(draws[4].info.y, 192 - 2 + 6);
  EXPECT_EQ(draws[4].info.height, -6);
}

TEST_F(CreatureRendererTest, WhatIsMissingDrawsNothing) {
  auto noParts = make(0, 4, "Rat", 14);
  noParts->setStackMarker(true);
  EXPECT_EQ(drawn(*noParts).size(), 2u) << "all part ids 0: overlay and marker only";
  // A missing sprite set ends the drawing before the overlay and marker, whereas part ids of 0
  // merely leave out the body layers.
  auto noSprite = make(Figures::kCreature + 10, 4, "Rat", 14);
  noSprite->setStackMarker(true);
  EXPECT_TRUE(drawn(*noSprite).empty()) << "a missing sprite set draws nothing of the creature";
  auto hidden = make(Figures::kCreature);
  hidden->setVisible(false);
  EXPECT_TRUE(drawn(*hidden).empty());
}

TEST_F(CreatureRendererTest, ALitCreatureTakesItsLightFromThePool) {
  auto lit = make(Figures::kLitCreature);
  ASSERT_EQ(drawn(*lit).size(), 1u);
  ASSERT_EQ(CreatureRenderer::getFrameLights().size(), 1u);
  const LightInstance& light = *CreatureRenderer::getFrameLights()[0];
  EXPECT_EQ(light.x, 128 + 16);
  EXPECT_EQ(light.y, 192 + 16);
  EXPECT_EQ(light.color, fw::Color::fromRgba8888(Figures::kLightColor));
  // Recycled before counting, so the count already includes the record that the first draw needed.
  // A thousand further frames must then reuse it.
  FrameLights::recycle();
  size_t records = FrameLights::recordCount();
  for (int frame = 0; frame < 1000; ++frame) {
    drawn(*lit);
    FrameLights::recycle();
  }
  EXPECT_EQ(FrameLights::recordCount(), records);
  // The loop ended with a recycle, so a light found here could only come from the unlit creature.
  EXPECT_TRUE(drawn(*make(Figures::kCreature)).size() == 1 && CreatureRenderer::getFrameLights().empty());
}

TEST_F(CreatureRendererTest, BarRectanglesPerModeAndKind) {
  // One row per bar mode, with the bars listed in drawing order. Fill width is the fraction times
  // the inner width, 45 at tile size 64 and 22 at 32: a fraction of 0.2 gives 9, and 0.5 gives
  // 22.5 or 11.
  struct Case {
    const char* name;
    int tileSize;
    int kind;
    std::function<void(Creature&)> set;
    // Per bar: row (0 lower, 1 upper), fill colour, fill width.
    std::vector<std::tuple<int, fw::Color, float>> bars;
  };
  const fw::Color green(0, 1, 0, 1), yellow(1, 1, 0, 1), blue(0, 0, 1, 1), red(1, 0, 0, 1);
  const Case cases[] = {
      {"single, monster", 64, 4, [](Creature& c) { c.setBarFraction(0.5f); }, {{0, red, 22.5f}}},
      {"single, npc", 64, 3, [](Creature& c) { c.setBarFraction(1); }, {{0, yellow, 45}}},
      {"single, player", 32, 1, [](Creature& c) { c.setBarFraction(0.5f); }, {{0, green, 11}}},
      {"two: lower first", 64, 4, [](Creature& c) { c.setBarFractions(0.5f, 0.2f); }, {{0, blue, 9}, {1, green, 22.5f}}},
      {"three: upper first", 32, 4, [](Creature& c) { c.setBarFractionsAndStatus(1, 0.5f, 3); },
       {{1, green, 22}, {0, yellow, 11}}},
      {"three kept by a later single", 64, 4,
       [](Creature& c) {
         // Once three-value mode is on, a single fraction replaces only the upper value: 0.25 of
         // 45 is 11.25, while the lower bar keeps its 0.5.
         c.setBarFractionsAndStatus(1, 0.5f, 3);
         c.setBarFraction(0.25f);
       },
       {{1, green, 11.25f}, {0, yellow, 22.5f}}},
      {"no mode", 64, 4, [](Creature&) {}, {}},
      {"kind 2 never", 64, 2, [](Creature& c) { c.setBarFraction(0.5f); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings and the creature must agree on the tile size, as the expected sizes and pixel
    // position are both worked out from this one number.
    settings().setTileSize(c.tileSize);
    auto creature = make(Figures::kCreature, c.kind, "Rat", 0, 0, 0, 0, c.tileSize);
    c.set(*creature);
    const auto& draws = bars(*creature);
    // Each bar is three draws: black frame, grey background, coloured fill. The count is asserted
    // because the loop below indexes by it.
    ASSERT_EQ(draws.size(), 3 * c.bars.size());
    float px = 2.0f * c.tileSize, py = 3.0f * c.tileSize;
    float w = c.tileSize == 64 ? 45 : 22, h = c.tileSize == 64 ? 4 : 2;
    float x0 = px + (c.tileSize == 64 ? 10 : 5);
    // Both rows sit above the tile, one pixel apart from it and from each other. At size 64 the
    // tile's top is 192, so the lower bar starts at 187 and the upper at 182; at size 32 it is 96,
    // giving 93 and 90.
    float lower = py - h - 1, upper = lower - h - 1;
    for (size_t i = 0; i < c.bars.size(); ++i) {
      auto [row, colour, fill] = c.bars[i];
      float y = row == 0 ? lower : upper;
      const auto& frame = draws[3 * i];
      const auto& back = draws[3 * i + 1];
      const auto& bar = draws[3 * i + 2];
      EXPECT_EQ(frame.color, fw::Color(0, 0, 0, 1));
      // The frame reaches one pixel beyond the bar on each side, hence the width and height larger
      // by 2.
      EXPECT_EQ(frame.info.x, x0 - 1);
      EXPECT_EQ(frame.info.y, y - 1);
      EXPECT_EQ(frame.info.width, w + 2);
      EXPECT_EQ(frame.info.height, h + 2);
      EXPECT_EQ(back.color, fw::Color(0.5f, 0.5f, 0.5f, 1));
      EXPECT_EQ(back.info.width, w);
      EXPECT_EQ(bar.color, colour);
      EXPECT_EQ(bar.info.y, y);
      EXPECT_FLOAT_EQ(bar.info.width, fill);
      EXPECT_EQ(bar.info.height, h);
    }
    // The bars tint the batch, so white has to be restored or whatever is drawn next would take
    // the last bar's colour.
    EXPECT_EQ(batch.getColor(), fw::Color(1, 1, 1, 1));
    EXPECT_LE(batch.flushes().size(), 1u) << "the batch is not ended for the bars";
  }
}

TEST_F(CreatureRendererTest, StatusIconByValue) {
  // The values come in pairs around each limit: 25, 60 and 77 already belong to the higher icon,
  // 24, 59 and 76 still to the lower.
  const std::pair<int, int> cases[] = {{0, 8}, {24, 8}, {25, 9}, {59, 9}, {60, 10}, {76, 10}, {77, 11}, {100, 11}};
  auto creature = make(Figures::kCreature);
  for (auto [value, icon] : cases) {
    creature->setBarFractionsAndStatus(1, 1, value);
    fw::Vector2 point;
    // Starts at -1, which is no icon, so a call that returned true without writing the index would
    // be noticed.
    int index[1] = {-1};
    ASSERT_TRUE(CreatureRenderer::getStatusIconAnchor(*creature, settings(), point, index)) << value;
    EXPECT_EQ(index[0], icon) << value;
    // The anchor is one pixel right of the bar: 128 + 10 + 45 + 1 = 184. Its y is 192 - 5 - 5 + 13
    // = 195.
    EXPECT_EQ(point.x, 128 + 10 + 45 + 1);
    EXPECT_EQ(point.y, 192 - 5 - 5 + 13);
  }
  fw::Vector2 point;
  int index[1] = {-1};
  // A negative status means there is no icon, even though the creature is still in three-value
  // mode.
  creature->setBarFractionsAndStatus(1, 1, -1);
  EXPECT_FALSE(CreatureRenderer::getStatusIconAnchor(*creature, settings(), point, index));
  auto twoBars = make(Figures::kCreature);
  // The two-bar mode carries no status at all, so it has no anchor either.
  twoBars->setBarFractions(1, 1);
  EXPECT_FALSE(CreatureRenderer::getStatusIconAnchor(*twoBars, settings(), point, index));
}

TEST_F(CreatureRendererTest, NameColours) {
  struct Case {
    int kind;
    std::string name;
    fw::Color colour;
  };
  const fw::Color green(0, 1, 0, 1), white(1, 1, 1, 1), yellow(1, 1, 0, 1), red(1, 0, 0, 1), blue(0, 0, 1, 1);
  // Prefixes and the leading \x03 matter for kind 1 alone, and letter case does not; other kinds
  // keep their own colour. When adding rows, mind that a C++ hex escape takes in all hex digits
  // that follow: \x03 before S ends there, but before B or a digit it would not.
  const Case cases[] = {
      {1, "Ann", green},        {2, "Rat", white},          {3, "Guard", yellow},       {4, "Orc", red},
      {5, "x", green},          {6, "x", green},            {9, "x", white},            {1, "\x03Star", {0.35f, 0.65f, 1, 1}},
      {4, "\x03Star", red},     {1, "gm-Bob", red},         {1, "GENERAL-Ann", red},    {1, "Pm-Sue", blue},
      {3, "GM-Bob", yellow},    {1, "", green},
  };
  for (const Case& c : cases) EXPECT_EQ(CreatureRenderer::nameColor(c.kind, c.name), c.colour) << c.kind << " " << c.name;
}

TEST_F(CreatureRendererTest, DisplayNameAndItsLabel) {
  // The last argument but one is the level, 12, which the helper leaves at 0.
  auto creature = std::make_unique<Creature>(7, Figures::kCreature, "\x03Star", 1, 2, TilePosition(2, 3, 7), 64, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 12, 0);
  EXPECT_EQ(creature->getDisplayName(settings()), "Star");
  settings().setShowCreatureLevels(true);
  EXPECT_EQ(creature->getDisplayName(settings()), "Star [12]");
  const auto& draws = label(*creature);
  // "Star [12]" has nine characters, one of them the space. The 40 draws are 32 black ones
  // followed by 8 in colour, so index 32 is the first coloured glyph.
  ASSERT_EQ(draws.size(), 5u * 8) << "eight glyphs (no space box), five copies each";
  EXPECT_EQ(draws[4 * 8].color, fw::Color(0.35f, 0.65f, 1, 1));
  EXPECT_LE(batch.flushes().size(), 1u) << "labels do not flush";
  settings().setShowCreatureLevels(false);
  // The creature itself has not changed between the two calls, so a cache keyed on the creature
  // alone would still return the eight-glyph label.
  EXPECT_EQ(label(*creature).size(), 5u * 4) << "the cached label follows the setting";
  auto nameless = make(Figures::kCreature, 4, "");
  // The name is optional: an empty one yields no value rather than an empty string, and so no
  // label.
  EXPECT_FALSE(nameless->getDisplayName(settings()));
  EXPECT_TRUE(label(*nameless).empty());
  auto monster = make(Figures::kCreature, 2, "Rat");
  EXPECT_TRUE(label(*monster).empty()) << "kind 2 has no label";
}

// Each line is drawn whole four times in black, then once in its colour:
// with g glyphs its coloured copies are the last g of its 5 g draws.
TEST_F(CreatureRendererTest, RankedTwoLineName) {
  auto ranked = make(Figures::kCreature, 1, "#2\nBob");
  const auto& draws = label(*ranked);
  // "#2" takes draws 0 to 9, coloured from 8; "Bob" takes 10 to 24, coloured from 22.
  ASSERT_EQ(draws.size(), 5u * 5);
  // Line 0 ("#2") first, in the rank's green; line 1 one line height above it.
  EXPECT_EQ(draws[8].color, fw::Color(0, 1, 0, 1));
  EXPECT_EQ(draws[0].color, fw::Color(0, 0, 0, 1));
  EXPECT_EQ(draws[22].color, fw::Color(0, 1, 0, 1)) << "kind 1 green for the other lines";
  // Adding the height gives the upper edge of a flipped glyph. It is stored as a number now
  // because the next label call refills the list that draws refers to.
  float line0Top = draws[8].info.y + draws[8].info.height;
  float line1Top = draws[22].info.y + draws[22].info.height;
  EXPECT_EQ(line0Top - line1Top, 12);
  // Unranked, the first line sits at Y0; ranked 2, one line height minus
  // 0.3 tiles from it in the mirrored frame.
  auto plain = make(Figures::kCreature, 1, "#x\nBob");
  const auto& plainDraws = label(*plain);
  EXPECT_EQ(plainDraws[8].color, fw::Color(0, 1, 0, 1));
  float plainTop = plainDraws[8].info.y + plainDraws[8].info.height;
  // Worked through: 192 - 20 - 12 - 2.56 = 157.44 rounds to 157, and 157 + 12 - 19.2 = 149.8
  // rounds to 150. The difference is -7, and mirroring turns it into 7 pixels further down.
  float y0 = std::floor(192 - 20 - 12 - 0.04f * 64 + 0.5f);
  float rankedOrigin = std::floor(y0 + 12 - 0.3f * 64 + 0.5f);
  EXPECT_EQ(line0Top - plainTop, -(rankedOrigin - y0));
  // Kind 4 would be red by itself, so gold shows that the rank decides the colour of the first
  // line.
  auto gold = make(Figures::kCreature, 4, "#7\nBob");
  EXPECT_EQ(label(*gold)[8].color, fw::Color::fromRgb888(0xFFD700)) << "rank 4 and above";
}

TEST_F(CreatureRendererTest, SpeechReplacesTheName) {
  auto creature = make(Figures::kCreature, 4, "Orc");
  creature->setSpeech(std::string("hi"));
  const auto& draws = label(*creature);
  // "hi" then "Orc:" in yellow over four black copies each.
  ASSERT_EQ(draws.size(), 5u * (2 + 4));
  EXPECT_EQ(draws[8].color, fw::Color(1, 1, 0, 1));
  EXPECT_EQ(draws[26].color, fw::Color(1, 1, 0, 1));
  EXPECT_EQ(draws[25].color, fw::Color(0, 0, 0, 1));
  float speechTop = draws[8].info.y + draws[8].info.height;
  float speakerTop = draws[26].info.y + draws[26].info.height;
  EXPECT_EQ(speechTop - speakerTop, 12) << "the speaker line sits one line above";
  // Clearing the speech must also replace the label drawn just before: "Orc" without the colon is
  // three glyphs, 15 draws.
  creature->setSpeech(std::nullopt);
  EXPECT_EQ(label(*creature).size(), 5u * 3) << "the name again";
}

}  // namespace
}  // namespace velmar::test
