/*
 * Helpers that turn attribute texts into values. The functions that parse numbers differ in how
 * they fail: parseNumber returns false and leaves out untouched, while the OrThrow pair throws
 * with the attribute and text in the message.
 */
#include "core/AudioText.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "framework/core/Numbers.h"

namespace velmar {

// Cuts control characters as well as spaces. The unsigned casts keep bytes from 0x80 up, as in
// UTF-8, from counting as negative and being cut.
std::string AudioText::trim(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(start, end - start);
}

bool AudioText::parseNumber(const std::string& text, float& out) {
  float value = 0;
  if (!fw::Numbers::parseFloat(text, value) || std::isnan(value)) return false;
  out = value;
  return true;
}

int AudioText::parseIntOrThrow(const std::string& text, const std::string& attribute) {
  int32_t value = 0;
  if (!fw::Numbers::parseInt(text, value)) throw std::invalid_argument("\"" + attribute + "\" is not an integer: " + text);
  return value;
}

// Unlike parseNumber, this makes no NaN check of its own.
float AudioText::parseFloatOrThrow(const std::string& text, const std::string& attribute) {
  float value = 0;
  if (!fw::Numbers::parseFloat(text, value)) throw std::invalid_argument("\"" + attribute + "\" is not a number: " + text);
  return value;
}

bool AudioText::isInfinite(const std::optional<std::string>& repetitions) {
  // The length test comes first so that the loop can index eight characters; the text is not
  // trimmed here.
  if (!repetitions || repetitions->size() != 8) return false;
  static const char* kInfinite = "infinite";
  for (size_t i = 0; i < 8; ++i) {
    if (std::tolower(static_cast<unsigned char>((*repetitions)[i])) != kInfinite[i]) return false;
  }
  return true;
}

}  // namespace velmar
