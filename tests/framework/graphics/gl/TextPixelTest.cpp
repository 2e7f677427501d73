/*
 * Draws text with a 16-pixel font into a small window and judges it from the pixels read back. One
 * test compares a whole line with a stored image; the others measure where the ink lies or count
 * coloured pixels. The fixture clears to black and sets a y-up projection in window pixels,
 * whereas image rows run downwards, so y positions have to be converted.
 */
#include <gtest/gtest.h>


#include "gl/GlTestContext.h"
#include "glyphs/DejaVuSans.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/SpriteBatch.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;

// Bounds of the pixels brighter than the background.
struct Ink {
  // The starting values mean "no ink": the first bright pixel replaces all four, and right stays
  // -1 on a blank image.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink inkOf(const Pixmap& image) {
  Ink ink;
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) {
      // Tests the red channel, so it finds white text but would miss pure green or blue.
      if (velmar::test::red(image.getPixel(x, y)) > 128) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
  }
  return ink;
}

class TextPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl.clear(0, 0, 0, 1);
    Matrix4 projection;
    projection.setToOrtho2D(0, 0, 160, 48);
    batch.setProjectionMatrix(projection);
  }
  // Declared first so that the context exists before the batch and the font are built, and is
  // destroyed after them.
  GlTestContext gl{160, 48};
  SpriteBatch batch;
  std::shared_ptr<BitmapFont> font = test::dejaVuSans(16);
};

TEST_F(TextPixelTest, ALineOfTextMatchesTheGolden) {
  batch.begin();
  font->draw(batch, "Velmar 0123 [ok]", 4, 40);
  batch.end();
  EXPECT_TRUE(velmar::test::matchesGolden(gl.readPixels(), VELMAR_GOLDEN_DIR "/text_line.png", 24));
}

TEST_F(TextPixelTest, PositionIsTheTopLeftOfTheCapitals) {
  batch.begin();
  font->draw(batch, "HHH", 10, 40);
  batch.end();
  Ink ink = inkOf(gl.readPixels());
  // y 40 (y-up) is image row 8; capitals hang below it by their height.
  EXPECT_NEAR(ink.top, 48 - 40, 1);
  // Both bounds are inclusive, hence the + 1 to turn them into a height.
  EXPECT_NEAR(ink.bottom - ink.top + 1, font->getCapHeight(), 1);
  EXPECT_NEAR(ink.left, 10, 2);
}

TEST_F(TextPixelTest, WrappedCentredTextAndTintedLayouts) {
  GlyphLayout layout;
  // The width of 60 is too narrow for both words, so wrapping gives two runs, one per line.
  layout.setText(*font, "one two", Color::WHITE, 60, Align::center, true);
  ASSERT_EQ(layout.runs.size(), 2u);
  batch.begin();
  font->draw(batch, layout, 50, 44, Color(1, 1, 1, 0.0f));  // fully faded: nothing
  batch.end();
  EXPECT_EQ(inkOf(gl.readPixels()).right, -1);
  batch.begin();
  font->draw(batch, layout, 50, 44);
  batch.end();
  Ink ink = inkOf(gl.readPixels());
  EXPECT_GE(ink.left, 50);
  // The layout starts at x 50 and is 60 wide, so ink must end by 110 and be centred on 80.
  EXPECT_LE(ink.right, 110);
  EXPECT_GT(ink.bottom - ink.top, font->getLineHeight()) << "two lines";
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 80, 3) << "centred in the target width";
}

TEST_F(TextPixelTest, MarkupColoursTheGlyphs) {
  font->getData().markupEnabled = true;
  batch.begin();
  // The empty brackets end the green span, so the second pair of letters returns to the font's own
  // white.
  font->draw(batch, "[#00ff00]HH[]HH", 10, 40);
  batch.end();
  Pixmap shot = gl.readPixels();
  int greens = 0, whites = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 160; ++x) {
      uint32_t p = shot.getPixel(x, y);
      // The gap between the limits leaves dim antialiased edge pixels out of both counts.
      if (velmar::test::green(p) > 200 && velmar::test::red(p) < 60) ++greens;
      if (velmar::test::green(p) > 200 && velmar::test::red(p) > 200) ++whites;
    }
  }
  EXPECT_GT(greens, 20);
  EXPECT_GT(whites, 20);
}

}  // namespace
}  // namespace fw
