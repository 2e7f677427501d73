#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmar {

// Fills placeholders in a translated text. Translations are not trusted as
// format strings: only "%d" / "%s" (in order) and "%N$d" / "%N$s" (by
// position) are replaced, "%%" becomes "%", and every other character,
// other "%" sequences included, is copied as it is. A placeholder without a
// matching value stays as written.
class PlaceholderFormatter {
 public:
  using Value = std::variant<int64_t, std::string>;

  // Numbers only: "%s" is left as written.
  static std::string fillNumbers(std::string_view text, const std::vector<int64_t>& numbers);
  // "%d" takes a number (a text value leaves it as written); "%s" takes
  // either, a number written in decimal.
  static std::string fill(std::string_view text, const std::vector<Value>& values);
};

}  // namespace velmar
