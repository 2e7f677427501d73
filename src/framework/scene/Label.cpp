/*
 * Measures, lays out and draws a text with a shared font. Setters bump a content counter and
 * invalidate; measuring and layout each remember the inputs they last ran with and skip the work
 * when these are unchanged. Layout stores the glyphs and the text's position, which draw uses
 * after validating. Code that reads font metrics for this label runs inside a FontScaleScope, so
 * that it sees the label's scale.
 */
#include "framework/scene/Label.h"

#include <stdexcept>

#include "framework/graphics/Align.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/Drawable.h"

namespace fw {

// The font is shared: the label's own scale applies only while it lays out
// or draws, and the font's scale is put back afterwards.
class Label::FontScaleScope {
 public:
  explicit FontScaleScope(const Label& label) : font_(*label.style_.font) {
    oldX_ = font_.getScaleX();
    oldY_ = font_.getScaleY();
    // Scopes may nest, as when layout asks for the preferred height: the inner one finds the scale
    // already applied and neither sets nor restores it.
    active_ = label.fontScaleChanged_ && (oldX_ != label.fontScaleX_ || oldY_ != label.fontScaleY_);
    if (active_) font_.getData().setScale(label.fontScaleX_, label.fontScaleY_);
  }
  ~FontScaleScope() {
    if (active_) font_.getData().setScale(oldX_, oldY_);
  }
  FontScaleScope(const FontScaleScope&) = delete;
  FontScaleScope& operator=(const FontScaleScope&) = delete;

 private:
  BitmapFont& font_;
  float oldX_, oldY_;
  bool active_;
};

Label::Label(std::string_view text, LabelStyle style) : text_(text) {
  setStyle(std::move(style));
  setSize(getPrefWidth(), getPrefHeight());
}

void Label::setStyle(LabelStyle style) {
  // Checked before the assignment, so a rejected style leaves the old one in place. The other
  // methods dereference the font without a test and rely on this.
  if (!style.font) throw std::invalid_argument("Label style without a font");
  style_ = std::move(style);
  contentChanged();
  invalidateHierarchy();
}

void Label::setText(std::string_view text) {
  if (text_ == text) return;
  text_ = std::string(text);
  contentChanged();
  invalidateHierarchy();
}

void Label::setWrap(bool wrap) {
  if (wrap_ == wrap) return;
  wrap_ = wrap;
  contentChanged();
  invalidateHierarchy();
}

void Label::setAlignment(int labelAlign, int lineAlign) {
  labelAlign_ = labelAlign;
  // Only the horizontal part is kept; anything neither left nor right becomes centre.
  if (Align::isLeft(lineAlign)) {
    lineAlign_ = Align::left;
  } else if (Align::isRight(lineAlign)) {
    lineAlign_ = Align::right;
  } else {
    lineAlign_ = Align::center;
  }
  contentChanged();
  // Alignment leaves the preferred size alone, so the parents need no new layout.
  invalidate();
}

void Label::setMarkup(bool markup) {
  if (layout_.markup == markup) return;
  layout_.markup = markup;
  contentChanged();
  invalidateHierarchy();
}

void Label::setEllipsis(bool ellipsis) {
  if (ellipsis) {
    ellipsis_ = "...";
  } else {
    ellipsis_.reset();
  }
  contentChanged();
  invalidateHierarchy();
}

void Label::setEllipsis(std::string ellipsis) {
  ellipsis_ = std::move(ellipsis);
  contentChanged();
  invalidateHierarchy();
}

void Label::setFontScale(float scaleX, float scaleY) {
  if (!(scaleX != 0 && scaleY != 0)) throw std::invalid_argument("Label font scale of 0");
  // The first call goes through even for a scale of 1, because from then on the label's scale
  // replaces the font's own.
  if (fontScaleChanged_ && fontScaleX_ == scaleX && fontScaleY_ == scaleY) return;
  fontScaleChanged_ = true;
  fontScaleX_ = scaleX;
  fontScaleY_ = scaleY;
  contentChanged();
  invalidateHierarchy();
}

void Label::invalidate() {
  prefSizeInvalid_ = true;
  Widget::invalidate();
}

Label::LayoutInputs Label::inputsNow(float width, float height) const {
  // Reads the font's current scale, so call it with the FontScaleScope already open.
  const BitmapFont& font = *style_.font;
  return LayoutInputs{content_, &font, font.getScaleX(), font.getScaleY(), font.getData().markupEnabled, width, height};
}

void Label::computePrefSize() {
  prefSizeInvalid_ = false;
  BitmapFont& font = *style_.font;
  FontScaleScope scope(*this);
  // Only a wrapped text's measure depends on the label's width.
  const LayoutInputs inputs = inputsNow(wrap_ && !ellipsis_ ? getWidth() : -1, -1);
  // Invalidation alone does not force a new measure: with equal inputs prefWidth_ and prefHeight_
  // still hold.
  if (measured_ == inputs) return;
  measured_ = inputs;
  GlyphLayout::Extent measure;
  if (wrap_ && !ellipsis_) {
    float width = getWidth();
    if (const auto& bg = style_.background) {
      // Wraps at the width inside the background: a label 100 wide with insets of 10 on both sides
      // measures at 80.
      width = std::max(width, bg->getMinWidth()) - bg->getLeftWidth() - bg->getRightWidth();
    }
    measure = GlyphLayout::measure(font, text_, width, true, layout_.markup);
  } else {
    measure = GlyphLayout::measure(font, text_, 0, false, layout_.markup);
  }
  prefWidth_ = measure.width;
  // Room for descenders below and as much above.
  prefHeight_ = measure.height - font.getDescent() * 2;
}

float Label::getPrefWidth() {
  if (wrap_) return 0;
  if (prefSizeInvalid_) computePrefSize();
  float width = prefWidth_;
  if (const auto& bg = style_.background) {
    width = std::max(width + bg->getLeftWidth() + bg->getRightWidth(), bg->getMinWidth());
  }
  return width;
}

float Label::getPrefHeight() {
  if (prefSizeInvalid_) computePrefSize();
  float height = prefHeight_;
  if (const auto& bg = style_.background) {
    height = std::max(height + bg->getTopHeight() + bg->getBottomHeight(), bg->getMinHeight());
  }
  return height;
}

void Label::layout() {
  BitmapFont& font = *style_.font;
  FontScaleScope scope(*this);

  bool wrap = wrap_ && !ellipsis_;
  if (wrap) {
    float prefHeight = getPrefHeight();
    // The height follows the width just given, so the parents must lay out again when it changes.
    // Storing it first keeps a later pass with the same height from asking again.
    if (prefHeight != lastPrefHeight_) {
      lastPrefHeight_ = prefHeight;
      invalidateHierarchy();
    }
  }
  const LayoutInputs inputs = inputsNow(getWidth(), getHeight());
  // The glyphs, textX_ and textY_ of the earlier pass stay valid.
  if (laidOut_ == inputs) return;
  laidOut_ = inputs;

  float width = getWidth(), height = getHeight();
  float x = 0, y = 0;
  if (const auto& bg = style_.background) {
    x = bg->getLeftWidth();
    y = bg->getBottomHeight();
    width -= bg->getLeftWidth() + bg->getRightWidth();
    height -= bg->getBottomHeight() + bg->getTopHeight();
  }

  std::optional<std::string_view> truncate;
  if (ellipsis_) truncate = std::string_view(*ellipsis_);
  float textWidth, textHeight;
  if (wrap || text_.find('\n') != std::string::npos) {
    // This first pass finds the size of the text block, which labelAlign_ then places: a block 60
    // wide in a width of 100 starts at 20 when centred.
    layout_.setText(font, text_, Color(1, 1, 1, 1), width, lineAlign_, wrap, truncate);
    textWidth = layout_.width;
    textHeight = layout_.height;
    if (!Align::isLeft(labelAlign_)) {
      if (Align::isRight(labelAlign_)) {
        x += width - textWidth;
      } else {
        x += (width - textWidth) / 2;
      }
    }
  } else {
    // A single line takes the whole width as its block, so lineAlign_ alone decides its horizontal
    // place.
    textWidth = width;
    textHeight = font.getCapHeight();
  }

  if (Align::isTop(labelAlign_)) {
    y += height - textHeight + font.getDescent();
  } else if (Align::isBottom(labelAlign_)) {
    y -= font.getDescent();
  } else {
    y += (height - textHeight) / 2;
  }
  // y moves from the bottom of the text to its top, where drawing starts. With height 40, text
  // height 10 and descent -3, bottom alignment gives 3 + 10 = 13 and top alignment 27 + 10 = 37.
  y += textHeight;

  // Left-aligned lines that fitted the label's width break at the same
  // places when wrapped at their own width: the layout above is the one
  // wanted. (A word wider than the label could join another line there.)
  const bool laidOutAlready = wrap && Align::isLeft(lineAlign_) && textWidth <= width;
  // Lines are aligned within the block's own width, since x already holds the block's offset.
  if (!laidOutAlready) layout_.setText(font, text_, Color(1, 1, 1, 1), textWidth, lineAlign_, wrap, truncate);
  textX_ = x;
  textY_ = y;
}

void Label::draw(Batch& batch, float parentAlpha) {
  validate();
  Color color = getColor();
  color.a *= parentAlpha;
  if (const auto& bg = style_.background) {
    batch.setColor(color);
    bg->draw(batch, getX(), getY(), getWidth(), getHeight());
  }
  // Multiplied in after the background is drawn, so the font colour tints the text only.
  color = color * style_.fontColor;
  FontScaleScope scope(*this);
  style_.font->draw(batch, layout_, getX() + textX_, getY() + textY_, color);
}

}  // namespace fw
