#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/graphics/GlyphLayout.h"
#include "framework/scene/LabelStyle.h"
#include "framework/scene/Widget.h"

namespace fw {

// A text in one style. Its preferred size is the size of the laid-out text
// (at the font scale, plus the background's insets). A wrapped label has
// a preferred width of 0 and wraps at the width it is given; its preferred
// height follows that width. Text is UTF-8.
class Label : public Widget {
 public:
  Label(std::string_view text, LabelStyle style);

  void draw(Batch& batch, float parentAlpha) override;
  void layout() override;
  void invalidate() override;

  void setStyle(LabelStyle style);
  const LabelStyle& getStyle() const { return style_; }
  // Re-lays out only when the text differs.
  void setText(std::string_view text);
  const std::string& getText() const { return text_; }
  bool textEquals(std::string_view text) const { return text_ == text; }

  void setWrap(bool wrap);
  bool getWrap() const { return wrap_; }
  // labelAlign places the text block in the label; lineAlign (horizontal
  // only) aligns the lines within the block.
  void setAlignment(int alignment) { setAlignment(alignment, alignment); }
  void setAlignment(int labelAlign, int lineAlign);
  int getLabelAlign() const { return labelAlign_; }
  int getLineAlign() const { return lineAlign_; }
  // Text too wide for the label is cut and ends in "..." (or the given
  // text). Ellipsis turns wrapping off while it cuts.
  void setEllipsis(bool ellipsis);
  void setEllipsis(std::string ellipsis);
  // Colour markup in this label's text, whatever its font says (fonts are
  // shared; turning it on there would make every label read its text as
  // markup).
  void setMarkup(bool markup);
  bool getMarkup() const { return layout_.markup; }
  void setFontScale(float scale) { setFontScale(scale, scale); }
  void setFontScale(float scaleX, float scaleY);
  void setFontScaleX(float scaleX) { setFontScale(scaleX, fontScaleY_); }
  void setFontScaleY(float scaleY) { setFontScale(fontScaleX_, scaleY); }
  float getFontScaleX() const { return fontScaleX_; }
  float getFontScaleY() const { return fontScaleY_; }

  // The layout of the last layout pass.
  const GlyphLayout& getGlyphLayout() const { return layout_; }

  float getPrefWidth() override;
  float getPrefHeight() override;

 private:
  void computePrefSize();
  // Applies the label's font scale to the shared font while alive.
  class FontScaleScope;

  // What a measure or a layout was made from: the same inputs give the same
  // glyphs, so a label laid out again at the same size keeps its layout.
  struct LayoutInputs {
    uint64_t content = 0;
    const BitmapFont* font = nullptr;
    float scaleX = 0, scaleY = 0;
    bool fontMarkup = false;
    float width = -1, height = -1;
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs inputsNow(float width, float height) const;
  // A setter changed what the text looks like.
  void contentChanged() { ++content_; }

  LabelStyle style_;
  std::string text_;
  uint64_t content_ = 0;
  std::optional<LayoutInputs> measured_;
  std::optional<LayoutInputs> laidOut_;
  GlyphLayout layout_;
  float prefWidth_ = 0, prefHeight_ = 0;
  bool prefSizeInvalid_ = true;
  bool wrap_ = false;
  int labelAlign_ = 8;  // left
  int lineAlign_ = 8;
  std::optional<std::string> ellipsis_;
  float fontScaleX_ = 1, fontScaleY_ = 1;
  bool fontScaleChanged_ = false;
  float lastPrefHeight_ = 0;
  float textX_ = 0, textY_ = 0;
};

}  // namespace fw
