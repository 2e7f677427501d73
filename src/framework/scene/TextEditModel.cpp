/*
 * Edits a string of code points and keeps cursor_ between 0 and length() after each change. Typed
 * and inserted text both end in type, which asks acceptable first and only then removes the
 * selection, so a refused character leaves text and selection intact; setText bypasses that path.
 * The selection is just an optional anchor paired with cursor_. Code that changes text_ must leave
 * both valid, since the getters use them unclamped.
 */
#include "framework/scene/TextEditModel.h"

#include <algorithm>

#include "framework/graphics/Utf8.h"

namespace fw {

std::string TextEditModel::toUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    auto cp = static_cast<uint32_t>(c);
    // Surrogates and values past 0x10FFFF have no valid UTF-8 form, so they are written as the
    // replacement character 0xFFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::u32string TextEditModel::fromUtf8(std::string_view utf8) {
  std::u32string out;
  size_t pos = 0;
  while (pos < utf8.size()) out += static_cast<char32_t>(nextCodePoint(utf8, pos));
  return out;
}

std::string TextEditModel::getText() const { return toUtf8(text_); }

void TextEditModel::setText(std::string_view utf8) {
  std::u32string next;
  for (char32_t c : fromUtf8(utf8)) {
    // The size tested is the one before adding: with a maximum of 3, sizes 0, 1 and 2 pass and the
    // fourth character ends the loop.
    if (!withinMaxLength(static_cast<int>(next.size()))) break;
    if (!multiLine_ && (c == U'\n' || c == U'\r')) continue;
    next += c;
  }
  text_ = std::move(next);
  cursor_ = length();
  selectionStart_.reset();
}

std::u32string TextEditModel::displayText() const {
  if (!passwordMode_) return text_;
  return std::u32string(text_.size(), passwordCharacter_);
}

void TextEditModel::setCursor(int position) {
  cursor_ = std::clamp(position, 0, length());
  selectionStart_.reset();
}

void TextEditModel::moveCursor(int position, bool extend) {
  position = std::clamp(position, 0, length());
  if (extend) {
    // Only the first extending move sets the anchor. From cursor 5, extending to 8 selects 5 to 8,
    // and extending on to 3 selects 3 to 5.
    if (!selectionStart_) selectionStart_ = cursor_;
  } else {
    selectionStart_.reset();
  }
  cursor_ = position;
}

int TextEditModel::getSelectionStart() const { return std::min(getSelectionAnchor(), cursor_); }
int TextEditModel::getSelectionEnd() const { return std::max(getSelectionAnchor(), cursor_); }

std::u32string TextEditModel::selectedText() const {
  if (!hasSelection()) return {};
  int start = getSelectionStart();
  return text_.substr(static_cast<size_t>(start), static_cast<size_t>(getSelectionEnd() - start));
}

void TextEditModel::setSelection(int start, int end) {
  start = std::clamp(start, 0, length());
  end = std::clamp(end, 0, length());
  if (start == end) {
    setCursor(start);
    return;
  }
  // After the swap the anchor is the lower end, so the cursor lands at the end of the range
  // whichever way it was given.
  if (end < start) std::swap(start, end);
  selectionStart_ = start;
  cursor_ = end;
}

void TextEditModel::selectAll() { setSelection(0, length()); }

bool TextEditModel::acceptable(char32_t c) const {
  if (c == U'\n') {
    if (!multiLine_) return false;
  } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
    return false;
  }
  // The selection is about to be replaced, so its length does not count: with a maximum of 5, a
  // full text with 2 selected is tested as 3 and passes.
  int selected = hasSelection() ? getSelectionEnd() - getSelectionStart() : 0;
  if (!withinMaxLength(length() - selected)) return false;
  return !accept_ || accept_(c);
}

bool TextEditModel::deleteSelection() {
  if (!hasSelection()) {
    // An anchor equal to the cursor is no selection yet, but left in place it would become one as
    // soon as typing moves the cursor.
    selectionStart_.reset();
    return false;
  }
  int start = getSelectionStart();
  text_.erase(static_cast<size_t>(start), static_cast<size_t>(getSelectionEnd() - start));
  cursor_ = start;
  selectionStart_.reset();
  return true;
}

bool TextEditModel::type(char32_t character) {
  if (!acceptable(character)) return false;
  deleteSelection();
  text_.insert(text_.begin() + cursor_, character);
  ++cursor_;
  return true;
}

// The selection goes with the first accepted character; if every character is refused, it stays.
// Tabs become spaces here because acceptable refuses them as control characters.
bool TextEditModel::insert(std::u32string_view text) {
  bool changed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r') {
      // "\r\n" and a lone "\r" are one line break.
      if (i + 1 < text.size() && text[i + 1] == U'\n') continue;
      c = U'\n';
    }
    if (c == U'\t') c = U' ';
    if (c == U'\n' && !multiLine_) continue;
    int selected = hasSelection() ? getSelectionEnd() - getSelectionStart() : 0;
    // At the limit no later character can fit either, so the rest is dropped instead of being
    // tried one by one.
    if (!withinMaxLength(length() - selected)) break;
    if (type(c)) changed = true;
  }
  return changed;
}

bool TextEditModel::insertUtf8(std::string_view utf8) { return insert(fromUtf8(utf8)); }

bool TextEditModel::deleteBackward(bool word) {
  if (deleteSelection()) return true;
  if (cursor_ == 0) return false;
  int from = word ? wordStart(cursor_) : cursor_ - 1;
  if (from == cursor_) from = cursor_ - 1;
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(cursor_ - from));
  cursor_ = from;
  return true;
}

bool TextEditModel::deleteForward(bool word) {
  if (deleteSelection()) return true;
  if (cursor_ >= length()) return false;
  int to = word ? wordEnd(cursor_) : cursor_ + 1;
  if (to == cursor_) to = cursor_ + 1;
  text_.erase(static_cast<size_t>(cursor_), static_cast<size_t>(to - cursor_));
  return true;
}

void TextEditModel::left(bool extend, bool word) {
  // A plain arrow key with a selection only collapses it to the near end, without a further step;
  // word is ignored then.
  if (!extend && hasSelection()) {
    setCursor(getSelectionStart());
    return;
  }
  moveCursor(word ? wordStart(cursor_) : cursor_ - 1, extend);
}

void TextEditModel::right(bool extend, bool word) {
  if (!extend && hasSelection()) {
    setCursor(getSelectionEnd());
    return;
  }
  moveCursor(word ? wordEnd(cursor_) : cursor_ + 1, extend);
}

void TextEditModel::home(bool extend) { moveCursor(lineStart(cursor_), extend); }
void TextEditModel::end(bool extend) { moveCursor(lineEnd(cursor_), extend); }

// Stops just after the previous line break: in "ab\ncd" position 4 gives 3 and position 2 gives 0.
// lineEnd stops on the break itself, so position 1 gives 2.
int TextEditModel::lineStart(int position) const {
  position = std::clamp(position, 0, length());
  while (position > 0 && text_[static_cast<size_t>(position - 1)] != U'\n') --position;
  return position;
}

int TextEditModel::lineEnd(int position) const {
  position = std::clamp(position, 0, length());
  while (position < length() && text_[static_cast<size_t>(position)] != U'\n') ++position;
  return position;
}

std::optional<std::string> TextEditModel::copyText() const {
  if (passwordMode_ || !hasSelection()) return std::nullopt;
  return toUtf8(selectedText());
}

std::optional<std::string> TextEditModel::cut() {
  auto copied = copyText();
  // In password mode nothing was copied, so the selection is kept rather than lost without a copy.
  if (copied) deleteSelection();
  return copied;
}

bool TextEditModel::isWordChar(char32_t c) {
  if (c == U'_') return true;
  if (c < 0x80) return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  // Anything beyond ASCII that is not space or punctuation counts as a letter.
  return c != 0xA0 && c != 0x3000 && !(c >= 0x2000 && c <= 0x206F);
}

int TextEditModel::wordStart(int position) const {
  // A password's words would tell where its spaces are.
  if (passwordMode_) return 0;
  // Skips the gap before the cursor first, then the word: in "foo, bar" position 5 goes back over
  // the space and comma and ends at 0. wordEnd mirrors this, so position 3 ends at 8.
  position = std::clamp(position, 0, length());
  while (position > 0 && !isWordChar(text_[static_cast<size_t>(position - 1)])) --position;
  while (position > 0 && isWordChar(text_[static_cast<size_t>(position - 1)])) --position;
  return position;
}

int TextEditModel::wordEnd(int position) const {
  if (passwordMode_) return length();
  position = std::clamp(position, 0, length());
  while (position < length() && !isWordChar(text_[static_cast<size_t>(position)])) ++position;
  while (position < length() && isWordChar(text_[static_cast<size_t>(position)])) ++position;
  return position;
}

}  // namespace fw
