/*
 * Draws whole screens through a real GL context and checks the pixels that come back. The fixture
 * owns the context, a viewport and a stage; a test adds actors, calls render() and samples the
 * returned pixmap. The checks range from a stored golden image to single pixels whose colours
 * follow from the inputs. Stage coordinates grow upward while pixmap rows count from the top, so a
 * stage height y is read at row kHeight - y.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gl/GlTestContext.h"
#include "glyphs/DejaVuSans.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;
using velmar::test::near;
using velmar::test::rgbaText;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint32_t kBackdrop = 0x1a1a26ff;
constexpr uint32_t kFrame = 0xc0c0c0ff;
constexpr uint32_t kPanel = 0x203060ff;

// 12 x 12: a 4-pixel light frame around a dark blue middle.
std::shared_ptr<NinePatchDrawable> framePatch() {
  Pixmap pixmap(12, 12);
  pixmap.setColor(Color::fromRgba8888(kFrame));
  pixmap.fill();
  pixmap.setColor(Color::fromRgba8888(kPanel));
  pixmap.fillRectangle(4, 4, 4, 4);
  // The four 4s cut off the light border on each side, so stretching the patch enlarges the blue
  // middle while the frame stays 4 pixels thick.
  auto patch = std::make_shared<NinePatch>(std::make_shared<Texture>(pixmap), 4, 4, 4, 4);
  return std::make_shared<NinePatchDrawable>(patch);
}

// 8 x 8 checkerboard of red and yellow 4 x 4 squares.
std::shared_ptr<Texture> checkerboard() {
  Pixmap pixmap(8, 8);
  for (int y = 0; y < 8; ++y) {
    // Integer division gives the square's column and row, and an even sum means red. Pixel (0, 0)
    // is therefore red, which the fading test relies on.
    for (int x = 0; x < 8; ++x) pixmap.drawPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xffd000ff : 0xe02020ff);
  }
  return std::make_shared<Texture>(pixmap);
}

class ComposedScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewport->update(kWidth, kHeight, true);
    stage = std::make_unique<Stage>(viewport);
  }
  // Runs before the members are destroyed, so the stage releases its resources while the context
  // still exists. The context is declared first for the same reason: it is created before the
  // viewport and destroyed after it.
  void TearDown() override { stage->dispose(); }

  Pixmap render() {
    gl.clear(Color::byteToFloat(kBackdrop >> 24), Color::byteToFloat(kBackdrop >> 16),
             Color::byteToFloat(kBackdrop >> 8), 1);
    // A step of zero lets no time pass, so repeated renders of an unchanged stage give the same
    // picture.
    stage->act(0);
    stage->draw();
    return gl.readPixels();
  }

  GlTestContext gl{kWidth, kHeight};
  std::shared_ptr<ScreenViewport> viewport = std::make_shared<ScreenViewport>();
  std::unique_ptr<Stage> stage;
};

TEST_F(ComposedScreenTest, TableWithLabelsImageAndNinePatchMatchesTheGolden) {
  auto font = test::dejaVuSans(12);
  LabelStyle white(font, Color::WHITE);
  LabelStyle gold = white;
  gold.fontColor = Color::fromRgb888(0xffd000);

  auto root = std::make_shared<Table>();
  root->setFillParent(true);
  stage->addActor(root);

  auto panel = std::make_shared<Table>(framePatch());
  auto title = std::make_shared<Label>("Inventory", gold);
  title->setAlignment(Align::center);
  panel->add(title).colspan(2).growX().padBottom(4);
  panel->row();
  auto image = std::make_shared<Image>(checkerboard(), Scaling::fit);
  panel->add(image).size(32, 32).padRight(6);
  auto text = std::make_shared<Label>("Level 12", white);
  panel->add(text).left().expandX();
  root->add(panel).width(130).height(80);

  Pixmap pixels = render();
  EXPECT_TRUE(velmar::test::matchesGolden(pixels, VELMAR_GOLDEN_DIR "/composed_screen.png", 8));

  // Independent of the golden: the panel is centred, its frame and middle
  // are the patch's colours, and the image is drawn inside the panel.
  float panelLeft = (kWidth - 130) / 2.0f, panelTop = (kHeight - 80) / 2.0f;
  // Takes a row counted from the top. The panel's corner is at (15, 20), so one pixel further in
  // hits the frame, and an offset of (100, 70) lands on the blue middle, clear of the text and the
  // image.
  auto at = [&](float x, float yFromTop) {
    return pixels.getPixel(static_cast<int>(x), static_cast<int>(yFromTop));
  };
  EXPECT_TRUE(near(at(5, 5), kBackdrop, 2)) << rgbaText(at(5, 5));
  EXPECT_TRUE(near(at(panelLeft + 1, panelTop + 1), kFrame, 2)) << rgbaText(at(panelLeft + 1, panelTop + 1));
  EXPECT_TRUE(near(at(panelLeft + 100, panelTop + 70), kPanel, 2));
  // A point 4 units in from the image's lower left corner, turned into a pixel row by the flip
  // below. Either checker colour passes, so this proves that the image is there and not which way
  // up it is.
  Vector2 imageCentre = image->localToStageCoordinates(Vector2(4, 4));
  uint32_t imagePixel = at(imageCentre.x, kHeight - imageCentre.y);
  EXPECT_TRUE(near(imagePixel, 0xe02020ff, 2) || near(imagePixel, 0xffd000ff, 2)) << rgbaText(imagePixel);
}

// Columns holding text pixels (brighter than the backdrop) in the rows.
std::pair<int, int> inkColumns(const Pixmap& pixels, int top, int bottom) {
  // Starting values that any ink replaces. Without ink the right edge stays -1, which the caller
  // tests before it trusts either number.
  int left = 1 << 30, right = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < pixels.getWidth(); ++x) {
      if (velmar::test::red(pixels.getPixel(x, y)) > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return {left, right};
}

TEST_F(ComposedScreenTest, LabelAlignmentPlacesTheTextInItsBounds) {
  auto font = test::dejaVuSans(12);
  auto label = std::make_shared<Label>("Gold", LabelStyle(font, Color::WHITE));
  label->setBounds(30, 50, 100, 20);
  stage->addActor(label);
  struct Case {
    int align;
    int expectLeft, expectRight;  // -1: not checked
  };
  for (const Case& c : {Case{Align::left, 30, -1}, Case{Align::right, -1, 129}}) {
    label->setAlignment(c.align);
    Pixmap pixels = render();
    // The label covers stage heights 50 to 70, which are rows 50 to 69 from the top. Its columns
    // run from 30 to 129, so left-aligned ink starts near 30, right-aligned ink ends near 129 and
    // centred ink balances around 80.
    auto [left, right] = inkColumns(pixels, kHeight - 70, kHeight - 50);
    ASSERT_GE(right, 0) << "no text drawn";
    if (c.expectLeft >= 0) {
      EXPECT_NEAR(left, c.expectLeft, 2);
    }
    if (c.expectRight >= 0) {
      EXPECT_NEAR(right, c.expectRight, 2);
    }
  }
  label->setAlignment(Align::center);
  Pixmap pixels = render();
  auto [left, right] = inkColumns(pixels, kHeight - 70, kHeight - 50);
  EXPECT_NEAR((left + right) / 2.0, 80, 2);
}

TEST_F(ComposedScreenTest, ClippedTableKeepsItsChildInside) {
  auto table = std::make_shared<Table>();
  table->setBounds(40, 30, 40, 30);
  table->setClip(true);
  auto image = std::make_shared<Image>(checkerboard(), Scaling::stretch);
  // Much larger than the table in both directions, so without clipping the image would spill over
  // the table's edges onto the pixels sampled below.
  table->add(image).size(120, 100);
  stage->addActor(table);
  Pixmap pixels = render();
  // Inside the table: the image; just outside it: the backdrop.
  EXPECT_FALSE(near(pixels.getPixel(60, kHeight - 45), kBackdrop, 2));
  // The table covers columns 40 to 79 and rows 60 to 89 from the top. The four samples lie about
  // two pixels beyond its left, right, top and bottom edges.
  EXPECT_TRUE(near(pixels.getPixel(38, kHeight - 45), kBackdrop, 2));
  EXPECT_TRUE(near(pixels.getPixel(82, kHeight - 45), kBackdrop, 2));
  EXPECT_TRUE(near(pixels.getPixel(60, kHeight - 62), kBackdrop, 2));
  EXPECT_TRUE(near(pixels.getPixel(60, kHeight - 28), kBackdrop, 2));
}

TEST_F(ComposedScreenTest, FadedGroupDrawsItsChildrenTranslucent) {
  auto table = std::make_shared<Table>();
  table->setBounds(0, 0, kWidth, kHeight);
  auto image = std::make_shared<Image>(checkerboard(), Scaling::stretch);
  table->add(image).grow();
  // Set on the table and not on the image, so the result shows the parent's alpha reaching the
  // child: red comes to (224 + 26) / 2 = 125.
  table->getColor().a = 0.5f;
  stage->addActor(table);
  Pixmap pixels = render();
  // Red over the dark backdrop at half strength.
  uint32_t pixel = pixels.getPixel(2, 2);
  EXPECT_NEAR(velmar::test::red(pixel), (0xe0 + 0x1a) / 2, 3) << rgbaText(pixel);
}

}  // namespace
}  // namespace fw
