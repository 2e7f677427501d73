#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/TextFieldStyle.h"

namespace fw {
class ImageButton;
class Stage;
class Table;
class TextField;
}  // namespace fw

namespace velmar {

// The text inputs of the forms before the world: their text style, the
// fields themselves and the rows that hold them. Render thread only.
class FormFields {
 public:
  static constexpr const char* kRowName = "INPUT_WRAPPER";
  static constexpr int kMaxLength = 10;

  struct StyleParameters {
    std::vector<std::string> hints;  // pick the font for their script
    float scale = 1;
    float cursorMinHeight = 2;
    int selectionSize = 2;
    float selectionAlpha = 0.3f;
  };

  FormFields() = delete;

  // The field font at the form scale (the font object is shared), a
  // text-coloured cursor 2 pixels wide, the selection tint, no background.
  static fw::TextFieldStyle textStyle(const StyleParameters& parameters);
  // Empty, with its hint, blinking every 0.5 s; a password field masked
  // with "*". At most kMaxLength characters, typed or pasted.
  static std::shared_ptr<fw::TextField> newField(const fw::TextFieldStyle& style, const std::string& hint,
                                                 bool password);
  // A touchable row named kRowName on the row background: the field
  // filling it with the padding, and the reveal button at its right.
  static std::shared_ptr<fw::Table> newRow(const std::shared_ptr<fw::TextField>& field, float padding,
                                           const std::shared_ptr<fw::ImageButton>& reveal, float revealSide);
  // Clears the stage's keyboard focus and hides the on-screen keyboard.
  static void dropFocus(fw::Stage* stage);
  // The reveal button, starting masked (hide images).
  static std::shared_ptr<fw::ImageButton> newRevealButton(bool imageFills);
};

}  // namespace velmar
