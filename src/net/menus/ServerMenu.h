#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/menus/ServerMenuFooterButton.h"
#include "net/menus/ServerMenuInput.h"
#include "net/menus/ServerMenuOption.h"
#include "net/menus/ServerMenuSecondaryLine.h"
#include "net/menus/ServerMenuTextLine.h"

namespace velmar {

// One server menu, filled from messages 70 to 74 on the reader thread and
// only read once handed over.
struct ServerMenu {
  int64_t menuId = 0;
  std::optional<std::string> title;
  std::optional<ServerMenuInput> input;
  std::optional<std::string> headerCaption1;
  std::optional<std::string> headerCaption2;
  std::optional<std::string> headerCaption3;
  std::optional<std::string> description;
  std::vector<ServerMenuSecondaryLine> secondaryLines;
  std::vector<ServerMenuOption> options;
  std::vector<ServerMenuFooterButton> footerButtons;
  std::vector<ServerMenuTextLine> textLines;
  std::optional<int> closeValue;
};

}  // namespace velmar
