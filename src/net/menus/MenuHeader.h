#pragma once

#include <optional>
#include <string>

namespace velmar {

// Captions above the three row columns of a menu.
struct MenuHeader {
  std::optional<std::string> firstCaption;
  std::optional<std::string> secondCaption;
  std::optional<std::string> thirdCaption;

  bool hasSecondCaption() const { return secondCaption && !secondCaption->empty(); }
  bool hasThirdCaption() const { return thirdCaption && !thirdCaption->empty(); }
};

}  // namespace velmar
