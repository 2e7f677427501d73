/*
 * Checks the portrait that OutfitPortrait renders into a texture from eleven outfit numbers. Tests
 * draw the texture into a 32 x 32 context, one texel to a pixel, and sample the read-back; one
 * looks at the framebuffers left behind, and another at the HUD portrait and the menu icon. The 32
 * of the tile size, the context and the projection belong together: changing one breaks the
 * sampled coordinates.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "RenderFixture.h"
#include "assets/Assets.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Image.h"
#include "gl/GlTestContext.h"
#include "net/menus/CreatureIconSpec.h"
#include "packgen/FigurePackWriter.h"
#include "render/OutfitPortrait.h"
#include "render/RenderStatics.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::test {
namespace {

using Figures = packgen::FigurePackWriter;

class OutfitPortraitPixelTest : public RenderFixture {
 protected:
  OutfitPortraitPixelTest() {
    settings().setTileSize(32);
    // Again now that GL is there: the textures get pixels.
    restart();
  }
  ~OutfitPortraitPixelTest() override { RenderStatics::disposeAll(); }

  // The texture as it shows on screen (row 0 at the top).
  fw::Pixmap shown(const std::shared_ptr<fw::Texture>& texture) {
    // Cleared to transparent black, so places the texture leaves empty read back as 0.
    gl.clear(0, 0, 0, 0);
    fw::SpriteBatch batch;
    fw::Matrix4 projection;
    projection.setToOrtho2D(0, 0, 32, 32);
    batch.setProjectionMatrix(projection);
    batch.begin();
    batch.draw(*texture, 0, 0, 32, 32);
    batch.end();
    return gl.readPixels();
  }
  fw::Pixmap portrait(const std::array<int, 11>& outfit) {
    auto texture = OutfitPortrait::render(settings(), outfit);
    EXPECT_EQ(texture->getWidth(), 32);
    EXPECT_EQ(texture->getHeight(), 32);
    return shown(texture);
  }
  static std::array<int, 11> layered() {
    // Slots 2 to 4 pick hair, skin and body, and slots 6 to 8 hold their tints in the same order:
    // green, red, blue.
    return {0, 0, Figures::kPlainHair, Figures::kPlainSkin, Figures::kPlainBody, 0, 0x00FF00, 0xFF0000, 0x0000FF, 0, 0};
  }
  static void expectPixel(const fw::Pixmap& image, int x, int y, uint32_t rgba) {
    EXPECT_TRUE(near(image.getPixel(x, y), rgba, 3)) << x << "," << y << ": " << rgbaText(image.getPixel(x, y))
                                                    << " instead of " << rgbaText(rgba);
  }

  GlTestContext gl{32, 32};
};

TEST_F(OutfitPortraitPixelTest, AllZerosIsFullyTransparent) {
  fw::Pixmap image = portrait({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(alpha(image.getPixel(x, y)), 0) << x << "," << y;
  }
}

TEST_F(OutfitPortraitPixelTest, LayersTintedAndUpright) {
  fw::Pixmap image = portrait(layered());
  expectPixel(image, 1, 14, 0x0000FFFF);   // body, body colour 1
  expectPixel(image, 5, 10, 0xFF0000FF);   // skin over the body
  // Grey 0x80 times green 0xFF stays 0x80, and the tint's zero red and blue remove the rest.
  expectPixel(image, 7, 2, 0x008000FF);    // grey hair tinted green, near the top
  // Row 2 mirrored within 16 rows is 15 - 2 = 13, so a sprite drawn upside down would show green
  // here.
  expectPixel(image, 7, 13, 0x0000FFFF);   // the mirrored row is body: upright
  expectPixel(image, 20, 20, 0x00000000);
  EXPECT_TRUE(matchesGolden(image, VELMAR_GOLDEN_DIR "/portrait_layered.png", 3));
}

TEST_F(OutfitPortraitPixelTest, AnOverlayAfterALightBlendsNormally) {
  fw::Pixmap image = portrait({14, Figures::kLitCreature, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Normal blending leaves the overlay's own grey. Added to the white body, it would have stayed
  // at the limit of 255, so a blend mode left over from the light shows here.
  expectPixel(image, 11, 11, 0x808080FF);  // grey overlay over the white body
  expectPixel(image, 3, 3, 0xFFFFFFFF);    // white body plus the light
  expectPixel(image, 1, 1, 0x806432FF);    // the light alone: grey times its colour, added
}

TEST_F(OutfitPortraitPixelTest, NoFrameBufferIsLeftAndTheScreenIsBoundAgain) {
  for (int i = 0; i < 3; ++i) OutfitPortrait::render(settings(), layered());
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);
  // A deleted name no longer counts as a framebuffer, so one kept by the three renders shows up if
  // its name is below 64.
  for (GLuint name = 1; name < 64; ++name) EXPECT_FALSE(glIsFramebuffer(name)) << name;
}

TEST_F(OutfitPortraitPixelTest, TheHudPortraitAndMenuCreatureIconsShowTheOutfit) {
  Assets::renderOutfitPortrait(settings(), layered());
  ASSERT_TRUE(Assets::getOutfitPortraitTexture());
  expectPixel(shown(Assets::getOutfitPortraitTexture()), 5, 10, 0xFF0000FF);

  // The spec lists the same eleven values as layered(), so both routes must show the same pixels.
  CreatureIconSpec spec{0, 0, Figures::kPlainHair, Figures::kPlainSkin, Figures::kPlainBody, 0, 0x00FF00, 0xFF0000,
                        0x0000FF, 0, 0};
  std::shared_ptr<fw::Image> icon = GameMenuOverlay::buildCreatureIcon(&spec);
  ASSERT_NE(icon, nullptr);
  auto drawable = std::dynamic_pointer_cast<fw::TextureRegionDrawable>(icon->getDrawable());
  ASSERT_NE(drawable, nullptr);
  fw::Pixmap image = shown(drawable->getRegion().getTexture());
  expectPixel(image, 5, 10, 0xFF0000FF);
  expectPixel(image, 1, 14, 0x0000FFFF);
}

}  // namespace
}  // namespace velmar::test
