#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmar {

// A footer button of a server menu; a selected one acts on the picked row.
struct ServerMenuFooterButton {
  int32_t buttonId = 0;
  std::optional<std::string> label;
  bool selected = false;
  int32_t keyChar = 0;
};

}  // namespace velmar
