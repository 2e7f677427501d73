/*
 * Holds the data of one menu row for all row kinds in a single struct, with kind telling which
 * group of fields matters.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Callbacks.h"
#include "net/menus/CreatureIconSpec.h"

namespace velmar {

// One row of a menu. Fields a row kind does not use stay empty.
struct MenuItemSpec {
  // ServerMenuPresenter passes an option's style 0, 1 or 2 straight in as the kind, so these first
  // three values must keep matching the server styles.
  static constexpr int kPlain = 0;
  static constexpr int kHighlighted = 1;
  static constexpr int kInert = 2;
  static constexpr int kToggle = 3;
  static constexpr int kSlider = 4;

  int id = 0;
  int kind = kPlain;
  std::optional<std::string> text1;
  std::optional<std::string> text2;
  std::optional<std::string> text3;
  std::function<void()> action;
  bool closeOnSelect = false;
  // Optional because 0 can be a real icon number; absence has to be told apart from it.
  std::optional<int> iconType;
  std::optional<int> iconId;
  std::optional<CreatureIconSpec> creatureIcon;
  bool toggleState = false;
  Consumer<bool> onToggle;
  float sliderMin = 0;
  float sliderMax = 0;
  float sliderStep = 0;
  Supplier<float> sliderValue;
  Consumer<float> onSliderChange;
  std::function<void()> onSliderCommit;
};

}  // namespace velmar
