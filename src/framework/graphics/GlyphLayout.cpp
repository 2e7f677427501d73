#include "framework/graphics/GlyphLayout.h"

#include <algorithm>
#include <vector>

#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/Utf8.h"

namespace fw {

namespace {

struct Item {
  uint32_t codePoint;
  const Glyph* glyph;
  Color color;
};

bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

// Reads a markup tag starting at text[pos] == '['. Returns true and moves pos
// past the tag when it is one; colour changes go to the stack.
bool readTag(std::string_view text, size_t& pos, std::vector<Color>& stack) {
  size_t close = text.find(']', pos + 1);
  if (close == std::string_view::npos) return false;
  std::string_view tag = text.substr(pos + 1, close - pos - 1);
  if (tag.empty()) {
    if (stack.size() > 1) stack.pop_back();
    pos = close + 1;
    return true;
  }
  std::optional<Color> color;
  if (tag.front() == '#') {
    if (tag.size() == 7 || tag.size() == 9) color = Color::tryParseHex(tag);
  } else {
    color = Colors::get(tag);
  }
  if (!color) return false;
  stack.push_back(*color);
  pos = close + 1;
  return true;
}

// Splits the text into lines of glyphs, reading markup when enabled.
std::vector<std::vector<Item>> readLines(BitmapFont& font, std::string_view text, const Color& color,
                                         bool markupWanted) {
  std::vector<std::vector<Item>> lines(1);
  // Most texts are one line: its glyphs go in without regrowing.
  lines.back().reserve(text.size());
  std::vector<Color> stack{color};
  bool markup = markupWanted || font.getData().markupEnabled;
  size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    if (markup && c == '[') {
      if (pos + 1 < text.size() && text[pos + 1] == '[') {
        pos += 2;
        if (const Glyph* g = font.getGlyph('[')) lines.back().push_back({'[', g, stack.back()});
        continue;
      }
      if (readTag(text, pos, stack)) continue;
    }
    if (c == '\n') {
      lines.emplace_back();
      ++pos;
      continue;
    }
    uint32_t cp = nextCodePoint(text, pos);
    if (cp == '\r' || (cp < 0x20 && cp != '\t')) continue;
    const Glyph* glyph = font.getGlyph(cp == '\t' ? ' ' : cp);
    if (glyph) lines.back().push_back({cp, glyph, stack.back()});
  }
  return lines;
}

struct Placed {
  std::vector<Item> items;
  std::vector<float> x;  // pen position of each item
  float width = 0;
};

// Pen positions along the line, kerning included; the width ends at the
// last glyph's visible right edge.
Placed place(BitmapFont& font, std::vector<Item> items) {
  Placed line;
  float scaleX = font.getData().getScaleX();
  float pen = 0;
  line.x.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) pen += static_cast<float>(font.getKerning(items[i - 1].codePoint, items[i].codePoint)) * scaleX;
    line.x.push_back(pen);
    pen += static_cast<float>(items[i].glyph->xadvance) * scaleX;
  }
  if (!items.empty()) {
    const Glyph* last = items.back().glyph;
    float end = last->width > 0 ? static_cast<float>(last->xoffset + last->width) * scaleX
                                : static_cast<float>(last->xadvance) * scaleX;
    line.width = line.x.back() + std::max(end, 0.0f);
  }
  line.items = std::move(items);
  return line;
}

float itemRight(const Placed& line, size_t i, float scaleX) {
  const Glyph* g = line.items[i].glyph;
  float extent = g->width > 0 ? static_cast<float>(g->xoffset + g->width) : static_cast<float>(g->xadvance);
  return line.x[i] + extent * scaleX;
}

// Greedy wrapping at spaces; a word longer than the width is broken. One
// pass over pen positions of the whole line.
std::vector<std::vector<Item>> wrapLine(BitmapFont& font, std::vector<Item> items, float targetWidth) {
  std::vector<std::vector<Item>> out;
  float scaleX = font.getData().getScaleX();
  Placed all = place(font, std::move(items));
  const size_t n = all.items.size();
  auto space = [&](size_t i) { return isSpace(all.items[i].codePoint); };
  size_t start = 0;
  while (true) {
    size_t overflow = start;
    while (overflow < n && (overflow == start || itemRight(all, overflow, scaleX) - all.x[start] <= targetWidth)) {
      ++overflow;
    }
    if (overflow >= n) {
      out.emplace_back(all.items.begin() + static_cast<std::ptrdiff_t>(start), all.items.end());
      break;
    }
    // Break at the last space at or before the overflowing glyph that has
    // something to its left on this line.
    size_t breakAt = overflow;
    while (breakAt > start && !space(breakAt)) --breakAt;
    size_t lineEnd = breakAt;
    while (lineEnd > start && space(lineEnd - 1)) --lineEnd;
    size_t next;
    if (space(breakAt) && lineEnd > start) {
      next = breakAt;
      while (next < n && space(next)) ++next;
    } else {
      lineEnd = overflow;
      next = overflow;
    }
    out.emplace_back(all.items.begin() + static_cast<std::ptrdiff_t>(start),
                     all.items.begin() + static_cast<std::ptrdiff_t>(lineEnd));
    start = next;
    if (start >= n) break;
  }
  return out;
}

// Cuts the line so that it and the truncate text fit the width.
std::vector<Item> truncateLine(BitmapFont& font, std::vector<Item> items, float targetWidth, std::string_view truncate,
                               const Color& color) {
  if (place(font, items).width <= targetWidth) return items;
  std::vector<Item> suffix;
  size_t pos = 0;
  while (pos < truncate.size()) {
    uint32_t cp = nextCodePoint(truncate, pos);
    if (const Glyph* g = font.getGlyph(cp)) suffix.push_back({cp, g, color});
  }
  float suffixWidth = place(font, suffix).width;
  // A prefix's pen positions are the whole line's, so one placement finds
  // the longest prefix that leaves room for the suffix (cutting glyph by
  // glyph and placing again made a long text take minutes).
  const float scaleX = font.getData().getScaleX();
  const Placed whole = place(font, items);
  size_t keep = items.size();
  while (keep > 0) {
    --keep;
    float advance = 0;
    if (keep > 0) advance = whole.x[keep - 1] + static_cast<float>(whole.items[keep - 1].glyph->xadvance) * scaleX;
    if (advance + suffixWidth <= targetWidth) break;
  }
  items.resize(keep);
  Color suffixColor = items.empty() ? color : items.back().color;
  for (auto& s : suffix) s.color = suffixColor;
  items.insert(items.end(), suffix.begin(), suffix.end());
  return items;
}

}  // namespace

void GlyphLayout::reset() {
  width = 0;
  height = 0;
  runs.clear();
  font = nullptr;
}

void GlyphLayout::setText(BitmapFont& f, std::string_view text) {
  setText(f, text, f.getColor(), 0, Align::left, false);
}

namespace {

// The text's lines of glyphs, each wrapped or cut to the width as asked.
std::vector<std::vector<Item>> lineItems(BitmapFont& f, std::string_view text, const Color& color, float targetWidth,
                                         bool wrap, std::optional<std::string_view> truncate, bool markup) {
  if (truncate) wrap = false;
  std::vector<std::vector<Item>> lines;
  for (auto& line : readLines(f, text, color, markup)) {
    if (truncate && targetWidth > 0) {
      lines.push_back(truncateLine(f, std::move(line), targetWidth, *truncate, color));
    } else if (wrap && targetWidth > 0) {
      for (auto& wrapped : wrapLine(f, std::move(line), targetWidth)) lines.push_back(std::move(wrapped));
    } else {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

// A text without line breaks and without markup to read lays out as one
// line of glyphs in order: walked here without the general path's lists,
// with the same arithmetic, so both give the same layout to the bit.
bool isPlainText(const BitmapFont& f, std::string_view text, bool markupWanted) {
  if (text.find('\n') != std::string_view::npos) return false;
  const bool markup = markupWanted || f.getData().markupEnabled;
  return !markup || text.find('[') == std::string_view::npos;
}

struct PlainLine {
  bool empty = true;
  float width = 0;          // what place() gives the line
  float lastX = 0;          // pen position of the last glyph
  float lastRight = 0;      // itemRight() of the last glyph
  float lastExtent = 0;     // the last glyph's scaled extent from its pen position
  float furthestLater = 0;  // the largest itemRight() after the first glyph
};

// Each glyph of a plain text goes to visit(glyph, pen position), as
// readLines and place would give them.
template <typename Visit>
PlainLine walkPlainText(BitmapFont& font, std::string_view text, Visit visit) {
  PlainLine line;
  const float scaleX = font.getData().getScaleX();
  float pen = 0;
  uint32_t previous = 0;
  const Glyph* last = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    const uint32_t cp = nextCodePoint(text, pos);
    if (cp == '\r' || (cp < 0x20 && cp != '\t')) continue;
    const Glyph* glyph = font.getGlyph(cp == '\t' ? ' ' : cp);
    if (!glyph) continue;
    if (last) pen += static_cast<float>(font.getKerning(previous, cp)) * scaleX;
    visit(glyph, pen);
    const float extent =
        glyph->width > 0 ? static_cast<float>(glyph->xoffset + glyph->width) : static_cast<float>(glyph->xadvance);
    const float right = pen + extent * scaleX;
    if (last) line.furthestLater = std::max(line.furthestLater, right);
    line.lastX = pen;
    line.lastRight = right;
    line.lastExtent = extent * scaleX;
    last = glyph;
    previous = cp;
    pen += static_cast<float>(glyph->xadvance) * scaleX;
  }
  if (last) {
    line.empty = false;
    line.width = line.lastX + std::max(line.lastExtent, 0.0f);
  }
  return line;
}

// Whether wrapping would break the line (wrapLine keeps the first glyph on
// a line whatever its width).
bool wrapBreaks(const PlainLine& line, float targetWidth, bool wrap) {
  return wrap && targetWidth > 0 && line.furthestLater > targetWidth;
}

}  // namespace

GlyphLayout::Extent GlyphLayout::measure(BitmapFont& f, std::string_view text, float targetWidth, bool wrap,
                                         bool markup) {
  if (isPlainText(f, text, markup)) {
    const PlainLine line = walkPlainText(f, text, [](const Glyph*, float) {});
    if (!wrapBreaks(line, targetWidth, wrap)) {
      return Extent{std::max(0.0f, line.width), f.getData().getCapHeight()};
    }
  }
  std::vector<std::vector<Item>> lines = lineItems(f, text, Color(1, 1, 1, 1), targetWidth, wrap, std::nullopt, markup);
  Extent extent;
  for (auto& line : lines) extent.width = std::max(extent.width, place(f, std::move(line)).width);
  const BitmapFont::Data& data = f.getData();
  extent.height = data.getCapHeight() + static_cast<float>(lines.size() - 1) * data.getLineHeight();
  return extent;
}

void GlyphLayout::setText(BitmapFont& f, std::string_view text, const Color& color, float targetWidth, int halign,
                          bool wrap, std::optional<std::string_view> truncate) {
  const bool cut = truncate && targetWidth > 0;
  if (!cut && isPlainText(f, text, markup) && setPlainText(f, text, color, targetWidth, halign, wrap && !truncate)) {
    return;
  }
  reset();
  font = &f;
  const BitmapFont::Data& data = f.getData();
  std::vector<std::vector<Item>> lines = lineItems(f, text, color, targetWidth, wrap, truncate, markup);

  float lineHeight = data.getLineHeight();
  for (size_t index = 0; index < lines.size(); ++index) {
    Placed line = place(f, std::move(lines[index]));
    width = std::max(width, line.width);
    float offset = 0;
    if (Align::isRight(halign)) {
      offset = targetWidth - line.width;
    } else if (Align::isCenterHorizontal(halign)) {
      offset = (targetWidth - line.width) / 2;
    }
    float baseline = -data.getCapHeight() - static_cast<float>(index) * lineHeight;
    for (size_t i = 0; i < line.items.size(); ++i) {
      if (runs.empty() || i == 0 || !(runs.back().color == line.items[i].color)) {
        GlyphRun& run = runs.emplace_back();
        run.x = offset + line.x[i];
        run.y = baseline;
        run.color = line.items[i].color;
        // A line's first run most often holds the whole line.
        if (i == 0) {
          run.glyphs.reserve(line.items.size());
          run.xpositions.reserve(line.items.size());
        }
      }
      GlyphRun& run = runs.back();
      run.glyphs.push_back(line.items[i].glyph);
      run.xpositions.push_back(offset + line.x[i] - run.x);
      run.width = line.x[i] - (run.x - offset) + itemRight(line, i, data.getScaleX()) - line.x[i];
    }
  }
  height = data.getCapHeight() + static_cast<float>(lines.size() - 1) * lineHeight;
}

bool GlyphLayout::setPlainText(BitmapFont& f, std::string_view text, const Color& color, float targetWidth, int halign,
                               bool wrap) {
  // The first run's lists are kept, so laying a label out again allocates
  // nothing.
  if (runs.empty()) runs.emplace_back();
  runs.resize(1);
  GlyphRun& run = runs.front();
  run.glyphs.clear();
  run.xpositions.clear();
  // At most a glyph per byte.
  run.glyphs.reserve(text.size());
  run.xpositions.reserve(text.size());
  const PlainLine line = walkPlainText(f, text, [&run](const Glyph* glyph, float x) {
    run.glyphs.push_back(glyph);
    run.xpositions.push_back(x);
  });
  if (wrapBreaks(line, targetWidth, wrap)) return false;
  font = &f;
  const BitmapFont::Data& data = f.getData();
  width = std::max(0.0f, line.width);
  height = data.getCapHeight();
  if (line.empty) {
    runs.clear();
    return true;
  }
  float offset = 0;
  if (Align::isRight(halign)) {
    offset = targetWidth - line.width;
  } else if (Align::isCenterHorizontal(halign)) {
    offset = (targetWidth - line.width) / 2;
  }
  // As the general path computes them: positions relative to the run.
  run.x = offset + run.xpositions.front();
  run.y = -data.getCapHeight();
  run.color = color;
  for (float& x : run.xpositions) x = offset + x - run.x;
  run.width = line.lastX - (run.x - offset) + line.lastRight - line.lastX;
  return true;
}

}  // namespace fw
