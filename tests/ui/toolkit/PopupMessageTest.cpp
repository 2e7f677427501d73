/*
 * Follows a pop-up message from its raw text to its place on the stage: the text is cut into
 * tokens, the tokens are wrapped into a table of lines, and one of two overlays shows that table
 * and fades it out again. Wrapping is checked with a font of known widths and against full text
 * layouts. The overlays keep their current popup and host group in static fields that outlive a
 * stage, so tests that show a popup must clear those fields afterwards, through the fixture or by
 * hand.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/ScreenViewport.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"
#include "ui/PopupText.h"
#include "ui/TextWidthMeter.h"

namespace velmar {
namespace {

using Type = RichTextTokenType;

// The code is three separate UTF-16 units, 0xEE, 0x80 and 0x81 + n, not three raw bytes, which is
// why it goes through fromUtf16. icon(0) ends in 0x81 and icon(29) in 0x9E.
std::string icon(int n) {
  std::u16string code{char16_t(0xEE), char16_t(0x80), static_cast<char16_t>(0x81 + n)};
  return fw::TextUtil::fromUtf16(code);
}

// The views may point into temporaries such as icon(3), which live until the calling expression
// ends; the result is a copy of its own.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out.append(part);
  return out;
}

// The labels' texts of each line of a content table.
std::vector<std::vector<std::string>> linesOf(fw::Table& content) {
  std::vector<std::vector<std::string>> lines;
  for (const auto& cell : content.getCells()) {
    auto* line = cell->getActor<fw::Table>();
    if (!line) continue;
    // Added before the pieces are read, so a line without any piece still shows up as an empty
    // list.
    lines.emplace_back();
    for (const auto& item : line->getCells()) {
      if (auto* label = item->getActor<fw::Label>()) {
        lines.back().push_back(label->getText());
      } else if (item->getActor<fw::Image>()) {
        lines.back().push_back("<icon>");
      }
    }
  }
  return lines;
}

TEST(PopupText, TokenizesLinesIconsAndPlainText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<RichTextToken> tokens;
  };
  const auto T = [](std::string t) { return RichTextToken::textToken(std::move(t)); };
  const auto I = [](int n) { return RichTextToken::iconToken(n); };
  const auto N = RichTextToken::newlineToken();
  // The third unit, 0xA0, would be icon 31, which lies beyond the icons, so the three units stay
  // text.
  const std::u16string notIcon{char16_t(0xEE), char16_t(0x80), char16_t(0xA0)};
  // The third unit is absent, so the tokenizer must notice the end of the text before it looks for
  // one.
  const std::u16string cutOff{char16_t(0xEE), char16_t(0x80)};
  const Case cases[] = {
      {"two line feeds", "a\n\nb", {T("a"), N, N, T("b")}},
      {"icon only", icon(0), {I(0)}},
      {"icons 29 and text", joined({"x", icon(29), "y"}), {T("x"), I(29), T("y")}},
      {"third character outside the icons", fw::TextUtil::fromUtf16(notIcon), {T(fw::TextUtil::fromUtf16(notIcon))}},
      {"code cut off at the end", joined({"z", fw::TextUtil::fromUtf16(cutOff)}),
       {T(joined({"z", fw::TextUtil::fromUtf16(cutOff)}))}},
      {"carriage return stays text", "a\r\nb", {T("a\r"), N, T("b")}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PopupText::tokenize(c.text), c.tokens);
  }
  // A line feed at the end gives a newline token and no empty text token after it.
  EXPECT_EQ(PopupMessageUpOverlay::tokenize("a\n"), (std::vector<UpOverlayToken>{T("a"), N}));
  // icon(3) is removed and the line feed stays. icon(40) ends in 0xA9, which is no icon, so it is
  // kept like other text.
  EXPECT_EQ(PopupText::stripIconCodes(joined({"a", icon(3), "\nb", icon(40)})), joined({"a\nb", icon(40)}));
  EXPECT_EQ(PopupText::stripIconCodes(""), "");
}

TEST(PopupText, SplitsTextAtEverySpaceCharacter) {
  // Each space character is a piece of its own, even next to another, so the pieces put together
  // give the text back unchanged.
  const auto pieces = PopupText::splitPieces(u"ab  c\td");
  const std::vector<std::u16string> expected{u"ab", u" ", u" ", u"c", u"\t", u"d"};
  EXPECT_EQ(pieces, expected);
}

class PopupContentTest : public testing::Test {
 protected:
  velmar::test::ToolkitAssets assets;
  // Uses the font from assets, so it has to be declared after it.
  fw::LabelStyle style{assets.font, fw::Color(1, 1, 1, 1)};
};

// With a limit of 20, "ab" and a space take 15 and stay together, but "abc" and a space would take
// 17 + 4 = 21, so there the space opens the next line. Four letters are 23 wide, which limits
// chunks to three. Even when a single letter (5) is wider than the limit (3), one is placed on
// each line, so wrapping always gets on.
TEST_F(PopupContentTest, WrapsWordsAndBreaksOverlongOnes) {
  using Lines = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    std::string text;
    float maxWidth;
    Lines lines;
  };
  // Box font: a word of n letters is 6n - 1 wide, a space 4.
  const Case cases[] = {
      {"fits on one line", "ab cd", 100, {{"ab", " ", "cd"}}},
      // "ab" (11) + " " (4) + "cd" would be 26 > 20: the space stays on the first line.
      {"wraps between words", "ab cd", 20, {{"ab", " "}, {"cd"}}},
      {"a line may begin with a space", "abc  d", 20, {{"abc"}, {" ", " ", "d"}}},
      // Chunks of at most 3 letters (17) fit in 20.
      {"over-long word in chunks", "abcdefgh", 20, {{"abc"}, {"def"}, {"gh"}}},
      {"over-long word after a word", "x abcdefgh", 20, {{"x", " "}, {"abc"}, {"def"}, {"gh"}}},
      {"single characters wider than the line", "abc", 3, {{"a"}, {"b"}, {"c"}}},
      {"empty line between", "a\n\nb", 100, {{"a"}, {}, {"b"}}},
      {"icon then text", icon(2) + "ok", 100, {{"<icon>", "ok"}}},
      // An icon is 12 + 4 wide: it goes to a new line when it would overflow.
      {"icon wraps", "abc" + icon(1), 20, {{"abc"}, {"<icon>"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto content = PopupText::buildContent(c.text, style, c.maxWidth);
    EXPECT_EQ(linesOf(*content), c.lines);
  }
}

TEST_F(PopupContentTest, AnEmptyLineTakesNoHeightAndAnIconIsALineHighSquare) {
  auto content = PopupText::buildContent("a\n\nb", style, 100);
  content->pack();
  // "a" and "b" give 12 each; the empty line between them adds nothing.
  EXPECT_EQ(content->getPrefHeight(), 24);
  auto iconOnly = PopupText::buildContent(icon(5), style, 100);
  iconOnly->pack();
  auto* line = iconOnly->getCells()[0]->getActor<fw::Table>();
  ASSERT_NE(line, nullptr);
  const auto& cell = *line->getCells()[0];
  EXPECT_EQ(cell.prefWidthValue(), 12);
  EXPECT_EQ(cell.prefHeightValue(), 12);
  // The square of 12 plus 4 of space beside it.
  EXPECT_EQ(iconOnly->getPrefWidth(), 16);
  auto* image = cell.getActor<fw::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getScaling(), fw::Scaling::fit);
  // Building the content sets this filter on the shared symbol sheet itself, not on a copy.
  EXPECT_EQ(assets.symbolSheet->getMinFilter(), fw::TextureFilter::Nearest);
}

TEST_F(PopupContentTest, StepwiseMeasuringMatchesALayoutOfTheWholeText) {
  for (const std::string text : {"abc", "a b\tc", "a\rb", " x ", "\t\t", "w\x01x"}) {
    SCOPED_TRACE(text);
    // A meter carries the width from one character to the next, so each text needs a fresh one.
    velmar::TextWidthMeter meter(*assets.font);
    std::string sofar;
    for (char ch : text) {
      sofar.push_back(ch);
      // Without the cast, a char above 127 could turn into a huge code point where char is signed.
      const float stepwise = meter.add(static_cast<unsigned char>(ch));
      // Compared after each character, so prefixes that end in a space, tab or control character
      // are checked too, not just the full text.
      EXPECT_FLOAT_EQ(stepwise, fw::GlyphLayout(*assets.font, sofar).width);
    }
  }
}

// Glyphs of three widths, so chunk boundaries fall unevenly.
class UnevenGlyphs : public fw::GlyphSource {
 public:
  fw::FontMetrics metrics() const override { return {10, -2, 12, 8, 5, 4}; }
  bool loadGlyph(uint32_t codePoint, fw::GlyphBitmap& out) override {
    // The remainder by 3 selects a width of 3, 5 or 7: 'a' (97) is 5 wide, 'b' 7 and 'c' 3.
    out.width = 3 + static_cast<int>(codePoint % 3) * 2;
    out.height = 8;
    out.top = 8;
    out.advance = out.width + 1;
    // One byte per pixel, so the size has to match width * height.
    out.coverage.assign(static_cast<size_t>(out.width * out.height), 255);
    return true;
  }
};

TEST(PopupText, StepwiseChunkMeasuringBreaksLongWordsExactlyAsWholeChunkMeasuring) {
  // Two fonts with equal glyphs are needed because the markup switch belongs to the font's data
  // and would otherwise affect both runs.
  auto stepwise = std::make_shared<fw::BitmapFont>(std::make_shared<UnevenGlyphs>());
  auto whole = std::make_shared<fw::BitmapFont>(std::make_shared<UnevenGlyphs>());
  // Markup on makes the builder measure each chunk with a full layout.
  whole->getData().markupEnabled = true;
  velmar::test::ToolkitAssets assets;
  std::string word;
  // 7 and 26 share no factor, so the word goes through all 26 letters before it repeats, mixing
  // the three glyph widths.
  for (int i = 0; i < 300; ++i) word.push_back(static_cast<char>('a' + (i * 7) % 26));
  // A limit of 4 is narrower than the glyphs of 5 and 7, which forces single-character lines; at
  // 200 many letters fit on a line.
  for (float maxWidth : {4.0f, 9.0f, 23.5f, 60.0f, 200.0f}) {
    SCOPED_TRACE(maxWidth);
    // The short words also test the change from ordinary wrapping to breaking and back.
    const std::string text = "go " + word + " end";
    auto a = PopupText::buildContent(text, fw::LabelStyle(stepwise, fw::Color(1, 1, 1, 1)), maxWidth);
    auto b = PopupText::buildContent(text, fw::LabelStyle(whole, fw::Color(1, 1, 1, 1)), maxWidth);
    const auto lines = linesOf(*a);
    EXPECT_EQ(lines, linesOf(*b));
    // Every chunk of the word fits, unless it is a single character.
    for (const auto& line : lines) {
      for (const auto& piece : line) {
        // A single character is placed even where it is wider than the line, so it is exempt from
        // the limit.
        if (piece.size() > 1) {
          EXPECT_LE(fw::GlyphLayout(*stepwise, piece).width, maxWidth) << piece;
        }
      }
    }
  }
}

// A '[' in a long word under a font that reads colour markup: its chunks
// are measured whole, with the markup read, and still fit the line and
// give back the word.
TEST(PopupText, ALongWordWithMarkupUnderAMarkupFontBreaksIntoChunksThatFit) {
  auto font = std::make_shared<fw::BitmapFont>(std::make_shared<UnevenGlyphs>());
  font->getData().markupEnabled = true;
  velmar::test::ToolkitAssets assets;
  std::string word;
  for (int i = 0; i < 200; ++i) {
    // Adds brackets before letters 20, 60, 100, 140 and 180, so the word has 210 characters.
    if (i % 40 == 20) word += "[[";
    word.push_back(static_cast<char>('a' + (i * 7) % 26));
  }
  for (float maxWidth : {23.5f, 60.0f}) {
    SCOPED_TRACE(maxWidth);
    auto content = PopupText::buildContent(word, fw::LabelStyle(font, fw::Color(1, 1, 1, 1)), maxWidth);
    std::string joined;
    for (const auto& line : linesOf(*content)) {
      // The word has no spaces, so each line holds exactly one chunk.
      ASSERT_EQ(line.size(), 1u);
      joined += line[0];
      if (line[0].size() > 1) {
        EXPECT_LE(fw::GlyphLayout(*font, line[0]).width, maxWidth) << line[0];
      }
    }
    // No character may be lost or doubled at a break, the brackets included.
    EXPECT_EQ(joined, word);
  }
}

// A stage of one unit per pixel over a recording batch.
struct StageOnRecording {
  explicit StageOnRecording(int w, int h) {
    // The members below are initialised before this body runs, so the viewport exists here and has
    // its size before the stage is made.
    viewport->update(w, h, true);
    stage = std::make_unique<fw::Stage>(viewport, batch);
  }
  std::shared_ptr<fw::ScreenViewport> viewport = std::make_shared<fw::ScreenViewport>();
  std::shared_ptr<fw::RecordingBatch> batch = std::make_shared<fw::RecordingBatch>();
  std::unique_ptr<fw::Stage> stage;
};

// Gives each test an 800 x 600 desktop stage and empties the overlays' static fields afterwards,
// so that no popup leaks into the next test.
class PopupOverlayTest : public testing::Test {
 protected:
  // A destructor body runs before the members are destroyed, so the fixture's stage still exists
  // while popups and groups are taken off it.
  ~PopupOverlayTest() override {
    for (auto* p : {&PopupMessageOverlay::currentPopup, &PopupMessageUpOverlay::currentPopup}) {
      if (*p) (*p)->remove();
      p->reset();
    }
    for (auto* g : {&PopupMessageOverlay::overlayGroup, &PopupMessageUpOverlay::overlayGroup}) {
      if (*g) (*g)->remove();
      g->reset();
    }
  }
  // Needs a popup to be showing. The pieces are joined without line breaks, so wrapping does not
  // affect the comparison.
  static std::string shownText() {
    auto* content = PopupMessageOverlay::currentPopup->getCells()[0]->getActor<fw::Table>();
    std::string text;
    for (const auto& line : linesOf(*content)) {
      for (const auto& piece : line) text += piece;
    }
    return text;
  }

  velmar::test::TestApplication app{fw::ApplicationType::Desktop, 800, 600};
  velmar::test::ToolkitAssets assets;
  StageOnRecording screen{800, 600};
};

TEST_F(PopupOverlayTest, FadesInHoldsFadesOutAndRemovesItself) {
  PopupMessageOverlay::show(*screen.stage, "Saved");
  // This copy keeps the popup alive after the overlay lets go of it, so its parent can still be
  // checked at the end.
  auto popup = PopupMessageOverlay::currentPopup;
  ASSERT_NE(popup, nullptr);
  auto* group = popup->getParent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getName(), "PopupMessageOverlay");
  EXPECT_EQ(group->getTouchable(), fw::Touchable::disabled);
  EXPECT_EQ(popup->getColor().a, 0);
  screen.stage->act(0.35f);
  EXPECT_FLOAT_EQ(popup->getColor().a, 1);
  // Three more seconds make 3.35 in all, and the popup must still be there.
  for (int i = 0; i < 30; ++i) screen.stage->act(0.1f);
  EXPECT_EQ(PopupMessageOverlay::currentPopup, popup);
  // Each finished step of the sequence takes one more frame.
  for (int i = 0; i < 8; ++i) screen.stage->act(0.1f);
  EXPECT_EQ(PopupMessageOverlay::currentPopup, nullptr);
  EXPECT_FALSE(popup->hasParent());
  // The host group stays for the next popup.
  EXPECT_EQ(group->getStage(), screen.stage.get());
}

TEST_F(PopupOverlayTest, ANewerTextReplacesTheShownOneAfterItFadesOut) {
  PopupMessageOverlay::show(*screen.stage, "first");
  // While "first" is up, a newer text just waits, and "third" takes the waiting place of "second",
  // which is therefore not shown.
  PopupMessageOverlay::show(*screen.stage, "second");
  PopupMessageOverlay::show(*screen.stage, "third");
  EXPECT_EQ(shownText(), "first");
  for (int i = 0; i < 6; ++i) screen.stage->act(0.1f);
  ASSERT_NE(PopupMessageOverlay::currentPopup, nullptr);
  EXPECT_EQ(shownText(), "third");
  // The replaced popup has left the group, so two never lie on top of each other.
  EXPECT_EQ(PopupMessageOverlay::overlayGroup->getChildren().size(), 1u);
}

TEST_F(PopupOverlayTest, ShowingOnAnotherStageDropsTheOldPopupAtOnce) {
  StageOnRecording other{800, 600};
  PopupMessageOverlay::show(*screen.stage, "old");
  auto old = PopupMessageOverlay::currentPopup;
  PopupMessageOverlay::show(*other.stage, "new");
  // No fade-out here, unlike a new text on the same stage: the old stage may not be acted again.
  EXPECT_FALSE(old->hasParent());
  EXPECT_EQ(PopupMessageOverlay::currentPopup->getStage(), other.stage.get());
  EXPECT_EQ(shownText(), "new");
  EXPECT_EQ(PopupMessageOverlay::overlayGroup->getStage(), other.stage.get());
}

// A front-end screen is freed when the next one is shown; its popup and host
// group stay in the overlay's fields until the next show.
TEST_F(PopupOverlayTest, AShowAfterTheOldStageIsGoneStartsAfresh) {
  {
    // This stage ends with the block, while the static fields still hold its popups, groups and
    // the waiting text.
    StageOnRecording gone{800, 600};
    PopupMessageOverlay::show(*gone.stage, "old");
    PopupMessageUpOverlay::show(*gone.stage, "old top");
    PopupMessageOverlay::show(*gone.stage, "pending");
  }
  PopupMessageOverlay::show(*screen.stage, "new");
  PopupMessageUpOverlay::show(*screen.stage, "new top");
  EXPECT_EQ(PopupMessageOverlay::currentPopup->getStage(), screen.stage.get());
  EXPECT_EQ(PopupMessageUpOverlay::overlayGroup->getStage(), screen.stage.get());
  EXPECT_EQ(shownText(), "new");
  // Five seconds are more than one popup lasts. If "pending" had survived, it would have followed
  // "new" and still be showing now.
  for (int i = 0; i < 50; ++i) screen.stage->act(0.1f);
  EXPECT_EQ(PopupMessageOverlay::currentPopup, nullptr);
  EXPECT_EQ(PopupMessageUpOverlay::currentPopup, nullptr);
}

TEST_F(PopupOverlayTest, TouchesReachTheActorsBeneath) {
  auto below = std::make_shared<fw::Table>();
  below->setBounds(0, 0, 800, 600);
  below->setTouchable(fw::Touchable::enabled);
  // Added before the popup, so it lies beneath it.
  screen.stage->addActor(below);
  PopupMessageOverlay::show(*screen.stage, "over the button");
  screen.stage->act(0.5f);
  auto& popup = *PopupMessageOverlay::currentPopup;
  // The point is the middle of the popup, yet the hit must pass through to the table.
  EXPECT_EQ(screen.stage->hit(popup.getX() + popup.getWidth() / 2, popup.getY() + popup.getHeight() / 2, true),
            below.get());
}

TEST_F(PopupOverlayTest, DesktopPlacementOfBothOverlays) {
  PopupMessageOverlay::show(*screen.stage, "centre");
  PopupMessageUpOverlay::show(*screen.stage, "top");
  auto& centre = *PopupMessageOverlay::currentPopup;
  auto& top = *PopupMessageUpOverlay::currentPopup;
  // The popup's middle is 64 units left of the stage's middle at 400.
  EXPECT_FLOAT_EQ(centre.getX(), 400 - 64 - centre.getWidth() / 2);
  // 40% of the free height lies below this popup, and 80% below the top one.
  EXPECT_FLOAT_EQ(centre.getY(), (600 - centre.getHeight()) * 0.4f);
  EXPECT_FLOAT_EQ(top.getY(), (600 - top.getHeight()) * 0.8f);
  EXPECT_EQ(centre.getScaleX(), 1);
  EXPECT_EQ(PopupMessageUpOverlay::overlayGroup->getName(), "PopupMessageUpOverlay");
  // The top overlay stays in front of actors added after it.
  screen.stage->addActor(std::make_shared<fw::Table>());
  // The table added above is in front for the moment; the next act brings the top overlay's group
  // forward again.
  screen.stage->act(0.01f);
  EXPECT_EQ(screen.stage->getRoot()->getChildren().back(), PopupMessageUpOverlay::overlayGroup);
}

TEST(PopupLayout, ScaleWidthAndPlacementFromTheScreen) {
  using P = PopupLayout::Placement;
  using T = fw::ApplicationType;
  struct Case {
    const char* name;
    P placement;
    T type;
    int gw, gh;
    float scale, maxWidth;
  };
  // The scale is a side divided by 512, kept between 1 and 3.5: 400 would give 0.78 and 2000 would
  // give 3.9. Lines may take 80% of the width (90% for the top placement), divided by the scale
  // because they are measured before the panel is enlarged. The desktop keeps scale 1 and 40%.
  const Case cases[] = {
      {"iPhone portrait 1170", P::Centre, T::iOS, 1170, 2532, 1170 / 512.0f, 1170 * 0.8f / (1170 / 512.0f)},
      {"narrow phone", P::Centre, T::Android, 400, 800, 1, 400 * 0.8f},
      {"large tablet", P::Centre, T::iOS, 2000, 3000, 3.5f, 2000 * 0.8f / 3.5f},
      {"top uses the smaller side", P::Top, T::iOS, 2532, 1170, 1170 / 512.0f, 2532 * 0.9f / (1170 / 512.0f)},
      {"desktop", P::Centre, T::Desktop, 2000, 1000, 1, 2000 * 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stage size equals the pixel size here, so one unit is one pixel.
    const auto layout = PopupLayout::compute(c.placement, c.type, c.gw, c.gh, static_cast<float>(c.gw),
                                             static_cast<float>(c.gh));
    EXPECT_NEAR(layout.scale, c.scale, 1e-4);
    EXPECT_NEAR(layout.maxLineWidth, c.maxWidth, 1e-2);
  }
  const auto mobile = PopupLayout::compute(P::Top, T::iOS, 1024, 1024, 1024, 1024);
  EXPECT_EQ(mobile.scale, 2);
  // At scale 2 a 100 x 50 panel covers 200 x 100. That gives x = 412, and y puts the panel's upper
  // edge at 85% of the height.
  const auto at = mobile.position(P::Top, 1024, 1024, 100, 50);
  EXPECT_FLOAT_EQ(at.x, (1024 - 200) / 2.0f);
  EXPECT_FLOAT_EQ(at.y, 0.85f * 1024 - 100);
  const auto centred = mobile.position(P::Centre, 1024, 1024, 100, 50);
  EXPECT_FLOAT_EQ(centred.y, (1024 - 100) / 2.0f);
}

TEST(PopupOverlayMobile, ThePanelIsScaledAboutItsLowerLeftCorner) {
  velmar::test::TestApplication app(fw::ApplicationType::iOS, 1024, 768);
  velmar::test::ToolkitAssets assets;
  StageOnRecording screen{1024, 768};
  PopupMessageOverlay::show(*screen.stage, "hello");
  auto popup = PopupMessageOverlay::currentPopup;
  // 1024 / 512 is 2: the centred popup goes by the screen's width, as the smaller side of 768
  // would give 1.5.
  EXPECT_EQ(popup->getScaleX(), 2);
  EXPECT_TRUE(popup->isTransform());
  // Scaling from the lower left corner leaves x as the left edge, so centring has to count the
  // width twice.
  EXPECT_FLOAT_EQ(popup->getX(), (1024 - popup->getWidth() * 2) / 2);
  // This test has no fixture to clear the static fields, so it does so itself while its stage is
  // still alive.
  popup->remove();
  PopupMessageOverlay::currentPopup.reset();
  PopupMessageOverlay::overlayGroup->remove();
  PopupMessageOverlay::overlayGroup.reset();
}

}  // namespace
}  // namespace velmar
