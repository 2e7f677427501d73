#pragma once

#include <memory>
#include <string_view>

#include "framework/scene/Button.h"
#include "framework/scene/TextButtonStyle.h"

namespace fw {

class Cell;
class Label;

// A button with a centred caption whose colour follows the state.
class TextButton : public Button {
 public:
  TextButton(std::string_view text, TextButtonStyle style);

  void draw(Batch& batch, float parentAlpha) override;

  void setStyle(TextButtonStyle style);
  const TextButtonStyle& getStyle() const { return style_; }
  Label& getLabel() const { return *label_; }
  const std::shared_ptr<Label>& getLabelPtr() const { return label_; }
  Cell& getLabelCell();
  void setText(std::string_view text);
  const std::string& getText() const;

 protected:
  // The caption colour for the current state.
  Color getFontColor() const;

 private:
  TextButtonStyle style_;
  std::shared_ptr<Label> label_;
};

}  // namespace fw
