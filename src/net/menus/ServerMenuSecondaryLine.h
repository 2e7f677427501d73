#pragma once

#include <optional>
#include <string>

namespace velmar {

// A secondary text line of a server menu. No message fills these; the
// display shows whatever a menu holds.
struct ServerMenuSecondaryLine {
  std::optional<std::string> text;
  int style = 0;
};

}  // namespace velmar
