/*
 * Draws a small scene in a real window and checks a few pixels of the result. Textures, a
 * nine-patch and a font are prepared once, then one sprite batch draws them for three frames under
 * a projection of one unit per pixel. The last frame is read back and saved before it is shown,
 * and colours are compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>

#include "gl/GlTestContext.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/SpriteBatch.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;

// A visible window on the X server (Xvfb in the test run) shows sprites, a
// nine-patch and a line of text; the screenshot is kept as an artifact.
TEST(WindowScreenshotTest, SpritesNinePatchAndTextInARealWindow) {
  GlTestContext::Options options;
  options.width = 320;
  options.height = 200;
  options.visible = true;
  options.title = "velmar graphics e2e";
  // The textures below need a current GL context. Being declared before them, it is also destroyed
  // after them.
  GlTestContext gl(options);

  Pixmap checker(8, 8);
  // Integer division by 4 gives a 2 x 2 checker: (0, 0) has sum 0 and is blue, (4, 0) has sum 1
  // and is yellow.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker.drawPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xffcc00ffu : 0x2266ccffu);
  auto sprite = std::make_shared<Texture>(checker);
  Pixmap frame(24, 24);
  frame.setColor(Color::fromRgb888(0x884422));
  frame.fill();
  frame.setColor(Color::fromRgb888(0xeeddaa));
  // The light square fills exactly the middle left by the 8-pixel borders, so the stretched centre
  // has one colour.
  frame.fillRectangle(8, 8, 8, 8);
  auto patchTexture = std::make_shared<Texture>(frame);
  NinePatch patch(patchTexture, 8, 8, 8, 8);

  std::ifstream in(VELMAR_TEST_FONT, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> fontBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FreeTypeFontGenerator generator(fontBytes, "DejaVuSans.ttf");
  FontParameters params;
  params.size = 18;
  auto font = generator.generateFont(params);

  SpriteBatch batch;
  Matrix4 projection;
  projection.setToOrtho2D(0, 0, 320, 200);
  batch.setProjectionMatrix(projection);
  for (int frameIndex = 0; frameIndex < 3; ++frameIndex) {
    SDL_PumpEvents();
    gl.clear(0.1f, 0.1f, 0.15f, 1);
    batch.begin();
    for (int i = 0; i < 8; ++i) batch.draw(TextureRegion(sprite), 10.0f + i * 36.0f, 10, 32, 32);
    patch.draw(batch, 10, 60, 300, 70);
    font->setColor(Color::fromRgb888(0x331100));
    font->draw(batch, "sprites, nine-patch, text", 24, 108);
    batch.end();
    // The third frame is not swapped here, because the back buffer's content is undefined after a
    // swap and readPixels needs it.
    if (frameIndex < 2) gl.swap();
  }
  Pixmap shot = gl.readPixels();
  shot.writePng("graphics_e2e_screenshot.png");
  gl.swap();

  // Top-left is background, a sprite cell shows one of its two colours.
  EXPECT_TRUE(velmar::test::near(shot.getPixel(2, 2), 0x1a1a26ffu, 2)) << velmar::test::rgbaText(shot.getPixel(2, 2));
  // Drawing counts y from the bottom but the image counts from the top, hence 200 - 12.
  uint32_t cell = shot.getPixel(12, 200 - 12);
  EXPECT_TRUE(velmar::test::near(cell, 0xffcc00ffu, 1) || velmar::test::near(cell, 0x2266ccffu, 1))
      << velmar::test::rgbaText(cell);
  EXPECT_TRUE(velmar::test::near(shot.getPixel(160, 200 - 95), 0xeeddaaffu, 1)) << "nine-patch centre";
}

}  // namespace
}  // namespace fw
