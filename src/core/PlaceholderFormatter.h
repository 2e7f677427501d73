#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// Fills number placeholders in a translated text. Translations are not
// trusted as format strings: only "%d" (in order) and "%N$d" (by position)
// are replaced, "%%" becomes "%", and every other character, other "%"
// sequences included, is copied as it is. A placeholder without a number
// stays as written.
class PlaceholderFormatter {
 public:
  static std::string fillNumbers(std::string_view text, const std::vector<int64_t>& numbers);
};

}  // namespace velmar
