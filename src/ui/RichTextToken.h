#pragma once

#include <optional>
#include <string>

namespace velmar {

enum class RichTextTokenType { TEXT, ICON, NEWLINE };

// One piece of a popup text: a run of text, an inline symbol icon or a line
// break. Immutable.
struct RichTextToken {
  RichTextTokenType type = RichTextTokenType::TEXT;
  // UTF-8; only for TEXT.
  std::optional<std::string> text;
  // Only for ICON; -1 otherwise.
  int iconId = -1;

  static RichTextToken textToken(std::string text) { return {RichTextTokenType::TEXT, std::move(text), -1}; }
  static RichTextToken iconToken(int index) { return {RichTextTokenType::ICON, std::nullopt, index}; }
  static RichTextToken newlineToken() { return {RichTextTokenType::NEWLINE, std::nullopt, -1}; }

  bool operator==(const RichTextToken&) const = default;
};

}  // namespace velmar
