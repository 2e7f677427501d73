/*
 * Checks the shared widget styles in UiStyles, the pixel images SkinPixmaps draws for them, and
 * the label and button helpers in ClientUtilsUi. Styles are static and are built once by
 * createStyles(), so they outlive a single test, while the fixture supplies new fonts for each
 * one. Fonts travel from the catalogue in Assets into the styles through applyUiFont() or a
 * language switch, and widgets made afterwards pick them up. Tests that change the created flag or
 * the fonts therefore have to restore them.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "core/ClientUtils.h"
#include "ui/ClientUtilsUi.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/TextButton.h"
#include "ui/SkinPixmaps.h"
#include "ui/ScaledScreenViewport.h"
#include "ui/UiStyles.h"

namespace velmar {
namespace {

// Packs a colour into one integer with red in the top byte and alpha in the lowest, the same
// layout getPixel() returns, so both can be compared exactly.
uint32_t rgba(const fw::Color& c) { return c.toRgba8888(); }

class UiStylesTest : public testing::Test {
 protected:
  // Declared before assets so that it exists while textures and fonts are made and is still there
  // when assets restores the old ones.
  velmar::test::TestApplication app;
  velmar::test::ToolkitAssets assets;
};

TEST_F(UiStylesTest, ASecondCreateKeepsTheSameObjects) {
  UiStyles::createStyles();
  ASSERT_TRUE(UiStyles::created);
  auto panel = UiStyles::panelBackground;
  auto backdrop = UiStyles::menuBackdrop;
  auto knob = UiStyles::sliderKnob;
  // The second call must not build anew: styles hold pointers to these drawables, and replacing
  // them would leave widgets made earlier with different objects from later ones.
  UiStyles::createStyles();
  EXPECT_EQ(UiStyles::panelBackground, panel);
  EXPECT_EQ(UiStyles::menuBackdrop, backdrop);
  EXPECT_EQ(UiStyles::sliderKnob, knob);
  EXPECT_EQ(UiStyles::progressBarStyle.knobBefore, knob);
  EXPECT_EQ(UiStyles::primaryButtonStyle.up, UiStyles::buttonUp);
  EXPECT_EQ(UiStyles::secondaryButtonStyle.over, UiStyles::confirmButtonDown);
}

TEST_F(UiStylesTest, OtherNamesReferToTheSameMembers) {
  UiStyles::createStyles();
  // Comparing addresses proves that both names refer to one object, so a change through one shows
  // in the other. Equal values alone would also pass for a copy.
  EXPECT_EQ(&UiStyles::backdropColor, &UiStyles::menuClearColor);
  EXPECT_EQ(&UiStyles::clearColor, &UiStyles::menuClearColor);
  EXPECT_EQ(UiStyles::backdropTexture, UiStyles::menuBackdrop);
  EXPECT_EQ(UiStyles::screenBackground, UiStyles::menuBackdrop);
  EXPECT_EQ(UiStyles::insetBackground, UiStyles::cardBackground);
  EXPECT_EQ(UiStyles::messageBoxBackground, UiStyles::cardBackground);
  EXPECT_EQ(UiStyles::dividerMark, UiStyles::diamondOrnament);
  EXPECT_EQ(UiStyles::dimBackdrop, UiStyles::dimOverlay);
  EXPECT_EQ(&UiStyles::goldTextStyle, &UiStyles::titleLabelStyle);
  EXPECT_EQ(&UiStyles::detailLabelStyle, &UiStyles::rowLabelStyle);
  EXPECT_EQ(UiStyles::bodyTextStyle.fontColor, UiStyles::colorInkSoft);
}

TEST_F(UiStylesTest, ColoursAndGeneratedSizes) {
  EXPECT_EQ(rgba(UiStyles::colorFromRgba(0x11223344)), 0x11223344u);
  EXPECT_EQ(rgba(UiStyles::colorCream), 0xF4E8C1FFu);
  EXPECT_EQ(rgba(UiStyles::menuClearColor), 0x1A0F0AFFu);
  UiStyles::createStyles();
  struct Case {
    const char* name;
    std::shared_ptr<fw::NinePatchDrawable> drawable;
    float size;
    float split;
  };
  // The array copies the drawables, so createStyles() has to run before it is filled. In these
  // rows the size is twice the split plus 4: 2 * 20 + 4 = 44 for the panel, 2 * 5 + 4 = 14 for the
  // row.
  const Case cases[] = {
      {"panel", UiStyles::panelBackground, 44, 20}, {"header", UiStyles::headerBackground, 16, 6},
      {"row", UiStyles::rowBackground, 14, 5},       {"danger", UiStyles::dangerButtonUp, 12, 4},
      {"card", UiStyles::cardBackground, 16, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.drawable->getMinWidth(), c.size);
    EXPECT_EQ(c.drawable->getLeftWidth(), c.split);
    EXPECT_EQ(c.drawable->getBottomHeight(), c.split);
  }
  EXPECT_EQ(UiStyles::sliderBackground->getMinHeight(), 18);
  EXPECT_EQ(UiStyles::sliderBackground->getLeftWidth(), 6);
  EXPECT_EQ(UiStyles::sliderKnob->getTopHeight(), 2);
  EXPECT_EQ(UiStyles::dividerLine->getLeftWidth(), 4);
  EXPECT_EQ(UiStyles::dividerLine->getTopHeight(), 0);
  EXPECT_EQ(UiStyles::menuBackdrop->getHeight(), 512);
  EXPECT_EQ(UiStyles::menuBackdrop->getMinFilter(), fw::TextureFilter::Linear);
}

TEST(SkinPixmaps, DiamondRowsWidenToTheMiddle) {
  const fw::Pixmap d = SkinPixmaps::diamond(UiStyles::colorBronze, 9);
  const int expected[] = {1, 3, 5, 7, 9, 7, 5, 3, 1};
  for (int y = 0; y < 9; ++y) {
    int filled = 0;
    // A pixel counts as filled when its alpha byte is not zero. Row y holds 9 - 2 * |4 - y|
    // pixels, so row 0 has just the one at x = 4 and row 3 has 7.
    for (int x = 0; x < 9; ++x) filled += (d.getPixel(x, y) & 0xFF) != 0;
    EXPECT_EQ(filled, expected[y]) << "row " << y;
  }
  EXPECT_EQ(d.getPixel(4, 0), rgba(UiStyles::colorBronze));
  EXPECT_EQ(d.getPixel(3, 0), 0u);
}

TEST(SkinPixmaps, GradientRunsExactlyFromTopToBottomColour) {
  const fw::Pixmap g = SkinPixmaps::gradient(1, 512, UiStyles::colorNight, UiStyles::menuClearColor);
  EXPECT_EQ(g.getPixel(0, 0), rgba(UiStyles::colorNight));
  // The last of 512 rows must reach the bottom colour exactly, so the blend has to run over 511
  // steps; dividing by 512 would stop just short.
  EXPECT_EQ(g.getPixel(0, 511), rgba(UiStyles::menuClearColor));
}

TEST(SkinPixmaps, PanelAndBoxBordersFillsAndSoftCorners) {
  const fw::Pixmap p = SkinPixmaps::panel(UiStyles::colorCream, UiStyles::colorInk, 20);
  ASSERT_EQ(p.getWidth(), 44);
  EXPECT_EQ(p.getPixel(1, 20), rgba(UiStyles::colorInk));
  EXPECT_EQ(p.getPixel(20, 20), rgba(UiStyles::colorCream));
  // The faint inner outline at 10 is darker than the fill beside it.
  EXPECT_LT(p.getPixel(10, 20) >> 24, p.getPixel(11, 20) >> 24);
  // Corners softened: ink at 0.6 blended over ink at 0.3 is darker than ink.
  EXPECT_LT(p.getPixel(0, 0) >> 24, rgba(UiStyles::colorInk) >> 24);

  const fw::Pixmap b = SkinPixmaps::box(UiStyles::colorSand, fw::Color(0, 0, 0, 24 / 255.0f), 1, 5);
  ASSERT_EQ(b.getWidth(), 14);
  // The border keeps its own alpha of 24. Blended over an opaque fill it would come back as 255.
  EXPECT_EQ(b.getPixel(0, 7) & 0xFF, 24u);
  EXPECT_EQ(b.getPixel(7, 7), rgba(UiStyles::colorSand));
  EXPECT_EQ(SkinPixmaps::progressTrack().getHeight(), 18);
  EXPECT_EQ(SkinPixmaps::progressFill().getPixel(5, 1), rgba(UiStyles::colorGold));
}

TEST_F(UiStylesTest, ApplyUiFontChangesNothingBeforeCreateOrWithoutAFont) {
  UiStyles::createStyles();
  auto before = UiStyles::titleLabelStyle.font;
  auto other = velmar::test::boxFont();

  // Clearing the flag by hand imitates the state before createStyles(), where applyUiFont() must
  // leave the styles alone. It is set again at once, because the checks below need styles that
  // count as created. With the flag set but no font in the catalogue, the old font must stay as
  // well.
  UiStyles::created = false;
  Assets::fonts().setFonts(other, other, other);
  UiStyles::applyUiFont();
  EXPECT_EQ(UiStyles::titleLabelStyle.font, before);
  UiStyles::created = true;

  Assets::fonts().setFonts(nullptr, nullptr, nullptr);
  UiStyles::applyUiFont();
  EXPECT_EQ(UiStyles::titleLabelStyle.font, before);

  // A language switch of the catalogue hands the styles the new font.
  Assets::fonts().setFonts(other, other, other);
  Assets::fonts().applyLanguageFont(std::string("en"));
  EXPECT_EQ(UiStyles::titleLabelStyle.font, other);
  EXPECT_EQ(UiStyles::secondaryButtonStyle.font, other);
  EXPECT_EQ(UiStyles::errorLabelStyle.font, other);
  // The styles outlive this test, so they are given the fixture's fonts again in place of the
  // local one.
  Assets::fonts().setFonts(assets.font, assets.thai, assets.font);
  UiStyles::applyUiFont();
}

// Screens rebuild their widgets after a language switch (the main menu's
// language button does): whatever they make then must carry the new font.
TEST_F(UiStylesTest, WidgetsMadeAfterALanguageSwitchCarryItsFont) {
  UiStyles::createStyles();
  struct Case {
    const char* code;
    std::shared_ptr<fw::BitmapFont> font;
  };
  // The code is matched without regard to case or surrounding spaces, and an empty code selects
  // the normal font. The cases alternate between the two fonts, so a switch that did nothing would
  // leave the previous font and fail.
  const Case cases[] = {{" TH ", assets.thai}, {"en", assets.font}, {"th", assets.thai}, {"", assets.font}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Assets::applyLanguageFont(std::string(c.code));
    EXPECT_EQ(UiStyles::newPrimaryButton("Play")->getStyle().font, c.font);
    EXPECT_EQ(UiStyles::newSecondaryButton("OK")->getStyle().font, c.font);
    EXPECT_EQ(fw::Label("Options", UiStyles::titleLabelStyle).getStyle().font, c.font);
    EXPECT_EQ(fw::Label("35%", UiStyles::valueLabelStyle).getStyle().font, c.font);
  }
}

TEST_F(UiStylesTest, ButtonFactories) {
  UiStyles::createStyles();
  auto primary = UiStyles::newPrimaryButton("Play");
  EXPECT_EQ(primary->getText(), "Play");
  EXPECT_EQ(primary->getStyle().fontColor, UiStyles::colorInk);
  auto secondary = UiStyles::newSecondaryButton("OK");
  EXPECT_EQ(secondary->getStyle().up, UiStyles::confirmButtonUp);

  // Without a texture the button keeps the danger frame and has no image; with one, the same
  // drawable serves the up and down states.
  auto bare = UiStyles::newImageButton(nullptr);
  EXPECT_EQ(bare->getStyle().up, UiStyles::dangerButtonUp);
  EXPECT_EQ(bare->getStyle().down, UiStyles::dangerButtonDown);
  EXPECT_EQ(bare->getStyle().imageUp, nullptr);
  auto withImage = UiStyles::newImageButton(fw::Texture::sizeOnly(20, 10));
  ASSERT_NE(withImage->getStyle().imageUp, nullptr);
  EXPECT_EQ(withImage->getStyle().imageUp, withImage->getStyle().imageDown);
  EXPECT_EQ(withImage->getStyle().imageUp->getMinWidth(), 20);
}

TEST_F(UiStylesTest, ClientUtilsLabelsAndButtonTextFollowTheScriptOfTheText) {
  // Null text becomes an empty label in the normal font, while Thai text selects the Thai font.
  auto label = ClientUtilsUi::newLabel(std::nullopt, UiStyles::colorGold, true, 16);
  EXPECT_EQ(label->getText(), "");
  EXPECT_EQ(label->getStyle().font, assets.font);
  EXPECT_EQ(label->getStyle().fontColor, UiStyles::colorGold);
  EXPECT_TRUE(label->getWrap());
  EXPECT_EQ(label->getLabelAlign(), 16);
  EXPECT_EQ(label->getTouchable(), fw::Touchable::disabled);
  EXPECT_EQ(ClientUtilsUi::newLabel(std::string("\u0e2a\u0e27\u0e31\u0e2a"), UiStyles::colorInk, false, 8)
                ->getStyle()
                .font,
            assets.thai);

  UiStyles::createStyles();
  auto button = UiStyles::newPrimaryButton("Play");
  // The font follows the new text, and the other style values, such as the colour, are kept. Null
  // text brings the normal font back, and a null button is accepted.
  ClientUtilsUi::setButtonText(button.get(), std::string("\u0e2a\u0e27\u0e31\u0e2a"));
  EXPECT_EQ(button->getStyle().font, assets.thai);
  EXPECT_EQ(button->getStyle().fontColor, UiStyles::colorInk);
  // The button took a copy: the shared style keeps its font.
  EXPECT_EQ(UiStyles::primaryButtonStyle.font, assets.font);
  ClientUtilsUi::setButtonText(button.get(), std::nullopt);
  EXPECT_EQ(button->getText(), "");
  EXPECT_EQ(button->getStyle().font, assets.font);
  ClientUtilsUi::setButtonText(nullptr, std::string("x"));
  EXPECT_NE(std::dynamic_pointer_cast<ScaledScreenViewport>(ClientUtilsUi::newScreenViewport()), nullptr);
}

}  // namespace
}  // namespace velmar
