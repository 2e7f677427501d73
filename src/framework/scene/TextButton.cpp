/*
 * Puts a Label in a cell that fills the button and gives it the style's font and a colour picked
 * from the button's state. The colour is pulled rather than pushed: draw asks getFontColor each
 * time and restyles the label before Button draws. Both the constructor and setStyle reject a
 * style without a font.
 */
#include "framework/scene/TextButton.h"

#include <stdexcept>

#include "framework/graphics/Align.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Label.h"

namespace fw {

TextButton::TextButton(std::string_view text, TextButtonStyle style) : Button(static_cast<ButtonStyle>(style)) {
  if (!style.font) throw std::invalid_argument("TextButton style without a font");
  style_ = std::move(style);
  label_ = std::make_shared<Label>(text, LabelStyle(style_.font, style_.fontColor));
  label_->setAlignment(Align::center);
  add(label_).expand().fill();
  setSize(getPrefWidth(), getPrefHeight());
}

void TextButton::setStyle(TextButtonStyle style) {
  if (!style.font) throw std::invalid_argument("TextButton style without a font");
  style_ = std::move(style);
  Button::setStyle(style_);
  if (label_) label_->setStyle(LabelStyle(style_.font, style_.fontColor));
}

Cell& TextButton::getLabelCell() { return *getCell(label_.get()); }

void TextButton::setText(std::string_view text) { label_->setText(text); }
const std::string& TextButton::getText() const { return label_->getText(); }

// The first match wins: disabled, pressed, checked, over. A checked button under the pointer with
// neither checked colour set still reaches overFontColor.
Color TextButton::getFontColor() const {
  if (isDisabled() && style_.disabledFontColor) return *style_.disabledFontColor;
  if (isPressed() && style_.downFontColor) return *style_.downFontColor;
  if (isChecked()) {
    if (isOver() && style_.checkedOverFontColor) return *style_.checkedOverFontColor;
    if (style_.checkedFontColor) return *style_.checkedFontColor;
  }
  if (isOver() && style_.overFontColor) return *style_.overFontColor;
  return style_.fontColor;
}

void TextButton::draw(Batch& batch, float parentAlpha) {
  Color color = getFontColor();
  // Restyling only on a change spares the label a setStyle call on each draw.
  if (!(label_->getStyle().fontColor == color)) {
    LabelStyle labelStyle = label_->getStyle();
    labelStyle.fontColor = color;
    label_->setStyle(labelStyle);
  }
  Button::draw(batch, parentAlpha);
}

}  // namespace fw
