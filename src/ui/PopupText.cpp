/*
 * Turns a popup's text into a table of centred lines. buildContent drives the work: tokenize cuts
 * the text into text runs, icons and newlines, and splitPieces cuts each text run into words and
 * single spaces. The pieces are then placed from left to right while x tracks the width used on
 * the current line. A piece that doesn't fit starts a new line, and a word wider than a whole line
 * is cut between characters. The methods share no state; what they need is passed in or local to
 * the call.
 */
#include "ui/PopupText.h"

#include "framework/core/TextUtil.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/graphics/Utf8.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "ui/TextWidthMeter.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

constexpr char16_t kIconFirst = 0x00EE;
constexpr char16_t kIconSecond = 0x0080;
constexpr char16_t kIconBase = 0x0081;

bool isPieceSpace(char16_t c) { return c == ' ' || c == '\t' || c == 0x0B || c == '\f' || c == '\r'; }

// The bound needs all three characters, so a code cut off by the end of the text stays ordinary
// text.
bool isIconCodeAt(std::u16string_view t, size_t i) {
  return i + 2 < t.size() && t[i] == kIconFirst && t[i + 1] == kIconSecond && PopupText::iconIndexOf(t[i + 2]) >= 0;
}

// Measures the whole string through the font's own layout, so kerning or markup that the layout
// handles is counted.
float measure(fw::BitmapFont& font, const std::u16string& text) {
  fw::GlyphLayout layout(font, fw::TextUtil::fromUtf16(text));
  return layout.width;
}

std::shared_ptr<fw::Table> newLine() {
  auto line = std::make_shared<fw::Table>();
  line->center();
  line->defaults().center();
  return line;
}

}  // namespace

// With 30 icons the accepted range is 0x81 to 0x9E: 0x81 gives 0, 0x9E gives 29 and 0x9F gives -1.
int PopupText::iconIndexOf(char16_t third) {
  if (third >= kIconBase && third < kIconBase + kIconCount) return third - kIconBase;
  return -1;
}

// Works in UTF-16 because the icon code is three code units there. Each newline gets its own
// token, so two in a row give two NEWLINE tokens with no text between them. Empty input gives no
// tokens.
std::vector<RichTextToken> PopupText::tokenize(std::string_view utf8) {
  const std::u16string t = fw::TextUtil::toUtf16(utf8);
  std::vector<RichTextToken> tokens;
  std::u16string buffer;
  // Must run before an icon or newline token is pushed, or the text collected before it would come
  // out after it. Skipping an empty buffer avoids empty TEXT tokens.
  auto flush = [&] {
    if (buffer.empty()) return;
    tokens.push_back(RichTextToken::textToken(fw::TextUtil::fromUtf16(buffer)));
    buffer.clear();
  };
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == u'\n') {
      flush();
      tokens.push_back(RichTextToken::newlineToken());
      i += 1;
    } else if (isIconCodeAt(t, i)) {
      flush();
      tokens.push_back(RichTextToken::iconToken(iconIndexOf(t[i + 2])));
      i += 3;
    } else {
      buffer.push_back(t[i]);
      i += 1;
    }
  }
  flush();
  return tokens;
}

// Uses the same test as tokenize, so both agree on what an icon code is. Newlines and spaces are
// kept.
std::string PopupText::stripIconCodes(std::string_view utf8) {
  if (utf8.empty()) return {};
  const std::u16string t = fw::TextUtil::toUtf16(utf8);
  std::u16string out;
  size_t i = 0;
  while (i < t.size()) {
    if (isIconCodeAt(t, i)) {
      i += 3;
    } else {
      out.push_back(t[i]);
      i += 1;
    }
  }
  return fw::TextUtil::fromUtf16(out);
}

// No character is dropped: "ab", two spaces and "c" give four pieces, "ab", " ", " " and "c".
// Joining the pieces restores the text.
std::vector<std::u16string> PopupText::splitPieces(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  std::u16string run;
  for (char16_t c : text) {
    if (isPieceSpace(c)) {
      if (!run.empty()) pieces.push_back(std::move(run));
      // A moved-from string has an unspecified value, so it is cleared before it is filled again.
      run.clear();
      pieces.emplace_back(1, c);
    } else {
      run.push_back(c);
    }
  }
  if (!run.empty()) pieces.push_back(std::move(run));
  return pieces;
}

void PopupText::addLine(fw::Table& content, std::shared_ptr<fw::Table> line) {
  content.add(std::move(line)).center();
  content.row();
}

// A maxWidth narrower than one character still ends, because such a character is placed alone on
// its line. The style must carry a font, which is dereferenced without a check.
std::shared_ptr<fw::Table> PopupText::buildContent(std::string_view text, const fw::LabelStyle& style,
                                                   float maxWidth) {
  auto content = std::make_shared<fw::Table>();
  content->top();
  content->center();
  content->defaults().center();
  fw::BitmapFont& font = *style.font;
  const float lh = font.getLineHeight();
  auto line = newLine();
  float x = 0;

  // Adds the current line even when it is empty, then starts a new one. The lambdas capture line
  // by reference, so addLabel follows the replacement.
  auto breakLine = [&] {
    addLine(*content, line);
    line = newLine();
    x = 0;
  };
  auto addLabel = [&](const std::u16string& piece) {
    auto label = std::make_shared<fw::Label>(fw::TextUtil::fromUtf16(piece), style);
    label->setWrap(false);
    label->setAlignment(1);
    line->add(label).center();
  };

  for (const RichTextToken& token : tokenize(text)) {
    if (token.type == RichTextTokenType::NEWLINE) {
      breakLine();
      continue;
    }
    if (token.type == RichTextTokenType::ICON) {
      // Testing x > 0 keeps an icon wider than maxWidth from leaving an empty line in front of it.
      if (x > 0 && x + lh > maxWidth) breakLine();
      const auto& icons = UiAssets::symbolIcons();
      std::shared_ptr<fw::Image> image;
      if (token.iconId >= 0 && static_cast<size_t>(token.iconId) < icons.size()) {
        const fw::TextureRegion& region = icons[static_cast<size_t>(token.iconId)];
        if (region.getTexture()) {
          region.getTexture()->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
          region.getTexture()->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
        }
        image = std::make_shared<fw::Image>(region, fw::Scaling::fit);
      } else {
        // An icon with no picture still takes its square, so the text around it doesn't shift.
        image = std::make_shared<fw::Image>(std::shared_ptr<fw::Drawable>(), fw::Scaling::fit);
      }
      line->add(image).size(lh, lh).padLeft(2).padRight(2).center();
      // The 4 is the left and right padding of 2 each.
      x += lh + 4;
      continue;
    }
    for (const std::u16string& piece : splitPieces(fw::TextUtil::toUtf16(*token.text))) {
      const float w = measure(font, piece);
      if (w <= maxWidth) {
        // With maxWidth 100, x 70 and a 40 wide word, 110 is too wide: the word opens a new line
        // and x becomes 40.
        if (x > 0 && x + w > maxWidth) breakLine();
        addLabel(piece);
        x += w;
        continue;
      }
      // A piece wider than a whole line is broken into chunks that fit.
      if (line->hasChildren()) breakLine();
      // Colour markup only matters where a '[' is: without one the chunk
      // is measured a character at a time, as for a font without markup.
      const bool incremental = !font.getData().markupEnabled || piece.find(u'[') == std::u16string::npos;
      // Keeps a running width, so a long word isn't laid out again for each added character.
      TextWidthMeter meter(font);
      std::u16string chunk;
      size_t i = 0;
      while (i < piece.size()) {
        // A surrogate pair is one character.
        size_t n = (i + 1 < piece.size() && piece[i] >= 0xD800 && piece[i] <= 0xDBFF) ? 2 : 1;
        std::u16string character = piece.substr(i, n);
        i += n;
        chunk += character;
        float chunkWidth;
        if (incremental) {
          const std::string utf8 = fw::TextUtil::fromUtf16(character);
          size_t pos = 0;
          chunkWidth = meter.width();
          while (pos < utf8.size()) chunkWidth = meter.add(fw::nextCodePoint(utf8, pos));
        } else {
          chunkWidth = measure(font, chunk);
        }
        // The character that overflowed is carried over. With maxWidth 100 and characters 30 wide,
        // the fourth makes 120: three go into a label and the fourth starts the next chunk.
        if (chunkWidth > maxWidth) {
          if (chunk.size() > character.size()) {
            addLabel(chunk.substr(0, chunk.size() - character.size()));
            breakLine();
            chunk = character;
            meter.reset();
            // The carried character is already in the chunk, so the fresh meter has to count it
            // too.
            if (incremental) {
              const std::string utf8 = fw::TextUtil::fromUtf16(character);
              size_t pos = 0;
              while (pos < utf8.size()) meter.add(fw::nextCodePoint(utf8, pos));
            }
          } else {
            // A single character wider than the line can't be split, so it gets a line to itself.
            addLabel(chunk);
            breakLine();
            chunk.clear();
            meter.reset();
          }
          x = 0;
        }
      }
      if (!chunk.empty()) {
        addLabel(chunk);
        // The rest of the word stays on the open line, and x takes its width so the next piece can
        // follow it.
        x = incremental ? meter.width() : measure(font, chunk);
      }
    }
  }
  // The last line is added only if it holds something, so a text ending in a newline gets no extra
  // row.
  if (line->hasChildren()) addLine(*content, line);
  return content;
}

}  // namespace velmar
