#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene/TextEditModel.h"
#include "framework/scene/TextFieldFilter.h"
#include "framework/scene/TextFieldListener.h"
#include "framework/scene/TextFieldStyle.h"
#include "framework/scene/Widget.h"

namespace fw {

class ClickListener;

// A single line of editable text. Touching it takes the stage's keyboard
// focus (and shows the on-screen keyboard on phones and tablets); while
// focused, key-downs move the cursor and run the clipboard keys, typed
// characters are inserted. Key-downs and typed characters are separate
// events: each acts only when the field has the focus at that moment.
// Changes of the text fire a ChangeEvent; cancelling it undoes the change.
class TextField : public Widget {
 public:
  TextField(std::string_view text, TextFieldStyle style);
  ~TextField() override;

  void act(float delta) override;
  void draw(Batch& batch, float parentAlpha) override;
  void layout() override;
  float getPrefWidth() override { return 150; }
  float getPrefHeight() override;

  void setStyle(TextFieldStyle style);
  const TextFieldStyle& getStyle() const { return style_; }

  // Replaces the text (cursor at the end). Fires a change event when the
  // text differs and programmatic change events are on.
  void setText(std::string_view text);
  std::string getText() const { return model_.getText(); }
  // Inserts at the cursor as if pasted (filter and max length apply).
  void appendText(std::string_view text);
  // Placeholder drawn while the text is empty and the field is not focused.
  void setMessageText(std::string text) { messageText_ = std::move(text); }
  const std::string& getMessageText() const { return messageText_; }

  // Clamped to the text; clears the selection.
  void setCursorPosition(int position);
  int getCursorPosition() const { return model_.getCursor(); }
  void setSelection(int start, int end) { model_.setSelection(start, end); }
  void selectAll() { model_.selectAll(); }
  void clearSelection() { model_.clearSelection(); }
  std::string getSelection() const { return TextEditModel::toUtf8(model_.selectedText()); }
  int getSelectionStart() const { return model_.getSelectionStart(); }

  // Clipboard. Nothing is ever copied out of a password field.
  void copy();
  void cut();
  void paste();

  // 0 or less: no limit.
  void setMaxLength(int maxLength) { model_.setMaxLength(maxLength); }
  int getMaxLength() const { return model_.getMaxLength(); }
  void setPasswordMode(bool on);
  bool isPasswordMode() const { return model_.isPasswordMode(); }
  void setPasswordCharacter(char32_t character);
  void setTextFieldFilter(std::shared_ptr<TextFieldFilter> filter) { filter_ = std::move(filter); }
  void setTextFieldFilter(TextFieldFilter::AcceptFn accept);
  const std::shared_ptr<TextFieldFilter>& getTextFieldFilter() const { return filter_; }
  void setTextFieldListener(std::shared_ptr<TextFieldListener> listener) { listener_ = std::move(listener); }
  void setTextFieldListener(TextFieldListener::TypedFn onTyped);
  // Seconds between cursor blinks; 0 keeps it on.
  void setBlinkTime(float seconds) { blinkTime_ = seconds; }
  float getBlinkTime() const { return blinkTime_; }
  bool isCursorVisible() const { return cursorOn_; }
  void setDisabled(bool disabled) { disabled_ = disabled; }
  bool isDisabled() const { return disabled_; }
  // Tab moves the focus to the next field (Shift+Tab the one before).
  void setFocusTraversal(bool on) { focusTraversal_ = on; }
  bool getFocusTraversal() const { return focusTraversal_; }
  // Characters the font has no glyph for are dropped.
  void setOnlyFontChars(bool on) { onlyFontChars_ = on; }
  void setProgrammaticChangeEvents(bool on) { programmaticChangeEvents_ = on; }
  // Moves the keyboard focus to the next (or, with up, previous) enabled
  // text field on the stage, top to bottom then left to right, and selects
  // its text.
  void next(bool up);

  const TextEditModel& getModel() const { return model_; }
  // Horizontal positions of the shown characters from the text's start
  // (one more than the characters).
  const std::vector<float>& getGlyphPositions() const { return positions_; }
  bool hasFocus() const { return hasKeyboardFocus(); }

 protected:
  class Input;
  friend class Input;

  virtual bool handleKeyDown(int keycode);
  virtual bool handleKeyTyped(char32_t character);
  // The character index nearest to a point in the field's coordinates.
  virtual int cursorAt(float x, float y);
  // The text, selection and cursor inside the background's insets.
  virtual void drawContent(Batch& batch, const Color& tint, float innerX, float innerY, float innerWidth,
                           float innerHeight);

  BitmapFont& currentFont() const;
  Color currentFontColor() const;
  // Positions of a run of shown characters at the style's font.
  std::vector<float> measure(std::u32string_view text) const;
  void drawRun(Batch& batch, std::u32string_view text, float x, float capTop, const Color& color) const;
  // Runs a change made by the editing keys or by code: fires the change
  // event and undoes the change when it is cancelled.
  bool commitChange(const TextEditModel& before, bool fire = true);
  void showCursor();
  void showKeyboard();
  static bool ctrlPressed();
  static bool shiftPressed();
  float textBlockHeight() const;
  // Bottom of the text block (descenders included) and the top of the
  // capitals for a given inner area.
  float blockBottom(float innerY, float innerHeight) const;

  TextFieldStyle style_;
  TextEditModel model_;
  std::string messageText_;
  std::shared_ptr<TextFieldFilter> filter_;
  std::shared_ptr<TextFieldListener> listener_;
  std::shared_ptr<Input> input_;
  std::vector<float> positions_;
  float textOffset_ = 0;
  float blinkTime_ = 0.32f;
  float blinkTimer_ = 0;
  int touchAnchor_ = 0;
  bool cursorOn_ = true;
  bool disabled_ = false;
  bool focusTraversal_ = true;
  bool onlyFontChars_ = true;
  bool programmaticChangeEvents_ = true;
  bool wasFocused_ = false;
};

}  // namespace fw
