#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmar {

// The text field of a server menu.
struct ServerMenuInput {
  static constexpr int kPassword = 12;
  static constexpr int kMultiLine = 9;

  std::optional<std::string> label;
  int32_t maxLength = 0;  // 0: no limit
  int32_t kind = 0;       // 12 password, 9 multi-line, else one line
  int32_t inputNumber = 0;
  std::optional<std::string> defaultText = std::string();
};

}  // namespace velmar
