#pragma once

#include <utility>
#include <vector>

#include "framework/scene/TextField.h"

namespace fw {

// Multi-line text: Enter inserts a line break, lines wrap at the area's
// width, Up and Down move between lines and the view follows the cursor.
class TextArea : public TextField {
 public:
  TextArea(std::string_view text, TextFieldStyle style);

  // Rows of text the preferred height makes room for (0: one line).
  void setPrefRows(float rows);
  float getPrefRows() const { return prefRows_; }
  float getPrefHeight() override;

  // Lines as laid out at the current width: [start, end) code point ranges
  // of the text, line breaks excluded.
  const std::vector<std::pair<int, int>>& getLines();
  // The line the cursor is on.
  int getCursorLine();
  int getFirstLineShowing() const { return firstLine_; }

 protected:
  bool handleKeyDown(int keycode) override;
  int cursorAt(float x, float y) override;
  void drawContent(Batch& batch, const Color& tint, float innerX, float innerY, float innerWidth,
                   float innerHeight) override;

 private:
  float innerWidth() const;
  float innerTop() const;
  void computeLines(float width);
  int lineOf(int position) const;
  int positionInLine(int line, float x) const;
  float xInLine(int line, int position) const;
  void moveLines(int delta, bool extend);
  int visibleRows() const;

  std::vector<std::pair<int, int>> lines_;
  std::u32string linesText_;
  float linesWidth_ = -1;
  float prefRows_ = 0;
  int firstLine_ = 0;
  float goalX_ = -1;
};

}  // namespace fw
