#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmar {

// A footer button, or (selected) an action offered once a row is picked.
struct MenuFooterOption {
  int id = 0;
  std::optional<std::string> label;
  std::function<void()> action;
  bool closesMenu = true;
  bool selected = false;
};

}  // namespace velmar
