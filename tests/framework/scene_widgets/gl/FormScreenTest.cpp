/*
 * Renders real widgets through an OpenGL context and checks the pixels that come back. A test
 * builds its actors and adds them to the stage; render then clears, acts, draws and returns the
 * picture as a pixmap. Points to check are worked out from the widgets' laid-out positions, so
 * they can be read only after rendering. One test compares a whole form with a stored image and
 * then checks single points, the other checks that a scrolled pane clips its rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gl/GlTestContext.h"
#include "glyphs/DejaVuSans.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Slider.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"

namespace fw {
namespace {

using velmar::test::GlTestContext;
using velmar::test::near;
using velmar::test::rgbaText;

constexpr int kWidth = 200;
constexpr int kHeight = 170;
// Colours are written as red, green, blue and alpha from the high byte down. They differ clearly
// from each other, so one pixel is enough to tell which part was drawn there.
constexpr uint32_t kBackdrop = 0x1a1a26ff;
constexpr uint32_t kField = 0x303848ff;
constexpr uint32_t kHint = 0x8890a0ff;
constexpr uint32_t kChecked = 0x30c050ff;
constexpr uint32_t kUnchecked = 0xc03030ff;
constexpr uint32_t kTrack = 0x505050ff;
constexpr uint32_t kKnob = 0xe0e0e0ff;
constexpr uint32_t kSliderKnob = 0xffd000ff;

// A drawable of one colour with the given minimum size and insets.
std::shared_ptr<TextureRegionDrawable> solid(uint32_t rgba, float minWidth = 0, float minHeight = 0, float pad = 0) {
  // One pixel is enough, because the drawable stretches it over whatever area it is given.
  Pixmap pixmap(1, 1);
  pixmap.setColor(Color::fromRgba8888(rgba));
  pixmap.fill();
  auto drawable = std::make_shared<TextureRegionDrawable>(std::make_shared<Texture>(pixmap));
  drawable->setMinSize(minWidth, minHeight);
  drawable->setPadding(pad, pad, pad, pad);
  return drawable;
}

class FormScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewport->update(kWidth, kHeight, true);
    stage = std::make_unique<Stage>(viewport);
  }
  // The stage is disposed here while the context still exists. gl is declared first among the
  // members and so is destroyed last, after the textures' owners have gone.
  void TearDown() override { stage->dispose(); }

  Pixmap render() {
    gl.clear(Color::byteToFloat(kBackdrop >> 24), Color::byteToFloat(kBackdrop >> 16),
             Color::byteToFloat(kBackdrop >> 8), 1);
    // A step of zero seconds keeps time-driven effects from moving on, so the picture is the same
    // on each run.
    stage->act(0);
    stage->draw();
    return gl.readPixels();
  }

  // The pixel at a stage point (y up).
  static uint32_t at(const Pixmap& pixels, float x, float y) {
    // Pixmap rows count from the top and stage points from the bottom, so y 0 is read from row
    // 169.
    return pixels.getPixel(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
  }

  GlTestContext gl{kWidth, kHeight};
  std::shared_ptr<ScreenViewport> viewport = std::make_shared<ScreenViewport>();
  std::unique_ptr<Stage> stage;
};

TEST_F(FormScreenTest, FormWithFieldsButtonScrollPaneAndSliderMatchesTheGolden) {
  auto font = test::dejaVuSans(12);
  TextFieldStyle fieldStyle;
  fieldStyle.font = font;
  fieldStyle.fontColor = Color::WHITE;
  fieldStyle.background = solid(kField, 0, 0, 4);
  fieldStyle.cursor = solid(0xffffffff, 2, 0);
  fieldStyle.selection = solid(0x4060a0ff);
  fieldStyle.messageFontColor = Color::fromRgba8888(kHint);

  auto name = std::make_shared<TextField>("", fieldStyle);
  name->setMessageText("Name");
  auto password = std::make_shared<TextField>("", fieldStyle);
  password->setMessageText("Password");
  password->setPasswordMode(true);

  ImageButtonStyle buttonStyle;
  buttonStyle.up = solid(0x606060ff, 0, 0, 3);
  buttonStyle.checked = solid(0xa0a0a0ff, 0, 0, 3);
  buttonStyle.imageUp = solid(kUnchecked, 14, 14);
  buttonStyle.imageChecked = solid(kChecked, 14, 14);
  auto button = std::make_shared<ImageButton>(buttonStyle);
  // Makes the button show its checked image, whose colour is looked for at its centre below.
  button->setChecked(true);

  auto list = std::make_shared<Table>();
  list->top().left();
  // Six rows are taller than the 48 pixels the pane gets, so vertical scrolling is needed; the
  // isScrollY check below confirms it.
  for (int i = 1; i <= 6; ++i) {
    list->add(std::make_shared<Label>("Row " + std::to_string(i), LabelStyle(font, Color::WHITE))).left().row();
  }
  ScrollPaneStyle paneStyle;
  paneStyle.background = solid(0x24283aff);
  paneStyle.vScroll = solid(kTrack, 6, 0);
  paneStyle.vScrollKnob = solid(kKnob, 6, 10);
  auto pane = std::make_shared<ScrollPane>(list, paneStyle);
  // Only the horizontal direction is turned off; the vertical bar has to stay for the checks
  // below.
  pane->setScrollingDisabled(true, false);
  // Bars that fade would make their colours depend on time, and the knob and track are compared by
  // exact position and colour.
  pane->setFadeScrollBars(false);

  SliderStyle sliderStyle(solid(kTrack, 0, 6), solid(kSliderKnob, 10, 16));
  auto slider = std::make_shared<Slider>(0, 1, 0.1f, sliderStyle);
  // Halfway along the range puts the knob over the slider's centre, where the last check looks for
  // it.
  slider->setValue(0.5f);

  auto root = std::make_shared<Table>();
  root->setFillParent(true);
  root->pad(8).top();
  // Counted from the top, the padding, rows and gaps take 8 + 28 + 28 + 30 + 54 + 16 = 164 pixels,
  // so the form fits the height of 170. A taller row would push the slider out of the picture.
  root->defaults().width(150).padBottom(6);
  root->add(name).height(22).row();
  root->add(password).height(22).row();
  root->add(button).width(24).height(24).left().row();
  root->add(pane).height(48).row();
  root->add(slider).height(16).row();
  stage->addActor(root);

  Pixmap pixels = render();
  // The last argument is a tolerance for small differences in rendering, not an exact match.
  EXPECT_TRUE(velmar::test::matchesGolden(pixels, VELMAR_GOLDEN_DIR "/form_screen.png", 8));

  // Independent of the golden: what each widget shows where it was laid out.
  auto centre = [&](Actor& a, float dx = 0, float dy = 0) {
    Vector2 p = a.localToStageCoordinates(Vector2(a.getWidth() / 2 + dx, a.getHeight() / 2 + dy));
    return at(pixels, p.x, p.y);
  };
  EXPECT_TRUE(near(centre(button->getImage()), kChecked, 2)) << rgbaText(centre(button->getImage()));
  // Six pixels in from the right edge, well past the short hint, so only the field's background
  // shows there.
  Vector2 fieldRight = name->localToStageCoordinates(Vector2(name->getWidth() - 6, 4));
  EXPECT_TRUE(near(at(pixels, fieldRight.x, fieldRight.y), kField, 2));
  // Placeholder ink in the hint colour at the left of both empty fields.
  for (auto* field : {name.get(), password.get()}) {
    int hintPixels = 0;
    for (int x = 4; x < 40; ++x) {
      for (int y = 4; y < 18; ++y) {
        Vector2 p = field->localToStageCoordinates(Vector2(static_cast<float>(x), static_cast<float>(y)));
        // Glyph edges blend into the background, so the tolerance is wider than elsewhere and only
        // a handful of matching pixels is asked for.
        if (near(at(pixels, p.x, p.y), kHint, 24)) ++hintPixels;
      }
    }
    EXPECT_GT(hintPixels, 10) << field->getMessageText();
  }
  // The scroll bar at the pane's right, the knob at its top.
  const Rectangle& knob = pane->getVScrollKnobBounds();
  // The knob is 6 wide, so 3 is its middle; 2 below its top edge is inside it.
  Vector2 knobPoint = pane->localToStageCoordinates(Vector2(knob.x + 3, knob.y + knob.height - 2));
  EXPECT_TRUE(near(at(pixels, knobPoint.x, knobPoint.y), kKnob, 2));
  // Nothing has been scrolled, so the knob is at the top and the foot of the bar shows bare track.
  Vector2 trackPoint = pane->localToStageCoordinates(Vector2(knob.x + 3, 2));
  EXPECT_TRUE(near(at(pixels, trackPoint.x, trackPoint.y), kTrack, 2));
  EXPECT_TRUE(pane->isScrollY());
  // The slider's knob in the middle of its track.
  EXPECT_TRUE(near(centre(*slider), kSliderKnob, 2)) << rgbaText(centre(*slider));
}

TEST_F(FormScreenTest, ScrolledPaneClipsItsRowsToTheView) {
  auto font = test::dejaVuSans(12);
  auto list = std::make_shared<Table>();
  // Even rows have the unchecked colour and odd rows the checked one, each 20 high, so a pixel's
  // colour tells which row it belongs to.
  for (int i = 0; i < 10; ++i) list->add(std::make_shared<Image>(solid(i % 2 ? kChecked : kUnchecked, 60, 20))).row();
  auto pane = std::make_shared<ScrollPane>(list);
  // With smooth scrolling the picture would approach the new offset over several frames, and only
  // one is drawn here.
  pane->setSmoothScrolling(false);
  pane->setBounds(20, 20, 60, 50);
  stage->addActor(pane);
  // Layout has to run before scrolling, so that the pane knows its list is 200 pixels high and an
  // offset of 30 is within range.
  pane->validate();
  pane->setScrollY(30);
  // Brings the drawn offset into line with the one just set, before the single frame is rendered.
  pane->updateVisualScroll();
  Pixmap pixels = render();
  // 30 scrolled: the top of the view is 10 pixels into the second row.
  EXPECT_TRUE(near(at(pixels, 50, 20 + 50 - 2), kChecked, 2)) << rgbaText(at(pixels, 50, 68));
  // 15 pixels below the view's top is 30 + 15 = 45 in the list, inside the third row.
  EXPECT_TRUE(near(at(pixels, 50, 20 + 50 - 15), kUnchecked, 2));
  // The view covers y 20 to 70. At 72 and 18 unclipped rows would show, since the list reaches
  // past the view on both sides.
  EXPECT_TRUE(near(at(pixels, 50, 20 + 50 + 2), kBackdrop, 2)) << "nothing drawn above the view";
  EXPECT_TRUE(near(at(pixels, 50, 18), kBackdrop, 2)) << "nothing drawn below the view";
}

}  // namespace
}  // namespace fw
