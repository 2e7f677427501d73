#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene/LabelStyle.h"
#include "ui/RichTextToken.h"

namespace fw {
class Table;
}

namespace velmar {

// The text side of the popup messages: the inline icon code (U+00EE U+0080
// U+0081 + n for symbol icon n, n = 0..29), splitting into tokens, and the
// content table with words wrapped to a line width.
class PopupText {
 public:
  static constexpr int kIconCount = 30;

  // The icon index of the code's third character, or -1.
  static int iconIndexOf(char16_t third);
  static std::vector<RichTextToken> tokenize(std::string_view text);
  // The text without its icon codes (to choose the font).
  static std::string stripIconCodes(std::string_view text);
  // The pieces of a text run: runs of non-space characters and single
  // space characters (space, tab, vertical tab, form feed, carriage return).
  static std::vector<std::u16string> splitPieces(std::u16string_view text);

  // Lines of labels and icons, centred, none wider than maxWidth unless a
  // single character is.
  static std::shared_ptr<fw::Table> buildContent(std::string_view text, const fw::LabelStyle& style, float maxWidth);
  static void addLine(fw::Table& content, std::shared_ptr<fw::Table> line);
};

}  // namespace velmar
