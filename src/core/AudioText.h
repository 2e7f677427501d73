#pragma once

#include <optional>
#include <string>

namespace velmar {

// Reading the attribute texts of the sound and music descriptions.
class AudioText {
 public:
  static std::string trim(const std::string& text);
  // A decimal number; false for anything else, NaN included.
  static bool parseNumber(const std::string& text, float& out);
  // Throws std::invalid_argument naming the attribute.
  static int parseIntOrThrow(const std::string& text, const std::string& attribute);
  static float parseFloatOrThrow(const std::string& text, const std::string& attribute);
  // "infinite" in any letter case.
  static bool isInfinite(const std::optional<std::string>& repetitions);
};

}  // namespace velmar
