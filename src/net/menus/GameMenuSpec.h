/*
 * Plain data passed from the builder to the overlay: what to show, how to lay it out and which
 * callbacks to run.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/menus/MenuFooterOption.h"
#include "net/menus/MenuHeader.h"
#include "net/menus/MenuInputSpec.h"
#include "net/menus/MenuItemSpec.h"
#include "net/menus/MenuTextLine.h"

namespace velmar {

class ClientSettings;

// The description of one in-game menu, made only by GameMenuBuilder and
// never changed afterwards; GameMenuOverlay shows it.
struct GameMenuSpec {
  // Borrowed, not owned: the settings must outlive every spec that points to them.
  const ClientSettings* settings = nullptr;
  std::optional<std::string> title;
  std::optional<MenuHeader> header;
  bool hasSecondColumn = false;
  bool hasThirdColumn = false;
  bool showAllSelectedFooters = false;
  std::optional<std::string> description;
  std::vector<MenuFooterOption> footerOptions;
  // One slot serves both a text field and a bare pair of confirm buttons, told apart by hasField,
  // so a menu cannot hold the two separately.
  std::optional<MenuInputSpec> input;
  bool closeButtonVisible = true;
  std::vector<MenuItemSpec> rows;
  float rowHeight = 0;
  std::function<void()> onBack;
  std::vector<MenuTextLine> textLines;
  std::vector<MenuTextLine> secondaryTextLines;
  std::function<void()> onClose;
  bool gridLayout = false;
  int columns = 3;
  bool topStrip = false;
  float backdropAlpha = 0.55f;
};

}  // namespace velmar
