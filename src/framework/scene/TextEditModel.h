#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The editable text of a text field without any drawing: the code points,
// the cursor, the selection, the rules for what may be inserted, and the
// masked text a password field shows. Cursor and selection positions count
// code points (0 = before the first one). Text in and out is UTF-8.
class TextEditModel {
 public:
  // Asked before a character is inserted, with the text as it is at that
  // moment; false drops the character.
  using AcceptFn = std::function<bool(char32_t character)>;

  const std::u32string& text() const { return text_; }
  std::string getText() const;
  // Replaces the text; the cursor goes to the end and the selection is
  // cleared. Only the max length limits the new text, not the filter.
  void setText(std::string_view utf8);
  int length() const { return static_cast<int>(text_.size()); }

  // Code points shown: the text, or one password character per code point.
  std::u32string displayText() const;
  void setPasswordMode(bool on) { passwordMode_ = on; }
  bool isPasswordMode() const { return passwordMode_; }
  void setPasswordCharacter(char32_t c) { passwordCharacter_ = c; }
  char32_t getPasswordCharacter() const { return passwordCharacter_; }

  // 0 or less: no limit.
  void setMaxLength(int maxLength) { maxLength_ = maxLength; }
  int getMaxLength() const { return maxLength_; }
  bool withinMaxLength(int size) const { return maxLength_ <= 0 || size < maxLength_; }
  void setAcceptFn(AcceptFn accept) { accept_ = std::move(accept); }
  // Multi-line text keeps '\n'; single-line text drops line breaks.
  void setMultiLine(bool multiLine) { multiLine_ = multiLine; }
  bool isMultiLine() const { return multiLine_; }

  int getCursor() const { return cursor_; }
  // Clamped to the text; clears the selection.
  void setCursor(int position);
  // Moves the cursor; with extend, the selection grows from where it was.
  void moveCursor(int position, bool extend);
  bool hasSelection() const { return selectionStart_.has_value() && *selectionStart_ != cursor_; }
  // The fixed end of the selection (the cursor is the other).
  int getSelectionAnchor() const { return selectionStart_.value_or(cursor_); }
  int getSelectionStart() const;
  int getSelectionEnd() const;
  std::u32string selectedText() const;
  void setSelection(int start, int end);
  void selectAll();
  void clearSelection() { selectionStart_.reset(); }

  // A typed character. Control characters other than '\n' (multi-line)
  // are refused. Replaces the selection. True when the text changed.
  bool type(char32_t character);
  // Inserts at the cursor, replacing the selection, each character checked
  // like a typed one (so a filter sees the text grow). True when changed.
  bool insert(std::u32string_view text);
  bool insertUtf8(std::string_view utf8);
  // Backspace and forward delete: the selection, else one character (or
  // one word with word). True when changed.
  bool deleteBackward(bool word = false);
  bool deleteForward(bool word = false);

  // Cursor keys; extend keeps or starts a selection.
  void left(bool extend, bool word = false);
  void right(bool extend, bool word = false);
  void home(bool extend);
  void end(bool extend);
  // Start and end of the line (multi-line text) around the cursor.
  int lineStart(int position) const;
  int lineEnd(int position) const;

  // What a copy puts on the clipboard: the selection, never out of a
  // password field.
  std::optional<std::string> copyText() const;
  // copyText and deletes the selection when there is something to copy.
  std::optional<std::string> cut();

  // Word boundaries for word movement and double taps.
  int wordStart(int position) const;
  int wordEnd(int position) const;

  static std::string toUtf8(std::u32string_view text);
  static std::u32string fromUtf8(std::string_view utf8);

 private:
  bool acceptable(char32_t character) const;
  // Deletes the selection; true when there was one.
  bool deleteSelection();
  static bool isWordChar(char32_t c);

  std::u32string text_;
  int cursor_ = 0;
  std::optional<int> selectionStart_;
  int maxLength_ = 0;
  bool passwordMode_ = false;
  char32_t passwordCharacter_ = U'*';
  bool multiLine_ = false;
  AcceptFn accept_;
};

}  // namespace fw
