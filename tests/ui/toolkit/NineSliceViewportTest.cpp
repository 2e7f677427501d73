/*
 * Checks the geometry of a nine-slice drawable and the scale of the screen viewport by numbers
 * alone. Draws are captured by a recording batch and compared as rectangles, and the texture has a
 * size but needs no picture. The tile count and the units per pixel are also tested as plain
 * functions, which lets tables cover extreme input such as NaN, a zero size or no running
 * application.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestApplication.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/Texture.h"
#include "ui/NineSliceDrawable.h"
#include "ui/ScaledScreenViewport.h"

namespace velmar {
namespace {

struct Drawn {
  float x, y, w, h;
};

// Everything the drawable draws, in order.
std::vector<Drawn> drawSlices(NineSliceDrawable& d, float x, float y, float w, float h) {
  // The recorded draws can still be read after end().
  fw::RecordingBatch batch(16383);
  batch.begin();
  d.draw(batch, x, y, w, h);
  batch.end();
  std::vector<Drawn> out;
  for (const auto& draw : batch.draws()) out.push_back({draw.info.x, draw.info.y, draw.info.width, draw.info.height});
  return out;
}

TEST(NineSliceDrawable, CutsNineRegionsAndStartsWithTheInsetsAsMeasures) {
  // The insets are given as left, right, top, bottom. The centre is what they leave: 32 - 5 - 6 =
  // 21 wide and 32 - 7 - 8 = 17 high.
  NineSliceDrawable d(fw::Texture::sizeOnly(32, 32), 5, 6, 7, 8);
  EXPECT_EQ(d.getLeftWidth(), 5);
  EXPECT_EQ(d.getRightWidth(), 6);
  EXPECT_EQ(d.getTopHeight(), 7);
  EXPECT_EQ(d.getBottomHeight(), 8);
  EXPECT_EQ(d.getMinWidth(), 11);
  EXPECT_EQ(d.getMinHeight(), 15);
  const auto& centre = d.getSlice(NineSliceDrawable::Centre);
  EXPECT_EQ(centre.getRegionX(), 5);
  EXPECT_EQ(centre.getRegionY(), 7);
  EXPECT_EQ(centre.getRegionWidth(), 21);
  EXPECT_EQ(centre.getRegionHeight(), 17);
  const auto& bottomRight = d.getSlice(NineSliceDrawable::BottomRight);
  // Regions are measured from the texture's upper left corner, so this one starts at 32 - 6 = 26
  // and 32 - 8 = 24.
  EXPECT_EQ(bottomRight.getRegionX(), 26);
  EXPECT_EQ(bottomRight.getRegionY(), 24);
  EXPECT_EQ(d.getTexture()->getUWrap(), fw::TextureWrap::ClampToEdge);
  // Measures changed for layouts do not change what is drawn.
  d.setLeftWidth(50);
  EXPECT_EQ(drawSlices(d, 0, 0, 40, 40)[0].w, 5);
}

TEST(NineSliceDrawable, TilesTheCentreAndSqueezesTheLastPieces) {
  NineSliceDrawable d(fw::Texture::sizeOnly(32, 32), 5, 5, 5, 5);
  const auto drawn = drawSlices(d, 10, 20, 100, 60);
  // The eight border pieces come first, then the centre tiles row by row.
  ASSERT_EQ(drawn.size(), 8u + 5u * 3u);
  // Corners at their own size, edges stretched to 90 and 50.
  EXPECT_EQ(drawn[0].w, 5);
  EXPECT_EQ(drawn[0].h, 5);
  EXPECT_EQ(drawn[3].x, 10 + 95);
  EXPECT_EQ(drawn[3].y, 20 + 55);
  EXPECT_EQ(drawn[4].w, 90);
  EXPECT_EQ(drawn[6].h, 50);
  // Centre 22 x 22: four whole tiles and a 2-wide fifth per row, two whole
  // rows and a 6-high third.
  struct Tile {
    size_t index;
    Drawn expected;
  };
  // The index is 8 + 5 * row + column. Index 11 is row 0, column 3, at x = 15 + 3 * 22 = 81; index
  // 22 is row 2, column 4, where both the width and the height are cut to the rest.
  const Tile tiles[] = {
      {8, {15, 25, 22, 22}},  {11, {81, 25, 22, 22}}, {12, {103, 25, 2, 22}},
      {13, {15, 47, 22, 22}}, {18, {15, 69, 22, 6}},  {22, {103, 69, 2, 6}},
  };
  for (const auto& t : tiles) {
    SCOPED_TRACE(t.index);
    EXPECT_FLOAT_EQ(drawn[t.index].x, t.expected.x);
    EXPECT_FLOAT_EQ(drawn[t.index].y, t.expected.y);
    EXPECT_FLOAT_EQ(drawn[t.index].w, t.expected.w);
    EXPECT_FLOAT_EQ(drawn[t.index].h, t.expected.h);
  }
}

TEST(NineSliceDrawable, DrawsNoCentreWhenNarrowerThanTheInsetsOrWhenTheCentreHasNoArea) {
  struct Case {
    const char* name;
    int texture;
    int inset;
    float w, h;
  };
  // Insets of 5 need 10 units, so 8 and 9 are too small and 10 leaves a centre of 0. A 10-pixel
  // texture has no centre to repeat, and the huge size shows that a zero-sized tile does not lead
  // to an endless row of tiles.
  const Case cases[] = {
      {"narrower than left plus right", 32, 5, 8, 60},
      {"lower than top plus bottom", 32, 5, 60, 9},
      {"exactly the insets", 32, 5, 10, 10},
      // The insets cover the whole texture: a zero-sized centre region.
      {"zero-sized centre", 10, 5, 100, 60},
      {"zero-sized centre, huge", 10, 5, 1e9f, 1e9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NineSliceDrawable d(fw::Texture::sizeOnly(c.texture, c.texture), c.inset, c.inset, c.inset, c.inset);
    EXPECT_EQ(drawSlices(d, 0, 0, c.w, c.h).size(), 8u);
  }
}

TEST(NineSliceDrawable, TileCountsSaturateInsteadOfOverflowing) {
  struct Case {
    float middle;
    int cell;
    int whole;
    int rest;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 90 holds four cells of 22 (88) with 2 left; 21.9 holds none and its rest loses the fraction.
  // 3e10 does not fit an int32_t, and casting such a float is undefined in C++, so the count stops
  // at the maximum with no rest. Infinity and NaN give no tiles at all.
  const Case cases[] = {
      {90, 22, 4, 2}, {50, 22, 2, 6}, {44, 22, 2, 0}, {21.9f, 22, 0, 21},
      {0, 22, 0, 0},  {-5, 22, 0, 0}, {90, 0, 0, 0},  {nan, 22, 0, 0},
      {3e10f, 1, std::numeric_limits<int32_t>::max(), 0}, {inf, 22, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.middle << " / " << c.cell);
    const auto t = NineSliceDrawable::tilesFor(c.middle, c.cell);
    EXPECT_EQ(t.whole, c.whole);
    EXPECT_EQ(t.rest, c.rest);
  }
}

TEST(ScaledScreenViewport, UnitsPerPixelByPlatformOrientationAndDensity) {
  using T = fw::ApplicationType;
  struct Case {
    const char* name;
    // nullopt stands for no running application.
    std::optional<T> type;
    int w, h;
    float density;
    float expected;
  };
  // Phones in landscape get 1.6 divided by the density, so 0.8 at density 2, but at 1.2 the scale
  // is still 1, as it is in portrait. Density plays no part in the desktop rows, where the window
  // size decides.
  const Case cases[] = {
      {"iOS landscape, density 3", T::iOS, 2436, 1125, 3, 1.6f / 3},
      {"iOS portrait, density 3", T::iOS, 1125, 2436, 3, 1},
      {"iOS landscape, density exactly 1.2", T::iOS, 2436, 1125, 1.2f, 1},
      {"Android landscape, density 2", T::Android, 2000, 1000, 2, 0.8f},
      {"iOS square counts as portrait", T::iOS, 1000, 1000, 3, 1},
      {"desktop 1280 x 720", T::Desktop, 1280, 720, 1, 1},
      {"desktop 800 x 450", T::Desktop, 800, 450, 1, 1.6f},
      {"desktop 1000 x 700", T::Desktop, 1000, 700, 1, 1.18f},
      {"desktop 2560 x 1440", T::Desktop, 2560, 1440, 1, 1},
      {"desktop zero size", T::Desktop, 0, 0, 1, 1.6f},
      {"headless counts as desktop", T::Headless, 800, 450, 1, 1.6f},
      {"no application", std::nullopt, 800, 450, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ScaledScreenViewport::unitsPerPixelFor(c.type, c.w, c.h, c.density), c.expected, 1e-4);
  }
}

TEST(ScaledScreenViewport, UpdateSetsTheWorldSizeFromTheRunningPlatform) {
  velmar::test::TestApplication app(fw::ApplicationType::iOS, 2436, 1125);
  // update takes only the size; platform and density come from the running application, so the
  // density has to be set first.
  app->setDensity(3);
  ScaledScreenViewport viewport;
  viewport.update(2436, 1125, true);
  EXPECT_NEAR(viewport.getUnitsPerPixel(), 0.5333f, 1e-4);
  EXPECT_NEAR(viewport.getWorldWidth(), 2436 * 1.6f / 3, 0.01);
  // Turning the same viewport must replace the landscape scale, leaving nothing of it behind.
  viewport.update(1125, 2436, true);
  EXPECT_EQ(viewport.getUnitsPerPixel(), 1);
  EXPECT_EQ(viewport.getWorldHeight(), 2436);
}

}  // namespace
}  // namespace velmar
