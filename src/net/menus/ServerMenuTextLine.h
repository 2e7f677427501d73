#pragma once

#include <optional>
#include <string>

namespace velmar {

// A text line of a server menu; style 1 or 0.
struct ServerMenuTextLine {
  std::optional<std::string> text;
  int style = 0;
};

}  // namespace velmar
