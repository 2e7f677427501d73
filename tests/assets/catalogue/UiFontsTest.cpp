#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "assets/UiFonts.h"
#include "framework/core/Application.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FreeTypeFontGenerator.h"
#include "framework/scene/Label.h"

namespace velmar::test {
namespace {

class UiFontsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    fonts_.buildFonts();
  }
  UiFonts fonts_;
};

TEST_F(UiFontsTest, BuildsThreeFontsFromTheShippedFilesAtTheDesktopSize) {
  ASSERT_TRUE(fonts_.getDefaultFont());
  ASSERT_TRUE(fonts_.getThaiFont());
  ASSERT_TRUE(fonts_.getLaoFont());
  EXPECT_EQ(fonts_.getUiFont(), fonts_.getDefaultFont());
  EXPECT_EQ(fonts_.pixelSize(), 16);
  EXPECT_EQ(fonts_.getDefaultFont()->getMinFilter(), fw::TextureFilter::Nearest);
  // Each font really holds its script: a glyph with pixels.
  const fw::Glyph* thai = fonts_.getThaiFont()->getGlyph(0x0E01);
  const fw::Glyph* lao = fonts_.getLaoFont()->getGlyph(0x0E81);
  ASSERT_TRUE(thai && lao);
  EXPECT_GT(thai->width, 0);
  EXPECT_GT(lao->width, 0);
  // A second build keeps the fonts it has.
  auto before = fonts_.getThaiFont();
  fonts_.applyLanguageFont(std::string("th"));
  fonts_.buildFonts();
  EXPECT_EQ(fonts_.getThaiFont(), before);
  EXPECT_EQ(fonts_.getUiFont(), fonts_.getDefaultFont());
}

TEST_F(UiFontsTest, TheThaiAndLaoFontsDrawLatinDigitsAndPunctuationAsTheDefaultFontDoes) {
  // Their files hold their own script only: the rest comes from the default
  // file, so a front end in Thai still shows names, numbers and passwords.
  for (const auto& font : {fonts_.getThaiFont(), fonts_.getLaoFont()}) {
    for (uint32_t c : {U'A', U'g', U'7', U'?', U'@', U'.'}) {
      const fw::Glyph* mine = font->getGlyph(c);
      const fw::Glyph* latin = fonts_.getDefaultFont()->getGlyph(c);
      ASSERT_TRUE(mine && latin) << c;
      EXPECT_GT(mine->width, 0) << c;
      EXPECT_EQ(mine->width, latin->width) << c;
      EXPECT_EQ(mine->height, latin->height) << c;
      EXPECT_EQ(mine->xadvance, latin->xadvance) << c;
    }
  }
  // The script's own letters still come from the script's file.
  const fw::Glyph* thai = fonts_.getThaiFont()->getGlyph(0x0E01);
  const fw::Glyph* thaiInDefault = fonts_.getDefaultFont()->getGlyph(0x0E01);
  ASSERT_TRUE(thai && thaiInDefault);
  EXPECT_NE(thai->width * 1000 + thai->height, thaiInDefault->width * 1000 + thaiInDefault->height);
}

TEST_F(UiFontsTest, TouchDevicesUseEightPixelsPerDensityUnitAndLinearFiltering) {
  app().setType(fw::ApplicationType::iOS);
  fonts_.setDensitySource([] { return 2.0f; });
  EXPECT_EQ(fonts_.pixelSize(), 16);
  fonts_.setDensitySource([] { return 3.3f; });
  EXPECT_EQ(fonts_.pixelSize(), 26);
  fonts_.setDensitySource([] { return std::numeric_limits<float>::quiet_NaN(); });
  EXPECT_EQ(fonts_.pixelSize(), 0);
  fonts_.setDensitySource([] { return 3.0f; });
  UiFonts mobile;
  mobile.setDensitySource([] { return 3.0f; });
  mobile.buildFonts();
  EXPECT_EQ(mobile.getDefaultFont()->getMinFilter(), fw::TextureFilter::Linear);
}

TEST_F(UiFontsTest, FontForFollowsTheFirstThaiOrLaoLetter) {
  struct Case {
    std::optional<std::string> text;
    std::shared_ptr<fw::BitmapFont> expected;
  };
  const Case cases[] = {
      {std::nullopt, fonts_.getDefaultFont()},
      {std::string(""), fonts_.getDefaultFont()},
      {std::string("Hello"), fonts_.getDefaultFont()},
      {std::string("Hello \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"), fonts_.getThaiFont()},
      {std::string("\u0E9E\u0EB2\u0EAA\u0EB2 \u0E44\u0E17\u0E22"), fonts_.getLaoFont()},  // Lao first
      {std::string("x\u0E00"), fonts_.getThaiFont()},                                        // first Thai
      {std::string("x\u0E7F"), fonts_.getThaiFont()},                                        // last Thai
      {std::string("x\u0E80"), fonts_.getLaoFont()},                                         // first Lao
      {std::string("x\u0EFF"), fonts_.getLaoFont()},                                         // last Lao
      {std::string("x\u0DFF\u0F00"), fonts_.getDefaultFont()},                               // neighbours
  };
  for (const auto& c : cases) EXPECT_EQ(fonts_.fontFor(c.text), c.expected) << c.text.value_or("(none)");
}

TEST_F(UiFontsTest, LanguageFontIsNormalisedAndTellsTheStyles) {
  int told = 0;
  fonts_.setUiFontListener([&] { ++told; });
  fonts_.applyLanguageFont(std::string("  TH "));
  EXPECT_EQ(fonts_.getUiFont(), fonts_.getThaiFont());
  fonts_.applyLanguageFont(std::string("lo"));
  EXPECT_EQ(fonts_.getUiFont(), fonts_.getLaoFont());
  fonts_.applyLanguageFont(std::nullopt);
  EXPECT_EQ(fonts_.getUiFont(), fonts_.getDefaultFont());
  fonts_.applyLanguageFont(std::string("pt"));
  EXPECT_EQ(fonts_.getUiFont(), fonts_.getDefaultFont());
  EXPECT_EQ(told, 4);
  // Latin text keeps the default font while Thai is the UI font.
  fonts_.applyLanguageFont(std::string("th"));
  EXPECT_EQ(fonts_.fontFor(std::string("Hello")), fonts_.getDefaultFont());

  UiFonts empty;
  int emptyTold = 0;
  empty.setUiFontListener([&] { ++emptyTold; });
  empty.applyLanguageFont(std::string("th"));
  EXPECT_EQ(emptyTold, 0);
  EXPECT_FALSE(empty.getUiFont());
}

TEST_F(UiFontsTest, SetLabelTextSwitchesTheFontOnlyWhenTheScriptNeedsIt) {
  fw::Label label("", fw::LabelStyle(fonts_.getDefaultFont(), fw::Color(1, 0, 0, 1)));
  fonts_.setLabelText(&label, std::string("Hello"));
  EXPECT_EQ(label.getText(), "Hello");
  EXPECT_EQ(label.getStyle().font, fonts_.getDefaultFont());

  fonts_.setLabelText(&label, std::string("\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"));
  EXPECT_EQ(label.getStyle().font, fonts_.getThaiFont());
  EXPECT_EQ(label.getStyle().fontColor, fw::Color(1, 0, 0, 1));  // the rest of the style is kept

  fonts_.setLabelText(&label, std::nullopt);
  EXPECT_EQ(label.getText(), "");
  EXPECT_EQ(label.getStyle().font, fonts_.getDefaultFont());

  fonts_.setLabelText(nullptr, std::string("ignored"));  // no label: nothing happens
}

// Small text gets glyphs rasterised at its own size, not the UI font's
// shrunk (which loses columns of every glyph and narrows the spaces).
TEST_F(UiFontsTest, TextDrawnSmallerGetsAFontRasterisedAtThatSize) {
  const std::string latin = "from the margins";
  std::shared_ptr<fw::BitmapFont> small = fonts_.fontAtScale(latin, 0.7f);
  ASSERT_TRUE(small);
  fw::FreeTypeFontGenerator file(fw::Application::current().getFiles().internal(UiFonts::kDefaultFile));
  fw::FontParameters eleven;
  eleven.size = 11;  // 16 x 0.7, rounded
  std::shared_ptr<fw::BitmapFont> reference = file.generateFont(eleven);
  EXPECT_EQ(small->getSpaceXadvance(), reference->getSpaceXadvance());
  EXPECT_EQ(small->getLineHeight(), reference->getLineHeight());
  for (uint32_t c : {U'm', U'g', U'W'}) {
    EXPECT_EQ(small->getGlyph(c)->width, reference->getGlyph(c)->width) << c;
    EXPECT_EQ(small->getGlyph(c)->xadvance, reference->getGlyph(c)->xadvance) << c;
  }
  EXPECT_EQ(small->getMinFilter(), fonts_.getDefaultFont()->getMinFilter());
  EXPECT_EQ(fonts_.fontAtScale(std::string("other words"), 0.7f), small) << "made once per size";
  EXPECT_EQ(fonts_.fontAtScale(latin, 1.0f), fonts_.getDefaultFont());

  // Thai text at that size: its letters from the Thai file, Latin ones as the default font's.
  std::shared_ptr<fw::BitmapFont> thai = fonts_.fontAtScale(std::string("\u0E2A\u0E27"), 0.7f);
  ASSERT_TRUE(thai);
  EXPECT_NE(thai, small);
  EXPECT_GT(thai->getGlyph(0x0E01)->width, 0);
  EXPECT_EQ(thai->getGlyph(U'A')->xadvance, small->getGlyph(U'A')->xadvance);

  // A label takes the small font at scale 1, keeping the rest of its style.
  fw::Label label(latin, fw::LabelStyle(fonts_.getDefaultFont(), fw::Color(1, 0, 0, 1)));
  fonts_.applyTextScale(label, 0.7f);
  EXPECT_EQ(label.getStyle().font, small);
  EXPECT_EQ(label.getStyle().fontColor, fw::Color(1, 0, 0, 1));
  EXPECT_EQ(label.getFontScaleX(), 1.0f);

  std::vector<std::string> released;
  fonts_.disposeAll([&](const char* what, const std::function<void()>& release) {
    released.emplace_back(what);
    release();
  });
  EXPECT_EQ(std::count(released.begin(), released.end(), "BitmapFont"), 5) << "three fonts and two small ones";
}

TEST_F(UiFontsTest, FontsMadeElsewhereAreScaledForSmallText) {
  // No generators here: the label's font is drawn scaled, as before.
  fonts_.setFonts(fonts_.getDefaultFont(), fonts_.getThaiFont(), fonts_.getLaoFont());
  EXPECT_FALSE(fonts_.fontAtScale(std::string("words"), 0.7f));
  fw::Label label("words", fw::LabelStyle(fonts_.getDefaultFont(), fw::Color(1, 1, 1, 1)));
  fonts_.applyTextScale(label, 0.7f);
  EXPECT_EQ(label.getStyle().font, fonts_.getDefaultFont());
  EXPECT_EQ(label.getFontScaleX(), 0.7f);
  // Nor is a size below one pixel made.
  UiFonts built;
  built.buildFonts();
  EXPECT_FALSE(built.fontAtScale(std::string("words"), 0.01f));
}

TEST_F(UiFontsTest, DisposeReleasesASharedFontOnce) {
  fonts_.applyLanguageFont(std::string("th"));
  std::vector<std::string> released;
  fonts_.disposeAll([&](const char* what, const std::function<void()>& release) {
    released.emplace_back(what);
    release();
  });
  EXPECT_EQ(std::count(released.begin(), released.end(), "BitmapFont"), 3);
  EXPECT_EQ(std::count(released.begin(), released.end(), "FreeTypeFontGenerator"), 3);
  EXPECT_FALSE(fonts_.getUiFont());
  EXPECT_FALSE(fonts_.getDefaultFont());
}

}  // namespace
}  // namespace velmar::test
