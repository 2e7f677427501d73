/*
 * Builds an actor from marked-up menu text. RichText::build takes a leading colour off the text
 * and returns a plain label if no markup is left. Otherwise it picks one font for the whole text,
 * splits it at newlines and gives each line to its own LineBuilder, whose row goes into a table.
 * LineBuilder walks the line once, collecting ordinary characters and flushing them as labels
 * before each colour switch, icon or item. The scanning functions iconIndexAt and numericCodeEnd
 * are shared by detection, stripping and building, so the three agree on what a code is.
 */
#include "ui/RichText.h"

#include <vector>

#include "assets/Assets.h"
#include "assets/ItemLoader.h"
#include "core/ClientUtils.h"
#include "ui/ClientUtilsUi.h"
#include "framework/core/Numbers.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/HorizontalGroup.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "ui/AnimatedIconImage.h"
#include "ui/UiAssets.h"

namespace velmar {

namespace {

constexpr char16_t kRed = 2, kBlue = 3, kGreen = 4, kGold = 5, kItem = 6;

// Gives no value for ordinary characters and for kItem, which is how build tells a colour switch
// from the rest.
std::optional<fw::Color> switchColor(char16_t c) {
  switch (c) {
    case kRed:
      return fw::Color(1, 0, 0, 1);
    case kBlue:
      return fw::Color(0.35f, 0.65f, 1, 1);
    case kGreen:
      return fw::Color(0, 1, 0, 1);
    case kGold:
      return fw::Color(1, 0.85f, 0.2f, 1);
    default:
      return std::nullopt;
  }
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Icon numbers run through two tables: 29 is the last symbol, and 30 becomes index 0 of the skill
// icons. Returns null when the table has no such entry.
const fw::TextureRegion* iconRegion(int n) {
  const auto& table = n < RichText::kSymbolIcons ? UiAssets::symbolIcons() : UiAssets::skillIcons();
  const int index = n < RichText::kSymbolIcons ? n : n - RichText::kSymbolIcons;
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(index)];
}

// One line of a rich text: labels, icons and item pictures in a row.
class LineBuilder {
 public:
  LineBuilder(std::shared_ptr<fw::BitmapFont> font, const fw::Color& base, int halign, bool wrap, float scale)
      : font_(std::move(font)), style_(font_, base), scale_(scale) {
    group_ = std::make_shared<fw::HorizontalGroup>();
    group_->space(0);
    group_->wrap(wrap);
    group_->wrapSpace(0);
    group_->align(halign | 4);
    group_->rowAlign(halign | 4);
    // Icons and item pictures are sized from this, so they grow with the text scale.
    lineHeight_ = font_->getLineHeight() * scale_;
  }

  // Each branch flushes first, which keeps labels and pictures in reading order and gives the
  // collected text the colour that held before the switch. A code that doesn't match falls through
  // and is kept as text.
  void build(std::u16string_view line) {
    size_t j = 0;
    while (j < line.size()) {
      const char16_t c = line[j];
      if (auto color = switchColor(c)) {
        flush();
        style_ = fw::LabelStyle(font_, *color);
        j += 1;
        continue;
      }
      const int n = RichText::iconIndexAt(line, j);
      if (n >= 0) {
        flush();
        addIcon(n);
        j += 3;
        continue;
      }
      const int e = RichText::numericCodeEnd(line, j);
      if (e >= 1) {
        flush();
        // e is one past the closing kItem, so the digits lie between j + 1 and e - 1. For kItem
        // "42" kItem at j = 0, e is 4 and substr(1, 2) gives "42".
        addItem(line.substr(j + 1, static_cast<size_t>(e) - j - 2));
        j = static_cast<size_t>(e);
        continue;
      }
      buffer_.push_back(c);
      j += 1;
    }
    flush();
  }

  std::shared_ptr<fw::HorizontalGroup> group() const { return group_; }

 private:
  // Words keep their trailing space, so a wrapping group breaks between them.
  void flush() {
    // Cuts after each space: "go to x" becomes "go ", "to " and "x". Text without a closing space
    // is added after the loop.
    if (buffer_.empty()) return;
    size_t start = 0;
    for (size_t k = 0; k < buffer_.size(); ++k) {
      if (buffer_[k] == u' ') {
        addLabel(buffer_.substr(start, k + 1 - start));
        start = k + 1;
      }
    }
    if (start < buffer_.size()) addLabel(buffer_.substr(start));
    buffer_.clear();
  }

  void addLabel(const std::u16string& piece) {
    auto label = std::make_shared<fw::Label>(fw::TextUtil::fromUtf16(piece), style_);
    label->setFontScale(scale_);
    label->setWrap(false);
    // Labels ignore touches, so they don't take input meant for the actor behind them.
    label->setTouchable(fw::Touchable::disabled);
    group_->addActor(label);
  }

  void addIcon(int n) {
    const fw::TextureRegion* region = iconRegion(n);
    if (!region) return;
    // With a line height of 20, icon 28 is 24 high, icon 70 about 33.4 and an ordinary icon 20.
    const float size = RichText::isLargeIcon(n) ? lineHeight_ * RichText::largeIconScale(n) : lineHeight_;
    auto image = std::make_shared<fw::Image>(*region, fw::Scaling::fit);
    auto box = std::make_shared<fw::Container>(image);
    box->size(size).center();
    if (n >= RichText::kSymbolIcons) box->padRight(5);
    group_->addActor(box);
  }

  // Digits that don't parse, an id below 1, a missing loader and an unknown item all leave the
  // picture out, while the rest of the line is still built.
  void addItem(std::u16string_view digits) {
    int32_t id = 0;
    if (!fw::Numbers::parseInt(fw::TextUtil::fromUtf16(digits), id)) id = 0;
    if (id < 1) return;
    auto loader = Assets::getItemLoader();
    if (!loader) return;
    const ItemAnimation* item = loader->getItem(id);
    if (!item) return;
    // The source keeps the catalogue it reads from alive.
    auto image = std::make_shared<AnimatedIconImage>(
        [loader, item](float t) { return item->getFrameAt(t); }, item->getFrameAt(0));
    image->setScaling(fw::Scaling::fit);
    auto box = std::make_shared<fw::Container>(image);
    box->size(lineHeight_ * 1.35f).center().padLeft(2).padRight(2);
    group_->addActor(box);
  }

  // Must stay declared before style_: members are initialised in declaration order, and style_ is
  // built from font_.
  std::shared_ptr<fw::BitmapFont> font_;
  fw::LabelStyle style_;
  float scale_;
  float lineHeight_;
  std::shared_ptr<fw::HorizontalGroup> group_;
  std::u16string buffer_;
};

}  // namespace

// Read from the loaded table on each call, so the same code can be text before the skill icons
// load and an icon afterwards.
int RichText::iconLimit() { return kSymbolIcons + static_cast<int>(UiAssets::skillIcons().size()); }

int RichText::iconIndexAt(std::u16string_view t, size_t i) {
  if (i + 2 >= t.size()) return -1;
  if (t[i] != 0xEE || t[i + 1] != 0x80) return -1;
  // Only the low byte of the third unit counts. 0x81 gives 0, and 0x9F gives 30, which is valid
  // only if a skill icon is loaded.
  const int n = static_cast<int>(t[i + 2] & 0xFF) - 0x81;
  return n >= 0 && n < iconLimit() ? n : -1;
}

// Returns the index just past the code, or -1. At least one digit and the closing kItem are
// required. Any valid end is 3 or more, so callers can test e >= 1.
int RichText::numericCodeEnd(std::u16string_view t, size_t i) {
  if (i >= t.size() || t[i] != kItem) return -1;
  size_t j = i + 1;
  while (j < t.size() && isDigit(t[j])) ++j;
  if (j == i + 1 || j >= t.size() || t[j] != kItem) return -1;
  return static_cast<int>(j + 1);
}

// A newline isn't markup, so plain text of several lines stays a single label.
bool RichText::hasRichMarkup(std::u16string_view t) {
  for (size_t i = 0; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c == kRed || c == kBlue || c == kGreen || c == kGold || c == kItem) return true;
    if (iconIndexAt(t, i) >= 0) return true;
  }
  return false;
}

// Removes icon and item codes only; build uses the result to choose a font for the characters that
// will be shown as text.
std::u16string RichText::stripMarkup(std::u16string_view t) {
  std::u16string out;
  size_t i = 0;
  while (i < t.size()) {
    if (iconIndexAt(t, i) >= 0) {
      i += 3;
      continue;
    }
    const int e = numericCodeEnd(t, i);
    if (e >= 1) {
      i = static_cast<size_t>(e);
      continue;
    }
    out.push_back(t[i]);
    i += 1;
  }
  return out;
}

bool RichText::isLargeIcon(int n) { return n == 28 || n == 29 || n == 70 || n == 71; }

float RichText::largeIconScale(int n) { return n == 70 || n == 71 ? 1.6695653f : 1.2f; }

std::shared_ptr<fw::Actor> RichText::build(std::string_view utf8, int alignment, bool wrap, float scale) {
  std::u16string text = fw::TextUtil::toUtf16(utf8);
  fw::Color base(1, 1, 1, 1);
  // Taking the leading colour off here lets a text that is merely coloured throughout use the
  // plain label path. It also becomes the starting colour of every line.
  if (!text.empty() && (text[0] == kRed || text[0] == kBlue || text[0] == kGreen)) {
    base = *switchColor(text[0]);
    text.erase(0, 1);
  }
  if (!hasRichMarkup(text)) {
    auto label = ClientUtilsUi::newLabel(fw::TextUtil::fromUtf16(text), base, wrap, alignment);
    label->setFontScale(scale);
    return label;
  }
  auto font = Assets::fontFor(fw::TextUtil::fromUtf16(stripMarkup(text)));
  auto table = std::make_shared<fw::Table>();
  table->align(2 | 8);
  table->setTouchable(fw::Touchable::disabled);
  // Any alignment other than 16 or 1 is treated as 8.
  const int halign = alignment == 16 ? 16 : alignment == 1 ? 1 : 8;

  // These are views into text, so text must not change until the lines are built.
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  // Runs one step past the last character to close the final line. "a\nb" gives two lines, and a
  // trailing newline gives an empty last one.
  for (size_t k = 0; k <= text.size(); ++k) {
    if (k == text.size() || text[k] == u'\n') {
      lines.emplace_back(std::u16string_view(text).substr(start, k - start));
      start = k + 1;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // A new builder per line starts again from the base colour, so a colour switch doesn't carry
    // over a newline.
    LineBuilder line(font, base, halign, wrap, scale);
    line.build(lines[i]);
    table->add(line.group()).growX().left().padTop(i == 0 ? 0 : 5);
    table->row();
  }
  return table;
}

}  // namespace velmar
