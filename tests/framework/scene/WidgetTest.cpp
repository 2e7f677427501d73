#include <gtest/gtest.h>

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
  EXPECT_FLOAT_EQ(label.getPrefHeight(), 8 + 12 + 4);
}

TEST_F(LabelTest, FontScaleChangesThePreferredSizeAndLeavesTheSharedFontAlone) {
  Label label("abc", style);
  float width = label.getPrefWidth();
  label.setFontScale(2);
  EXPECT_FLOAT_EQ(label.getPrefWidth(), 2 * width);
  EXPECT_FLOAT_EQ(label.getPrefHeight(), 24);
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
  label.setEllipsis(false);
  label.validate();
  EXPECT_FLOAT_EQ(label.getGlyphLayout().width, textWidth("abcdefghij"));
}

TEST_F(LabelTest, MarkupColoursRunsWhenTheFontHasItOn) {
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
  LabelStyle big = style;
  big.font = boxFont();
  big.font->getData().setScale(2);
  Label small("ab", style), large("ab", big);
  EXPECT_FLOAT_EQ(large.getPrefWidth(), 2 * small.getPrefWidth());
  EXPECT_THROW(Label("x", LabelStyle()), std::invalid_argument);
}

TEST(ImageTest, ScalingAndAlignPlaceTheDrawable) {
  struct Case {
    Scaling scaling;
    int align;
    float x, y, width, height;
  };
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
  EXPECT_FLOAT_EQ(stack.getPrefWidth(), 20);
  EXPECT_FLOAT_EQ(stack.getPrefHeight(), 30);
  stack.setSize(60, 40);
  stack.validate();
  for (auto& child : {a, b}) {
    EXPECT_EQ(child->getWidth(), 60);
    EXPECT_EQ(child->getHeight(), 40);
  }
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
  EXPECT_EQ(a->getY(), 5);
  EXPECT_EQ(b->getX(), 25);

  auto wrapped = std::make_shared<HorizontalGroup>();
  wrapped->space(5).wrapSpace(3).wrap().top();
  std::vector<std::shared_ptr<scene_test::FixedWidget>> items{fixed(20, 10), fixed(20, 10), fixed(20, 10)};
  for (auto& item : items) wrapped->addActor(item);
  EXPECT_FLOAT_EQ(wrapped->getPrefWidth(), 0);
  Table table;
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
