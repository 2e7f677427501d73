#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/menus/CreatureIconSpec.h"

namespace velmar {

// One row of a server menu. iconType and iconId are both set or both
// absent; a creature icon comes without them.
struct ServerMenuOption {
  int32_t optionId = 0;
  int32_t style = 0;  // 1 highlighted, 2 dimmed, 0 plain
  std::optional<std::string> text1;
  std::optional<std::string> text2;
  std::optional<std::string> text3;
  std::optional<int> iconType;
  std::optional<int> iconId;
  std::optional<CreatureIconSpec> creatureIcon;
};

}  // namespace velmar
