/*
 * Checks the preferred size and the layout of labels, images, containers, stacks and horizontal
 * groups. A test sets up a widget, gives it a size directly or through a table, has it laid out
 * and then reads back positions. Label results live in a glyph layout that is brought up to date
 * by validate(), so the tests validate before they read its runs. Many label tests look for stale
 * results: they lay a label out, change one input and compare with an independent measurement.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "SceneTestSupport.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/scene/Container.h"
#include "framework/scene/HorizontalGroup.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Table.h"

namespace fw {
namespace {

using scene_test::boxFont;
using scene_test::fixed;

std::shared_ptr<BaseDrawable> sized(float width, float height) {
  auto drawable = std::make_shared<BaseDrawable>();
  drawable->setMinSize(width, height);
  return drawable;
}

// GoogleTest builds a new fixture for each test, so tests may change the font's scale or markup
// flag freely. The font is declared before the style because the style's initialiser uses it, and
// members are initialised in order of declaration.
class LabelTest : public ::testing::Test {
 protected:
  float textWidth(std::string_view text) { return GlyphLayout(*font, text).width; }
  std::shared_ptr<BitmapFont> font = boxFont();
  LabelStyle style{font, Color::WHITE};
};

TEST_F(LabelTest, PreferredSizeIsTheTextPlusRoomForDescenders) {
  Label label("abc", style);
  EXPECT_FLOAT_EQ(label.getPrefWidth(), textWidth("abc"));
  EXPECT_GT(label.getPrefWidth(), 12);
  // cap height 8, descent 2 below and as much above
  EXPECT_FLOAT_EQ(label.getPrefHeight(), 12);
  EXPECT_EQ(label.getWidth(), label.getPrefWidth());  // sized at construction

  label.setText("a\nb");
  // Line steps are 12 high, so two lines take cap height 8, one step of 12 and 2 + 2 of descent
  // room: 24.
  EXPECT_FLOAT_EQ(label.getPrefHeight(), 8 + 12 + 4);
}

TEST_F(LabelTest, FontScaleChangesThePreferredSizeAndLeavesTheSharedFontAlone) {
  Label label("abc", style);
  float width = label.getPrefWidth();
  label.setFontScale(2);
  EXPECT_FLOAT_EQ(label.getPrefWidth(), 2 * width);
  EXPECT_FLOAT_EQ(label.getPrefHeight(), 24);
  // Laying out uses the font at the label's scale of 2. The font is shared, so its own scale must
  // read 1 afterwards, or the next label would be measured at double size.
  label.layout();
  EXPECT_FLOAT_EQ(font->getScaleX(), 1);
  Label other("abc", style);
  EXPECT_FLOAT_EQ(other.getPrefWidth(), width);
  EXPECT_THROW(label.setFontScale(0), std::invalid_argument);
}

TEST_F(LabelTest, WrappedLabelHasNoPreferredWidthAndGrowsWithItsLines) {
  auto label = std::make_shared<Label>("aaa bbb ccc", style);
  label->setWrap(true);
  EXPECT_FLOAT_EQ(label->getPrefWidth(), 0);

  Table table;
  // With a preferred width of 0 the label depends on the cell for its width. There is room for one
  // word a line, and the height follows from that width: three lines make 8 + 2 * 12 + 4 = 36.
  table.add(label).width(textWidth("aaa") + 2);
  table.pack();
  EXPECT_FLOAT_EQ(label->getHeight(), 8 + 2 * 12 + 4);  // three lines
  EXPECT_FLOAT_EQ(table.getHeight(), label->getHeight());
  EXPECT_EQ(label->getGlyphLayout().runs.size(), 3u);
}

TEST_F(LabelTest, EllipsisCutsTextToTheWidth) {
  Label label("abcdefghij", style);
  label.setEllipsis(true);
  label.setSize(30, 12);
  label.validate();
  EXPECT_LE(label.getGlyphLayout().width, 30);
  EXPECT_GT(label.getGlyphLayout().width, 0);
  // The cut must not be permanent: the label keeps its full text, and without wrapping or ellipsis
  // the line may run past the 30 units again.
  label.setEllipsis(false);
  label.validate();
  EXPECT_FLOAT_EQ(label.getGlyphLayout().width, textWidth("abcdefghij"));
}

TEST_F(LabelTest, MarkupColoursRunsWhenTheFontHasItOn) {
  // Set before the label is made, as the constructor already measures the text. The tags add no
  // width, and the [] that ends the red makes a second run.
  font->getData().markupEnabled = true;
  Label label("[RED]ab[]c", style);
  EXPECT_FLOAT_EQ(label.getPrefWidth(), textWidth("abc"));
  label.validate();
  ASSERT_GE(label.getGlyphLayout().runs.size(), 2u);
  EXPECT_EQ(label.getGlyphLayout().runs[0].color, Color::RED);
}

TEST_F(LabelTest, AMarkupLabelReadsTagsWhileItsFontAndOtherLabelsDoNot) {
  ASSERT_FALSE(font->getData().markupEnabled);
  Label marked("[RED]ab[]c", style);
  marked.setMarkup(true);
  Label plain("[RED]ab[]c", style);
  EXPECT_FLOAT_EQ(marked.getPrefWidth(), textWidth("abc"));
  EXPECT_FLOAT_EQ(plain.getPrefWidth(), textWidth("[RED]ab[]c"));
  marked.validate();
  plain.validate();
  ASSERT_GE(marked.getGlyphLayout().runs.size(), 2u);
  EXPECT_EQ(marked.getGlyphLayout().runs[0].color, Color::RED);
  EXPECT_EQ(plain.getGlyphLayout().runs.size(), 1u);
  EXPECT_FALSE(font->getData().markupEnabled);
  // Doubled brackets are one bracket of text.
  marked.setText("[[x");
  EXPECT_FLOAT_EQ(marked.getPrefWidth(), textWidth("[x"));
  marked.setMarkup(false);
  EXPECT_FLOAT_EQ(marked.getPrefWidth(), textWidth("[[x"));
}

TEST_F(LabelTest, AStyleIsACopy) {
  // Copying the style and giving the copy another font must leave the first style's font alone, so
  // only the large label doubles in width.
  LabelStyle big = style;
  big.font = boxFont();
  big.font->getData().setScale(2);
  Label small("ab", style), large("ab", big);
  EXPECT_FLOAT_EQ(large.getPrefWidth(), 2 * small.getPrefWidth());
  EXPECT_THROW(Label("x", LabelStyle()), std::invalid_argument);
}

// Where a layout puts each glyph: lines, their starts and pen positions.
std::vector<std::vector<float>> placements(const GlyphLayout& layout) {
  std::vector<std::vector<float>> out;
  for (const GlyphLayout::GlyphRun& run : layout.runs) {
    // Each run becomes one flat list: x, y and width first, then the pen positions. Comparing two
    // results therefore catches a moved line as well as a moved glyph, with no tolerance.
    std::vector<float> line{run.x, run.y, run.width};
    line.insert(line.end(), run.xpositions.begin(), run.xpositions.end());
    out.push_back(std::move(line));
  }
  return out;
}

// A label laid out once and then changed shows what a label made with the
// final inputs shows: a layout kept from before never outlives a change of
// text, size, alignment, scale (its own or the shared font's) or markup.
TEST_F(LabelTest, ALabelLaidOutAgainShowsWhatAFreshOneWould) {
  struct Case {
    const char* what;
    std::function<void(Label&)> change;
  };
  const std::vector<Case> cases = {
      {"new text", [](Label& l) { l.setText("xyz uvw"); }},
      {"narrower", [](Label& l) { l.setSize(30, 60); }},
      {"wider and back", [](Label& l) {
         l.setSize(200, 60);
         // Forces a layout at 200 in between. The label then returns to the width it started with,
         // so a check against the first width alone could wrongly keep the wide layout.
         l.validate();
         l.setSize(50, 60);
       }},
      {"centred", [](Label& l) { l.setAlignment(Align::center); }},
      {"own scale", [](Label& l) { l.setFontScale(2); }},
      {"no wrap", [](Label& l) { l.setWrap(false); }},
      {"markup", [](Label& l) { l.setMarkup(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both labels start from the same wrapped text at width 50. The only difference is that one is
    // validated before the change, so any mismatch comes from what that first layout left behind.
    auto make = [&] {
      auto label = std::make_unique<Label>("aaa [RED]bb[] cc", style);
      label->setWrap(true);
      label->setSize(50, 60);
      return label;
    };
    std::unique_ptr<Label> changed = make();
    changed->validate();
    c.change(*changed);
    changed->validate();
    std::unique_ptr<Label> fresh = make();
    c.change(*fresh);
    fresh->validate();
    EXPECT_EQ(placements(changed->getGlyphLayout()), placements(fresh->getGlyphLayout()));
    EXPECT_FLOAT_EQ(changed->getPrefHeight(), fresh->getPrefHeight());
  }
}

TEST_F(LabelTest, AScaleSetOnTheSharedFontReachesALabelLaidOutBefore) {
  Label label("ab cd", style);
  label.setWrap(true);
  label.setSize(100, 40);
  label.validate();
  const float before = label.getGlyphLayout().width;
  const float prefHeight = label.getPrefHeight();
  font->getData().setScale(2);
  // The scale was set on the font data and not through the label, so the layout is marked stale by
  // hand. At width 100 the text stays on one line at either scale, which is why its width exactly
  // doubles.
  label.invalidate();
  label.validate();
  EXPECT_FLOAT_EQ(label.getGlyphLayout().width, 2 * before);
  EXPECT_GT(label.getPrefHeight(), prefHeight);
  font->getData().setScale(1);
}

// A wrapped label places its lines within the text's own width; a word
// wider than the label must not let the next words join its line.
TEST_F(LabelTest, WrappedLinesAreThoseOfTheTextWrappedAtItsOwnWidth) {
  struct Case {
    const char* text;
    float width;
    int align;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 40, Align::left},      {"aaaaaaa b c", 20, Align::left},
      {"aaa bbb ccc", 40, Align::center},    {"aaaaaaa b c", 20, Align::right},
      {"one\ntwo three", 45, Align::left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Label label(c.text, style);
    label.setWrap(true);
    // The block stays at the left while the lines inside it take the case's alignment, the same
    // one that the expected layouts are given.
    label.setAlignment(Align::left, c.align);
    label.setSize(c.width, 80);
    label.validate();
    GlyphLayout first;
    first.setText(*font, c.text, Color(1, 1, 1, 1), c.width, c.align, true);
    // Wrapped a second time, at the width the first pass measured. Centred and right-aligned lines
    // are placed relative to this width, so using the label's own 40 or 20 would shift their
    // starts.
    GlyphLayout expected;
    expected.setText(*font, c.text, Color(1, 1, 1, 1), first.width, c.align, true);
    EXPECT_EQ(placements(label.getGlyphLayout()), placements(expected));
  }
}

TEST(ImageTest, ScalingAndAlignPlaceTheDrawable) {
  struct Case {
    Scaling scaling;
    int align;
    float x, y, width, height;
  };
  // For a 20 x 10 drawable in 100 x 100, the width allows a factor of 5 and the height 10. Fit
  // takes the smaller and gives 100 x 50 with y = 25 when centred. Fill takes the larger and gives
  // 200 x 100, which overhangs by 50 on each side, hence x = -50.
  for (const Case& c : {Case{Scaling::none, Align::center, 40, 45, 20, 10},
                        Case{Scaling::fit, Align::center, 0, 25, 100, 50},
                        Case{Scaling::fit, Align::topLeft, 0, 50, 100, 50},
                        Case{Scaling::stretch, Align::center, 0, 0, 100, 100},
                        Case{Scaling::fillX, Align::bottom, 0, 0, 100, 50},
                        Case{Scaling::fill, Align::center, -50, 0, 200, 100}}) {
    Image image(sized(20, 10), c.scaling, c.align);
    EXPECT_FLOAT_EQ(image.getPrefWidth(), 20);
    image.setSize(100, 100);
    image.validate();
    EXPECT_FLOAT_EQ(image.getImageX(), c.x) << static_cast<int>(c.scaling);
    EXPECT_FLOAT_EQ(image.getImageY(), c.y) << static_cast<int>(c.scaling);
    EXPECT_FLOAT_EQ(image.getImageWidth(), c.width) << static_cast<int>(c.scaling);
    EXPECT_FLOAT_EQ(image.getImageHeight(), c.height) << static_cast<int>(c.scaling);
  }
}

TEST(ImageTest, SwappingToADrawableOfAnotherSizeRelaysOutTheParent) {
  Table table;
  auto image = std::make_shared<Image>(sized(20, 10));
  table.add(image);
  table.pack();
  // A different drawable of the same size leaves the table's layout valid; only a changed
  // preferred size has to reach the parent.
  image->setDrawable(sized(20, 10));
  EXPECT_FALSE(table.needsLayout());
  image->setDrawable(sized(40, 10));
  EXPECT_TRUE(table.needsLayout());
  table.pack();
  EXPECT_EQ(table.getWidth(), 40);
}

TEST(ContainerTest, PadAlignFillAndBackground) {
  auto child = fixed(20, 10);
  Container container(child);
  // Right alignment stops at the padding: x = 100 - 5 - 20 = 75. Vertically the child is centred
  // in the padded height of 40, so y = 5 + 15 = 20.
  container.pad(5).right();
  EXPECT_FLOAT_EQ(container.getPrefWidth(), 30);
  EXPECT_FLOAT_EQ(container.getPrefHeight(), 20);
  container.setSize(100, 50);
  container.validate();
  EXPECT_EQ(child->getX(), 75);
  EXPECT_EQ(child->getY(), 20);
  container.fill();
  container.validate();
  EXPECT_EQ(child->getX(), 5);
  EXPECT_EQ(child->getWidth(), 90);
  EXPECT_EQ(child->getHeight(), 40);

  Container framed(fixed(20, 10));
  auto background = std::make_shared<BaseDrawable>();
  // Top 1, left 2, bottom 3, right 4: the background adds 6 to the width and 4 to the height. The
  // size set below applies to the child, so the padding still comes on top: 50 + 6 = 56.
  background->setPadding(1, 2, 3, 4);
  framed.background(background);
  EXPECT_FLOAT_EQ(framed.getPrefWidth(), 26);
  EXPECT_FLOAT_EQ(framed.getPrefHeight(), 14);
  framed.size(50, 30);
  EXPECT_FLOAT_EQ(framed.getPrefWidth(), 56);

  auto replacement = fixed(5, 5);
  container.setActor(replacement);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(container.getChildren().size(), 1u);
}

TEST(StackTest, ChildrenTakeTheStackSize) {
  Stack stack;
  auto a = fixed(20, 10);
  auto b = fixed(10, 30);
  stack.add(a);
  stack.add(b);
  // Each axis takes its largest child separately: the width comes from a and the height from b.
  EXPECT_FLOAT_EQ(stack.getPrefWidth(), 20);
  EXPECT_FLOAT_EQ(stack.getPrefHeight(), 30);
  stack.setSize(60, 40);
  stack.validate();
  for (auto& child : {a, b}) {
    EXPECT_EQ(child->getWidth(), 60);
    EXPECT_EQ(child->getHeight(), 40);
  }
  // The child added last lies on top and would take the hit; once invisible it must let the hit
  // through to a.
  b->setVisible(false);
  EXPECT_EQ(stack.hit(5, 5, true), a.get());
}

TEST(HorizontalGroupTest, RowWithSpaceAndWrappingAtTheGivenWidth) {
  auto group = std::make_shared<HorizontalGroup>();
  auto a = fixed(20, 10), b = fixed(30, 20);
  group->space(5);
  group->addActor(a);
  group->addActor(b);
  EXPECT_FLOAT_EQ(group->getPrefWidth(), 55);
  EXPECT_FLOAT_EQ(group->getPrefHeight(), 20);
  group->pack();
  EXPECT_EQ(a->getX(), 0);
  // The row is as high as b, 20, and the lower child is centred in it: (20 - 10) / 2 = 5.
  EXPECT_EQ(a->getY(), 5);
  EXPECT_EQ(b->getX(), 25);

  auto wrapped = std::make_shared<HorizontalGroup>();
  wrapped->space(5).wrapSpace(3).wrap().top();
  std::vector<std::shared_ptr<scene_test::FixedWidget>> items{fixed(20, 10), fixed(20, 10), fixed(20, 10)};
  for (auto& item : items) wrapped->addActor(item);
  EXPECT_FLOAT_EQ(wrapped->getPrefWidth(), 0);
  Table table;
  // A wrapping group prefers no width, so the cell supplies 50. Two items take 20 + 5 + 20 = 45
  // and a third would need 70, so it starts a second row. The height is 10 + 3 + 10 = 23, with the
  // first row at y = 13.
  table.add(wrapped).width(50);
  table.pack();
  EXPECT_FLOAT_EQ(wrapped->getHeight(), 23);
  EXPECT_EQ(items[0]->getX(), 0);
  EXPECT_EQ(items[0]->getY(), 13);
  EXPECT_EQ(items[1]->getX(), 25);
  EXPECT_EQ(items[2]->getX(), 0);
  EXPECT_EQ(items[2]->getY(), 0);
}

}  // namespace
}  // namespace fw
