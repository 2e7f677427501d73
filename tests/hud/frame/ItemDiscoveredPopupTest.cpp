/*
 * Shows item cards on a fixture stage and checks their text, layout, picture, lifetime and touch
 * handling. The popup keeps its current card, pinned state and overlay group in static state, so
 * the tests read them back through static calls after each show and walk the card's table cells to
 * find its parts. Two kinds of time are driven separately: the fixture clock decides how long a
 * pinned name holds, while acting the stage runs the fades and removes a card. Rich text lines and
 * picture fitting are also tested directly, without a card.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "hud/frame/ItemDiscoveredPopup.h"
#include "ui/UiAssets.h"

namespace velmar::test {
namespace {

using Popup = ItemDiscoveredPopup;

// Builds an icon code as three characters, 0xEE, 0x80 and 0x81 + n, each holding one byte value
// instead of one combined character. For n = 3 the last is 0x84, for n = 70 it is 0xC7.
std::string iconCode(int n) {
  return fw::TextUtil::fromUtf16(std::u16string{char16_t(0xEE), char16_t(0x80), static_cast<char16_t>(0x81 + n)});
}

std::string nameOf(fw::Table* card) {
  // The name is the first label of the text table.
  for (const auto& cell : card->getCells()) {
    if (auto* text = dynamic_cast<fw::Table*>(cell->getActor())) {
      // A table without cells has no first cell to look at, so it is skipped before the index is
      // used.
      if (text->getCells().empty()) continue;
      if (auto* label = dynamic_cast<fw::Label*>(text->getCells()[0]->getActor())) return label->getText();
    }
  }
  return "";
}

// The card's text table: the table cell that holds the name label.
fw::Table* textTableOf(fw::Table* card) {
  // A picture frame is a table too, but its first cell holds an image, so the label test tells the
  // two apart. Returns null if no cell matches.
  for (const auto& cell : card->getCells()) {
    auto* text = dynamic_cast<fw::Table*>(cell->getActor());
    if (text && !text->getCells().empty() && dynamic_cast<fw::Label*>(text->getCells()[0]->getActor())) return text;
  }
  return nullptr;
}

class ItemPopup : public ::testing::Test {
 protected:
  // The default size matters to the tests: 1468, 918 and the tile size of 64 reappear as plain
  // numbers in the expected positions and widths.
  explicit ItemPopup(fw::ApplicationType type = fw::ApplicationType::Desktop, int width = 1468, int height = 918)
      : fixture(type, width, height) {
    fixture.settings.setTileSize(64);
  }
  // Takes the arguments in order of how often tests vary them; showPopup itself wants id and kind
  // ahead of the name.
  void show(const std::string& name, const std::string& description = "", bool tap = false, int id = 0,
            int kind = 1) {
    Popup::showPopup(fixture.stage(), id, kind, name, "", description, fixture.settings, tap);
  }
  float lineHeight() const { return Assets::getUiFont()->getLineHeight(); }
  HudFixture fixture;
};

TEST_F(ItemPopup, APinnedNameHidesAPlainCardOfTheSameNameForFourAndAHalfSeconds) {
  // The leading \x06 asks for a pinned card and is stripped from the shown name. A hex escape
  // swallows following hex digits, so a name starting with A to F would need a split literal here.
  show("\x06Sword");
  ASSERT_NE(Popup::currentCard(), nullptr);
  // Held so that its address is not reused by a later card.
  auto held = Popup::currentCard()->shared_from_this();
  fw::Table* pinned = Popup::currentCard();
  EXPECT_TRUE(Popup::isPinned());
  EXPECT_EQ(nameOf(pinned), "Sword");
  EXPECT_EQ(dynamic_cast<fw::Label*>(pinned->getCells()[0]->getActor())->getText(), Popup::kPinnedTitle);

  // At 4499 ms the plain card is still suppressed and the same card object stays; one more
  // millisecond reaches 4500 and the next show replaces it.
  fixture.clock.advanceMillis(4499);
  show("Sword");
  EXPECT_EQ(Popup::currentCard(), pinned);
  EXPECT_TRUE(Popup::isPinned());

  fixture.clock.advanceMillis(1);
  show("Sword");
  ASSERT_NE(Popup::currentCard(), nullptr);
  EXPECT_NE(Popup::currentCard(), pinned);
  EXPECT_FALSE(Popup::isPinned());
  // The old card has left the overlay. Reading it here is valid only because held still owns it.
  EXPECT_EQ(pinned->getParent(), nullptr);
}

TEST_F(ItemPopup, AnotherNameReplacesAPinnedCardAtOnce) {
  show("\x06Sword");
  auto held = Popup::currentCard()->shared_from_this();
  fw::Table* pinned = Popup::currentCard();
  show("Shield");
  EXPECT_NE(Popup::currentCard(), pinned);
  EXPECT_EQ(nameOf(Popup::currentCard()), "Shield");
  EXPECT_FALSE(Popup::isPinned());
  // The clock was not advanced, so the hold applies to the same name alone. One child means that
  // the old card was removed, not covered.
  EXPECT_EQ(Popup::overlayGroup()->getChildren().size(), 1u);
}

TEST_F(ItemPopup, TextRowsFollowTheDescriptionPieces) {
  // The minimum width is 35 percent of the stage height, 918 * 0.35 = 321.3, or eight text lines
  // if that is more.
  const float minWidth = std::max(918 * 0.35f, 8 * lineHeight());
  show("Ring");
  fw::Table* text = textTableOf(Popup::currentCard());
  ASSERT_NE(text, nullptr);
  // An empty description still adds a row below the name: a cell without an actor that spans both
  // columns and carries the minimum width.
  ASSERT_EQ(text->getCells().size(), 2u);
  const fw::Cell& empty = *text->getCells()[1];
  EXPECT_FALSE(empty.hasActor());
  EXPECT_EQ(empty.getColspan(), 2);
  EXPECT_FLOAT_EQ(empty.minWidthValue(), minWidth);

  // The text splits into three pieces, but the empty middle one gets no row, leaving the name,
  // first and third.
  show("Ring", "first\n\nthird");
  text = textTableOf(Popup::currentCard());
  ASSERT_EQ(text->getCells().size(), 3u);
  EXPECT_EQ(text->getRows(), 3);
  EXPECT_FLOAT_EQ(text->getCells()[1]->padTopValue(), 6);
  EXPECT_FLOAT_EQ(text->getCells()[2]->padTopValue(), 5);
  EXPECT_FLOAT_EQ(text->getCells()[2]->minWidthValue(), minWidth);
  // Each description line is a table of its own, since it may mix labels and icons, so the label
  // sits one level deeper.
  auto* third = dynamic_cast<fw::Table*>(text->getCells()[2]->getActor());
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(dynamic_cast<fw::Label*>(third->getCells()[0]->getActor())->getText(), "third");
}

TEST_F(ItemPopup, TheDesktopCardSitsLeftOfAndBelowTheCentreAndIsAtLeastATileHigh) {
  show("Ring");
  fw::Table* card = Popup::currentCard();
  EXPECT_GE(card->getHeight(), 64);
  // The card is centred first and then moved 63 left and 90 down.
  EXPECT_FLOAT_EQ(card->getX(), (1468 - card->getWidth()) / 2 - 63);
  EXPECT_FLOAT_EQ(card->getY(), (918 - card->getHeight()) / 2 - 90);
  EXPECT_EQ(card->getScaleX(), 1);
  // A new card starts fully transparent and is opaque after 0.1 seconds of acting.
  EXPECT_EQ(card->getColor().a, 0);
  fixture.act(0.1f);
  EXPECT_EQ(card->getColor().a, 1);
}

TEST_F(ItemPopup, AFadingCardIgnoresTouchesAndLeavesAfterItsTime) {
  show("Ring");
  fw::Table* card = Popup::currentCard();
  fixture.act(0.1f);
  fixture.tapCentreOf(*card);
  EXPECT_EQ(Popup::currentCard(), card);
  fw::Vector2 centre = card->localToStageCoordinates({card->getWidth() / 2, card->getHeight() / 2});
  fw::Actor* hit = fixture.stage().hit(centre.x, centre.y, true);
  // Whatever lies beneath may be hit, or nothing at all; it just must not be the card or a part of
  // it.
  EXPECT_TRUE(hit == nullptr || !hit->isDescendantOf(card));
  // The acts add up to 4.3 seconds here, with the card still up, and to 4.6 after the next one,
  // when it is gone.
  fixture.act(4.2f);
  EXPECT_EQ(Popup::currentCard(), card);
  fixture.act(0.3f);
  EXPECT_EQ(Popup::currentCard(), nullptr);
  EXPECT_TRUE(Popup::overlayGroup()->getChildren().empty());
}

TEST_F(ItemPopup, ATapToCloseCardClosesAtOnceOnATap) {
  show("Ring", "", true);
  fw::Table* card = Popup::currentCard();
  fixture.act(0.1f);
  // The overlay takes touches only while a card waits for a tap. It must be disabled again
  // afterwards, or it could catch touches meant for what lies below.
  EXPECT_EQ(Popup::overlayGroup()->getTouchable(), fw::Touchable::enabled);
  auto* close = dynamic_cast<fw::Label*>(card->getCells().back()->getActor());
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->getText(), Popup::kCloseText);
  fixture.tapCentreOf(*card);
  EXPECT_EQ(Popup::currentCard(), nullptr);
  EXPECT_TRUE(Popup::overlayGroup()->getChildren().empty());
  EXPECT_EQ(Popup::overlayGroup()->getTouchable(), fw::Touchable::disabled);
}

TEST_F(ItemPopup, APinnedCardIsRaisedAboveLaterActorsButAPlainOneIsNot) {
  for (bool pinned : {true, false}) {
    SCOPED_TRACE(pinned);
    show(pinned ? "\x06Gem" : "Other");
    auto window = std::make_shared<fw::Group>();
    fixture.stage().addActor(window);
    Popup::bringPinnedToFront();
    const auto& children = fixture.stage().getRoot()->getChildren();
    // The last child is drawn on top. The comparison with pinned covers both rounds: the overlay
    // must be last for the pinned card and must not be for the plain one.
    EXPECT_EQ(children.back().get() == Popup::overlayGroup(), pinned);
    window->remove();
    // Runs past the 4500 ms hold, so the pinned round does not affect the next.
    fixture.clock.advanceMillis(5000);
  }
}

TEST_F(ItemPopup, ThePictureComesFromTheItemOrIconLoaderFittedIntoATile) {
  fixture.loadGeneratedPack();
  auto pictureOf = [](fw::Table* card) -> fw::Image* {
    auto* frame = dynamic_cast<fw::Table*>(card->getCells()[0]->getActor());
    // Without a picture the text table moves up to the first cell, which counts as no picture.
    if (!frame || frame == textTableOf(card)) return nullptr;
    return dynamic_cast<fw::Image*>(frame->getCells()[0]->getActor());
  };
  show("Axe", "", false, HudFixture::generatedSprite(1), 1);
  fw::Image* image = pictureOf(Popup::currentCard());
  ASSERT_NE(image, nullptr);
  // A tile of 64 leaves the picture at 32, as it is not enlarged; the tile of 16 further down
  // shrinks it to 16.
  EXPECT_EQ(image->getWidth(), 32);
  EXPECT_EQ(image->getHeight(), 32);
  auto* region = dynamic_cast<fw::TextureRegionDrawable*>(image->getDrawable().get());
  ASSERT_NE(region, nullptr);
  // Comparing textures shows which loader the kind selected.
  EXPECT_EQ(region->getRegion().getTexture(),
            Assets::getItemLoader()->getItem(HudFixture::generatedSprite(1))->getFrameAt(0)->getTexture());

  fixture.settings.setTileSize(16);
  show("Orb", "", false, HudFixture::generatedSprite(2), Popup::kIconPictureKind);
  image = pictureOf(Popup::currentCard());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 16);
  region = dynamic_cast<fw::TextureRegionDrawable*>(image->getDrawable().get());
  EXPECT_EQ(region->getRegion().getTexture(),
            Assets::getIconLoader()->getIcon(HudFixture::generatedSprite(2))->getFrameAt(0)->getTexture());

  // An unknown or negative id still gets a card, just without a picture.
  for (auto [id, kind] : {std::pair{9999, 1}, std::pair{-1, 3}}) {
    show("Nothing", "", false, id, kind);
    EXPECT_EQ(pictureOf(Popup::currentCard()), nullptr);
  }
}

TEST_F(ItemPopup, RichLinesTakeSymbolAndSkillIconsAndDropUnknownCodes) {
  const float h = 20;
  fw::LabelStyle style(Assets::getUiFont(), fw::Color(1, 1, 1, 1));
  // The checks below index skill icon 40 and symbol icon 3, so the lists must be long enough
  // first.
  ASSERT_GT(UiAssets::skillIcons().size(), 40u);
  ASSERT_GT(UiAssets::symbolIcons().size(), 3u);

  // Gives five cells: a, skill icon, b and two symbol icons. Code 70 maps to skill icon 40, an
  // offset of 30, while code 3 is symbol icon 3 directly.
  auto line = Popup::buildRichLine(
      std::string("a").append(iconCode(70)).append("b").append(iconCode(3)).append(iconCode(28)), style, h);
  const auto& cells = line->getCells();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(dynamic_cast<fw::Label*>(cells[0]->getActor())->getText(), "a");
  auto regionOf = [](const fw::Cell& cell) {
    return dynamic_cast<fw::TextureRegionDrawable*>(cell.getActor<fw::Image>()->getDrawable().get())->getRegion();
  };
  const fw::TextureRegion skill = regionOf(*cells[1]);
  EXPECT_EQ(skill.getRegionX(), UiAssets::skillIcons()[40].getRegionX());
  EXPECT_EQ(skill.getRegionY(), UiAssets::skillIcons()[40].getRegionY());
  EXPECT_FLOAT_EQ(cells[1]->prefWidthValue(), 1.6695653f * h);
  EXPECT_FLOAT_EQ(cells[1]->padRightValue(), 5);
  EXPECT_EQ(dynamic_cast<fw::Label*>(cells[2]->getActor())->getText(), "b");
  EXPECT_EQ(regionOf(*cells[3]).getRegionX(), UiAssets::symbolIcons()[3].getRegionX());
  EXPECT_FLOAT_EQ(cells[3]->prefWidthValue(), h);
  EXPECT_FLOAT_EQ(cells[3]->padRightValue(), 2);
  // Code 28 is drawn taller than the line, 1.2 * 20 = 24.
  EXPECT_FLOAT_EQ(cells[4]->prefHeightValue(), 1.2f * h);

  // A code past the map, a number without a region and a cut triple.
  const std::string past = fw::TextUtil::fromUtf16(std::u16string{0xEE, 0x80, 0xC9});
  line = Popup::buildRichLine(
      std::string("x").append(iconCode(71 + 0)).append(past).append(fw::TextUtil::fromUtf16(u"\u00ee\u0080")), style, h);
  // Flattens the cells into one string, with a bar after each, so that order and splitting can be
  // compared at once.
  std::string shown;
  for (const auto& cell : line->getCells()) {
    if (auto* label = dynamic_cast<fw::Label*>(cell->getActor())) shown += label->getText() + "|";
    if (cell->getActor<fw::Image>()) shown += "[icon]|";
  }
  const bool has71 = UiAssets::skillIcons().size() > 41;
  // Code 71 means skill icon 41 and vanishes if there is no such region. The code past the map and
  // the cut one stay as text and share a single label.
  EXPECT_EQ(shown, std::string("x|") + (has71 ? "[icon]|" : "") + past + fw::TextUtil::fromUtf16(u"\u00ee\u0080") + "|");
  EXPECT_TRUE(Popup::buildRichLine("", style, h)->getCells().empty());
}

TEST(ItemPopupFit, FitSizeTable) {
  struct Case {
    float w, h, maxW, maxH;
    bool upscale;
    float ew, eh;
  };
  // For 30 x 90 the height sets the scale, 64 / 90 = 0.711, and 30 * 0.711 = 21.3 rounds to 21.
  // For 1000 x 1 the height would round to 0 and is raised to 1.
  const Case cases[] = {
      {32, 32, 64, 64, false, 32, 32},   // never enlarged without upscale
      {32, 32, 64, 64, true, 64, 64},    // enlarged with it
      {128, 64, 64, 64, false, 64, 32},  // wide: width bounds
      {30, 90, 64, 64, false, 21, 64},   // tall: height bounds, rounded
      {1000, 1, 64, 64, false, 64, 1},   // never below one pixel
      {0, 10, 64, 64, false, 0, 0},      // empty pictures
      {10, -1, 64, 64, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    fw::Vector2 size = Popup::fitSize(c.w, c.h, c.maxW, c.maxH, c.upscale);
    EXPECT_EQ(size.x, c.ew);
    EXPECT_EQ(size.y, c.eh);
  }
}

TEST_F(ItemPopup, AStageThatGoesTakesTheCardAndOverlayWithIt) {
  {
    auto viewport = fixture.stage().getViewportPtr();
    auto other = std::make_unique<fw::Stage>(viewport, fixture.batch);
    Popup::showPopup(*other, 0, 1, "Ring", "", "", fixture.settings, false);
    ASSERT_NE(Popup::currentCard(), nullptr);
    // Must run while the stage still exists: it drops the static card and overlay, which would
    // otherwise point into a destroyed stage.
    Popup::forgetStage(other.get());
    EXPECT_EQ(Popup::currentCard(), nullptr);
    EXPECT_EQ(Popup::overlayGroup(), nullptr);
    other->clear();
    other->dispose();
  }
  // The next card goes to the live stage without touching the freed one.
  show("Shield");
  ASSERT_NE(Popup::overlayGroup(), nullptr);
  EXPECT_EQ(Popup::overlayGroup()->getStage(), &fixture.stage());
  EXPECT_EQ(Popup::overlayGroup()->getName(), Popup::kOverlayName);
}

class PhonePopup : public ItemPopup {
 protected:
  PhonePopup() : ItemPopup(fw::ApplicationType::iOS, 320, 568) {}
};

TEST_F(PhonePopup, ANarrowPhoneScalesTheCardToKeepTenOnEachSide) {
  show("A very long item name that needs far more room than a narrow phone has to offer", "line");
  fw::Table* card = Popup::currentCard();
  const float scale = card->getScaleX();
  EXPECT_LT(scale, 1);
  // The card keeps its layout width and is scaled to 300 visible pixels; a card 600 wide would get
  // a scale of 0.5.
  EXPECT_NEAR(card->getWidth() * scale, 320 - 20, 0.01);
  EXPECT_NEAR(card->getX(), 10, 0.01);
  EXPECT_GE(card->getY(), 10);
}

}  // namespace
}  // namespace velmar::test
