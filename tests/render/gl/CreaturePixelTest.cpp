/*
 * Draws one creature through a sprite batch into a 128 x 128 context and reads the pixels back.
 * One test checks the layered figure with aura, bars and label against sampled colours and a
 * golden picture; the other paints the bars again with the shape renderer and demands equal
 * pixels. The static label cache is emptied before and after each test.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "RenderFixture.h"
#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/core/Clock.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ShapeRenderer.h"
#include "framework/graphics/SpriteBatch.h"
#include "gl/GlTestContext.h"
#include "glyphs/BoxGlyphSource.h"
#include "packgen/FigurePackWriter.h"
#include "packgen/PackGenerator.h"
#include "render/AuraRenderer.h"
#include "render/CreatureLabelCache.h"
#include "render/CreatureRenderer.h"
#include "render/RenderStatics.h"
#include "world/Creature.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;

class CreaturePixelTest : public RenderFixture {
 protected:
  CreaturePixelTest() {
    // Aura 1: a back and a front frame of the painted sheet.
    packgen::PackGenerator::writeText(
        data() / "pack46" / "46.xml",
        "<root><auras><aura id=\"1\" file=\"a.png\" ms=\"100\"><b p=\"0,0\" s=\"16,16\" o=\"-8,40\"/>"
        "<f p=\"16,0\" s=\"16,16\" o=\"56,40\"/></aura></auras></root>");
    // The sheet holds two 16-pixel cells side by side, matching the p values 0,0 and 16,0 above.
    // It must be written before restart, which loads the packs again.
    packgen::PackGenerator::writeSheet(data() / "pack46" / "a.png", 2, 1, 16, 5);
    restart();
    Assets::fonts().setFonts(fw::test::boxFont(), nullptr, nullptr);
    CreatureLabelCache::clear();
    camera.setToOrtho(true, 128, 128);
    camera.update();
  }
  ~CreaturePixelTest() override {
    CreatureLabelCache::clear();
    RenderStatics::disposeAll();
  }

  // Declared before the batch, so the context exists when the batch is built and goes only after
  // it. The destructor body runs earlier still, with GL there for the disposals.
  GlTestContext gl{128, 128};
  fw::OrthographicCamera camera;
  fw::SpriteBatch batch;
};

TEST_F(CreaturePixelTest, ALayeredCreatureWithNameBarsAndAura) {
  // A fixed clock keeps the frame the same in each run, which the golden picture needs.
  fw::ManualClock clock(3'600'000);
  fw::ScopedClockOverride useClock(clock);
  Creature creature(7, 0, "Ann", 1, 2, TilePosition(0, 1, 7), 64, 14, Figures::kPlainHair, Figures::kPlainSkin,
                    Figures::kPlainBody, 0, 0x00FF00, 0xFF8000, 0x0000FF, 0, 0, 0, 0);
  creature.setAuraId(1);
  creature.setBarFractions(0.5f, 0.75f);
  gl.clear(0.1f, 0.1f, 0.1f, 1);
  batch.setProjectionMatrix(camera.combined);
  batch.begin();
  AuraRenderer::drawBehind(batch, creature.getAuraId(), creature.getPixelX(), creature.getPixelY());
  CreatureRenderer::draw(creature, batch, camera, settings(), 0);
  CreatureRenderer::drawBars(creature, batch, camera, settings());
  CreatureRenderer::drawLabel(creature, batch, settings());
  batch.end();
  fw::Pixmap image = gl.readPixels();
  // Tile (0, 1) at 64 pixels starts at (0, 64), so this samples 2 pixels in from its corner and
  // (6, 70) samples 6 in.
  EXPECT_TRUE(near(image.getPixel(2, 66), 0x0000FFFF, 3)) << rgbaText(image.getPixel(2, 66)) << " body";
  EXPECT_TRUE(near(image.getPixel(6, 70), 0xFF8000FF, 3)) << rgbaText(image.getPixel(6, 70)) << " skin";
  EXPECT_TRUE(matchesGolden(image, VELMAR_GOLDEN_DIR "/creature_layered.png", 3));
}

// Bars as rectangles through the batch show what the shape renderer shows.
TEST_F(CreaturePixelTest, BarsThroughTheBatchMatchTheShapeRenderer) {
  Creature creature(7, Figures::kCreature, "Rat", 4, 2, TilePosition(0, 1, 7), 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    0);
  creature.setBarFractionsAndStatus(0.37f, 0.81f, 5);
  gl.clear(0.1f, 0.2f, 0.3f, 1);
  batch.setProjectionMatrix(camera.combined);
  batch.begin();
  CreatureRenderer::drawBars(creature, batch, camera, settings());
  batch.end();
  fw::Pixmap throughBatch = gl.readPixels();

  gl.clear(0.1f, 0.2f, 0.3f, 1);
  // The positions come from barRows, so equality holds only while drawBars places its bars by the
  // same numbers.
  CreatureRenderer::BarRows rows = CreatureRenderer::barRows(creature, 64);
  fw::ShapeRenderer shapes;
  shapes.setProjectionMatrix(camera.combined);
  shapes.begin(fw::ShapeRenderer::ShapeType::Filled);
  // Three nested rectangles, back to front: black reaching one pixel out on every side, the grey
  // track, then the fill, which covers 0.37 of the track's width for the upper bar.
  auto bar = [&](float y, float fraction, fw::Color fill) {
    shapes.setColor(0, 0, 0, 1);
    shapes.rect(rows.x0 - 1, y - 1, rows.width + 2, rows.height + 2);
    shapes.setColor(0.5f, 0.5f, 0.5f, 1);
    shapes.rect(rows.x0, y, rows.width, rows.height);
    shapes.setColor(fill);
    shapes.rect(rows.x0, y, rows.width * fraction, rows.height);
  };
  bar(rows.upperY, 0.37f, fw::Color(0, 1, 0, 1));
  bar(rows.lowerY, 0.81f, fw::Color(1, 1, 0, 1));
  shapes.end();
  fw::Pixmap shaped = gl.readPixels();
  ImageDiff diff = compareImages(throughBatch, shaped, 0);
  EXPECT_TRUE(diff.sameSize);
  EXPECT_EQ(diff.differingPixels, 0);
  // Two blank images would also be equal, so one pixel inside the upper fill must be pure green.
  EXPECT_TRUE(near(throughBatch.getPixel(static_cast<int>(rows.x0) + 2, static_cast<int>(rows.upperY) + 1),
                   0x00FF00FF, 0));
}

}  // namespace
}  // namespace velmar::test
