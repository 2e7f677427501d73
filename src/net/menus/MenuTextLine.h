#pragma once

#include <optional>
#include <string>

namespace velmar {

// One line of a menu's text block.
struct MenuTextLine {
  std::optional<std::string> text;
  int style = 0;
};

}  // namespace velmar
