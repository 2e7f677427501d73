/*
 * Edits text over several lines, wrapping it to the inner width and scrolling by whole lines.
 * computeLines() caches the lines as index ranges into the displayed text; the helpers that map
 * between positions, lines and x values read that cache, so it has to be current before they are
 * called. Keys and pointer positions are turned into text positions through it, and drawContent()
 * moves firstLine_ so that the cursor's line is visible.
 */
#include "framework/scene/TextArea.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Keys.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/Drawable.h"

namespace fw {

TextArea::TextArea(std::string_view text, TextFieldStyle style) : TextField("", std::move(style)) {
  model_.setMultiLine(true);
  // Set after the switch above, so the model is already multi-line when it receives line breaks.
  model_.setText(text);
  setSize(getPrefWidth(), getPrefHeight());
}

void TextArea::setPrefRows(float rows) {
  prefRows_ = rows;
  invalidateHierarchy();
}

float TextArea::getPrefHeight() {
  // Zero or fewer rows means the height of the base class. Otherwise 3 rows of 18.5 round up to
  // 56, and insets of 4 and 4 make 64.
  if (prefRows_ <= 0) return TextField::getPrefHeight();
  float insets = style_.background ? style_.background->getTopHeight() + style_.background->getBottomHeight() : 0;
  float height = std::ceil(prefRows_ * currentFont().getLineHeight()) + insets;
  return std::max(height, style_.background ? style_.background->getMinHeight() : 0.0f);
}

float TextArea::innerWidth() const {
  float width = getWidth();
  if (style_.background) width -= style_.background->getLeftWidth() + style_.background->getRightWidth();
  return std::max(width, 0.0f);
}

float TextArea::innerTop() const { return getHeight() - (style_.background ? style_.background->getTopHeight() : 0); }

void TextArea::computeLines(float width) {
  std::u32string shown = model_.displayText();
  // Keeps the lines while text and width are unchanged. The emptiness test forces the first run,
  // as even empty text yields one line, [0, 0).
  if (shown == linesText_ && width == linesWidth_ && !lines_.empty()) return;
  linesText_ = shown;
  linesWidth_ = width;
  lines_.clear();
  int n = static_cast<int>(shown.size());
  int start = 0;
  while (true) {
    int end = start;
    while (end < n && shown[static_cast<size_t>(end)] != U'\n') ++end;
    // Wrap the logical line [start, end) at the width, at spaces when possible.
    int lineStart = start;
    while (true) {
      auto positions = measure(std::u32string_view(shown).substr(static_cast<size_t>(lineStart),
                                                                  static_cast<size_t>(end - lineStart)));
      // positions[fit] is the width of the first `fit` characters. At least one character stays on
      // each wrapped line, or a very narrow area would loop forever.
      int fit = end - lineStart;
      while (fit > 1 && positions[static_cast<size_t>(fit)] > width) --fit;
      if (lineStart + fit >= end) {
        lines_.emplace_back(lineStart, end);
        break;
      }
      int brk = lineStart + fit;
      // Breaks after the last space that fits, which stays on its line; without a space the word
      // is cut. If 12 characters of "hello big world" fit, the lines are [0, 10) and [10, 15).
      for (int i = brk; i > lineStart; --i) {
        if (shown[static_cast<size_t>(i - 1)] == U' ') {
          brk = i;
          break;
        }
      }
      lines_.emplace_back(lineStart, brk);
      lineStart = brk;
    }
    if (end >= n) break;
    // Skips the line break, which belongs to no line: "ab" followed by a break gives [0, 2) and
    // the empty line [3, 3).
    start = end + 1;
  }
}

const std::vector<std::pair<int, int>>& TextArea::getLines() {
  computeLines(innerWidth());
  return lines_;
}

int TextArea::lineOf(int position) const {
  int line = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    // The last line starting at or before the position wins, so the position where a line wraps
    // counts as the start of the lower line.
    if (lines_[i].first <= position) line = static_cast<int>(i);
  }
  return line;
}

int TextArea::getCursorLine() {
  computeLines(innerWidth());
  return lineOf(model_.getCursor());
}

float TextArea::xInLine(int line, int position) const {
  auto [start, end] = lines_[static_cast<size_t>(line)];
  position = std::clamp(position, start, end);
  auto positions = measure(std::u32string_view(linesText_).substr(static_cast<size_t>(start),
                                                                  static_cast<size_t>(position - start)));
  return positions.back();
}

int TextArea::positionInLine(int line, float x) const {
  auto [start, end] = lines_[static_cast<size_t>(line)];
  auto positions =
      measure(std::u32string_view(linesText_).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  int best = 0;
  for (size_t i = 1; i < positions.size(); ++i) {
    // On a tie the left stop stays: with stops at 0, 10 and 20, x 15 gives 10.
    if (std::abs(positions[i] - x) < std::abs(positions[static_cast<size_t>(best)] - x)) best = static_cast<int>(i);
  }
  return start + best;
}

int TextArea::visibleRows() const {
  float height = getHeight();
  if (style_.background) height -= style_.background->getTopHeight() + style_.background->getBottomHeight();
  return std::max(1, static_cast<int>(std::floor(height / currentFont().getLineHeight())));
}

void TextArea::moveLines(int delta, bool extend) {
  computeLines(innerWidth());
  int line = lineOf(model_.getCursor());
  // Negative means no goal yet. The x of the first vertical move is kept for the following ones,
  // so passing a short line doesn't lose the column.
  if (goalX_ < 0) goalX_ = xInLine(line, model_.getCursor());
  int target = line + delta;
  if (target < 0) {
    model_.moveCursor(0, extend);
  } else if (target >= static_cast<int>(lines_.size())) {
    model_.moveCursor(model_.length(), extend);
  } else {
    model_.moveCursor(positionInLine(target, goalX_), extend);
  }
}

bool TextArea::handleKeyDown(int keycode) {
  bool shift = shiftPressed();
  switch (keycode) {
    case Keys::UP: moveLines(-1, shift); break;
    case Keys::DOWN: moveLines(1, shift); break;
    case Keys::PAGE_UP: moveLines(-visibleRows(), shift); break;
    case Keys::PAGE_DOWN: moveLines(visibleRows(), shift); break;
    case Keys::HOME:
    case Keys::END: {
      computeLines(innerWidth());
      // Home and End go by the wrapped line, not by the whole paragraph.
      auto [start, end] = lines_[static_cast<size_t>(lineOf(model_.getCursor()))];
      model_.moveCursor(keycode == Keys::HOME ? start : end, shift);
      goalX_ = -1;
      break;
    }
    default: goalX_ = -1; return TextField::handleKeyDown(keycode);
  }
  showCursor();
  return true;
}

int TextArea::cursorAt(float x, float y) {
  computeLines(innerWidth());
  float left = style_.background ? style_.background->getLeftWidth() : 0;
  int row = static_cast<int>(std::floor((innerTop() - y) / currentFont().getLineHeight()));
  int line = std::clamp(firstLine_ + row, 0, static_cast<int>(lines_.size()) - 1);
  goalX_ = -1;
  return positionInLine(line, x - left);
}

void TextArea::drawContent(Batch& batch, const Color& tint, float innerX, float innerY, float innerWidth,
                           float innerHeight) {
  bool focused = hasKeyboardFocus();
  computeLines(innerWidth);
  BitmapFont& font = currentFont();
  float lineHeight = font.getLineHeight();
  int rows = std::max(1, static_cast<int>(std::floor(innerHeight / lineHeight)));
  int cursorLine = lineOf(model_.getCursor());
  if (cursorLine < firstLine_) firstLine_ = cursorLine;
  if (cursorLine >= firstLine_ + rows) firstLine_ = cursorLine - rows + 1;
  firstLine_ = std::clamp(firstLine_, 0, std::max(0, static_cast<int>(lines_.size()) - rows));

  if (linesText_.empty()) {
    // Empty text is left to the base class, in a box one line high at the top.
    TextField::drawContent(batch, tint, innerX, innerY + innerHeight - lineHeight, innerWidth, lineHeight);
    return;
  }
  Color fc = currentFontColor();
  Color textColor(fc.r * tint.r, fc.g * tint.g, fc.b * tint.b, fc.a * tint.a);
  float blockHeight = std::ceil(textBlockHeight());
  float top = innerY + innerHeight;
  int last = std::min(static_cast<int>(lines_.size()), firstLine_ + rows);
  for (int i = firstLine_; i < last; ++i) {
    auto [start, end] = lines_[static_cast<size_t>(i)];
    float lineTop = std::floor(top - static_cast<float>(i - firstLine_) * lineHeight);
    float bottom = lineTop - blockHeight;
    if (focused && model_.hasSelection() && style_.selection) {
      int from = std::max(start, model_.getSelectionStart());
      int to = std::min(end, model_.getSelectionEnd());
      // The second case covers a selection that runs past a line with no character selected on it,
      // such as an empty one; it gets a mark 2 units wide.
      if (from < to || (from == to && model_.getSelectionEnd() > end && from == end)) {
        float x0 = xInLine(i, from), x1 = std::max(xInLine(i, to), x0 + 2);
        batch.setColor(tint);
        style_.selection->draw(batch, innerX + x0, bottom, std::min(x1, innerWidth) - x0, blockHeight);
      }
    }
    drawRun(batch, std::u32string_view(linesText_).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
            innerX, bottom - font.getDescent() + font.getCapHeight(), textColor);
    if (i == cursorLine && focused && !disabled_ && cursorOn_ && style_.cursor) {
      batch.setColor(tint);
      style_.cursor->draw(batch, std::floor(innerX + xInLine(i, model_.getCursor())), bottom,
                          style_.cursor->getMinWidth(), blockHeight);
    }
  }
}

}  // namespace fw
