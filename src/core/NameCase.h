#pragma once

#include <string>
#include <string_view>

namespace velmar {

// Letter-case rules for character names, in every script.
class NameCase {
 public:
  // The case-folded form: two names that differ only in letter case fold alike.
  static std::string fold(std::string_view name);
  static bool equalsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace velmar
