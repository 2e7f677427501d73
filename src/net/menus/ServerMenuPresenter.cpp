/*
 * Translates a finished server menu into builder calls and attaches the closures that turn the
 * player's clicks into replies. flagsFor reads the footer first, and its result goes into build,
 * which takes the layout from the menu id and then adds texts, rows and buttons in order. Nothing
 * is sent while building; the closures send later, through their own copy of the Context. They
 * hold ids by value and so do not need the ServerMenu any more, but the sender must be non-null
 * and still alive when they run.
 */
#include "net/menus/ServerMenuPresenter.h"

#include <algorithm>
#include <set>

#include "framework/core/Log.h"
#include "net/dispatch/GameReplySender.h"
#include "net/dispatch/GameScreenPort.h"
#include "net/menus/GameMenuPresenter.h"
#include "net/menus/ServerMenuInput.h"

namespace velmar {

namespace {

bool isDigit(int keyChar) { return keyChar >= '0' && keyChar <= '9'; }

std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace

// Compares the ids of selected digit buttons with the option ids. With selected ids 1 and 2,
// options 1, 2 and 3 give backdrop true, while options 1 and 2 alone give false. One unselected
// digit button is enough to make the rows inert.
ServerMenuPresenter::Flags ServerMenuPresenter::flagsFor(const ServerMenu& menu) {
  std::set<int32_t> selected;
  Flags flags;
  for (const ServerMenuFooterButton& button : menu.footerButtons) {
    if (!isDigit(button.keyChar)) continue;
    if (button.selected) {
      selected.insert(button.buttonId);
    } else {
      flags.rowsInert = true;
    }
  }
  // An empty option list counts as covered, so a menu without rows never gets the backdrop flag.
  bool coversAll = std::all_of(menu.options.begin(), menu.options.end(),
                               [&](const ServerMenuOption& o) { return selected.count(o.optionId) > 0; });
  flags.backdrop = !selected.empty() && !coversAll;
  return flags;
}

bool ServerMenuPresenter::isGridMenu(int64_t menuId) {
  return menuId == 1109 || menuId == 4106 || menuId == 4160 || menuId == 4161 || menuId == 4162;
}

int ServerMenuPresenter::columnsFor(int64_t menuId) {
  switch (menuId) {
    case 4160: return 6;
    case 4161: return 4;
    case 4162: return 1;
    // Grid menus 1109 and 4106 also use this default.
    default: return 3;
  }
}

std::shared_ptr<const GameMenuSpec> ServerMenuPresenter::build(GameMenuBuilder builder,
                                                               std::shared_ptr<const ServerMenu> menu, Flags flags,
                                                               bool deathMenu, const Context& context) {
  const int menuId = static_cast<int>(menu->menuId);
  builder.setTitle(menu->title.value_or("Menu"));
  builder.setGridLayout(isGridMenu(menu->menuId));
  builder.setTopStrip(menu->menuId == 1201);
  builder.setColumns(columnsFor(menu->menuId));
  // The backdrop flag controls the row actions here; the opacity below depends on deathMenu alone.
  builder.setRowActionsForAllRows(flags.backdrop);
  builder.setBackdropAlpha(deathMenu ? 1.0f : GameMenuBuilder::kDefaultBackdropAlpha);

  // The context is copied into the closure, so its pointers must outlive the menu, not just this
  // call.
  builder.setOnClose([context, menuId] {
    // Asked at the moment of closing, not when the menu was built. While the death menu is shown,
    // closing counts as footer choice 1 and no close message is sent.
    if (context.deathMenuShown && context.deathMenuShown()) {
      context.sender->sendMenuFooterChoice(menuId, 1);
      return;
    }
    try {
      context.sender->sendMenuClosed(menuId, 0, 0);
      GameScreenPort* screen = context.currentGameScreen ? context.currentGameScreen() : nullptr;
      // The leave request follows the close message, and only when there is a game screen whose
      // player stands on a usable tile.
      if (screen != nullptr && screen->isPlayerOnUsableTile()) context.sender->requestLeaveShop();
    } catch (const std::exception& failure) {
      fw::Log::error("Menu", "Close/leave failed", failure);
    }
  });

  if (menu->input) {
    // Copied so the submit closure does not depend on the menu staying alive.
    const ServerMenuInput input = *menu->input;
    // A negative length becomes 0, which the input spec treats as no limit.
    builder.setInputField(orEmpty(input.label), input.inputNumber, std::max(0, input.maxLength),
                          input.kind == ServerMenuInput::kPassword, input.kind == ServerMenuInput::kMultiLine,
                          orEmpty(input.defaultText), [context, menuId, input] {
                            std::string text;
                            try {
                              // Read on submit, when the player has finished typing. If reading
                              // fails, the reply still goes out with empty text.
                              text = context.menus != nullptr ? context.menus->getInputText() : std::string();
                            } catch (const std::exception&) {
                              text.clear();
                            }
                            if (input.kind == ServerMenuInput::kPassword && context.scramble) {
                              text = context.scramble(text);
                            }
                            // The stored number counts from 0 and the reply from 1, so the
                            // collector's 0 is sent as 1.
                            context.sender->sendMenuTextInput(menuId, input.inputNumber + 1, text);
                          });
  }

  // One caption is enough for a header; missing ones become empty strings, which MenuHeader
  // reports as no caption.
  if (menu->headerCaption1 || menu->headerCaption2 || menu->headerCaption3) {
    builder.setHeader(orEmpty(menu->headerCaption1), orEmpty(menu->headerCaption2), orEmpty(menu->headerCaption3));
  }
  if (menu->description && !menu->description->empty()) builder.setDescription(menu->description);
  for (const ServerMenuSecondaryLine& line : menu->secondaryLines) {
    builder.addSecondaryTextLine(orEmpty(line.text), line.style);
  }
  for (const ServerMenuTextLine& line : menu->textLines) builder.addTextLine(orEmpty(line.text), line.style);

  // Without a close value no back action is set.
  if (menu->closeValue) {
    const int closeValue = *menu->closeValue;
    builder.setOnBack([context, menuId, closeValue] { context.sender->sendMenuFooterChoice(menuId, closeValue); });
  }

  bool anySelected = false;
  std::set<int32_t> selectedIds;
  for (const ServerMenuFooterButton& button : menu->footerButtons) {
    if (isDigit(button.keyChar) && button.selected) {
      anySelected = true;
      selectedIds.insert(button.buttonId);
    }
  }

  for (const ServerMenuOption& option : menu->options) {
    const int optionId = option.optionId;
    GameMenuBuilder::Action choose = [context, menuId, optionId] {
      context.sender->sendMenuOptionChoice(menuId, 0, optionId);
    };
    const std::string text1 = orEmpty(option.text1);
    bool creatureRow = false;
    if (option.creatureIcon) {
      const CreatureIconSpec& icon = *option.creatureIcon;
      // A creature icon that is enlarged or has all four parts 0 is not drawn as a creature. The
      // collector gives it no icon type, so the row ends up as a text row.
      bool enlarged = context.isEnlargedSprite && context.isEnlargedSprite(icon.lookType);
      bool noParts = icon.hair == 0 && icon.skin == 0 && icon.body == 0 && icon.misc == 0;
      creatureRow = !enlarged && !noParts;
    }
    if (creatureRow) {
      // Any selected button removes the direct action from creature rows, whereas an icon row
      // below loses it only when its own id is among the selected ids.
      bool inert = flags.rowsInert || anySelected;
      builder.addCreatureIconRow(optionId, option.style, text1, option.text2, option.text3, *option.creatureIcon,
                                 inert ? GameMenuBuilder::Action() : choose);
    } else if (option.iconType && option.iconId && (*option.iconId >= 1 || *option.iconType == 6)) {
      bool inert = flags.rowsInert || selectedIds.count(optionId) > 0;
      GameMenuBuilder::Action action = inert ? GameMenuBuilder::Action() : choose;
      if (menu->menuId == 4160) {
        builder.addIconTextRowKeepOpen(optionId, option.style, text1, option.text2, option.text3, *option.iconType,
                                       *option.iconId, action);
      } else {
        builder.addIconTextRow(optionId, option.style, text1, option.text2, option.text3, *option.iconType,
                               *option.iconId, action);
      }
    } else {
      builder.addTextRow(optionId, option.style, text1, option.text2, option.text3, GameMenuBuilder::Action());
    }
  }

  for (const ServerMenuFooterButton& button : menu->footerButtons) {
    if (!isDigit(button.keyChar)) continue;
    // The builder keeps the full button id, but the server gets the low byte: 258 is sent as 2.
    const int choice = button.buttonId & 0xFF;
    if (button.selected) {
      builder.addRowAction(button.buttonId, orEmpty(button.label), [context, menuId, choice] {
        // The picked row is looked up when the button is pressed. -1 stands for no row and sends
        // nothing, while row 0 is a valid answer.
        int row = -1;
        try {
          row = context.menus != nullptr ? context.menus->getSelectedRowId() : -1;
        } catch (const std::exception&) {
          row = -1;
        }
        if (row >= 0) context.sender->sendMenuOptionChoice(menuId, choice, row);
      });
    } else {
      builder.addFooterOption(button.buttonId, orEmpty(button.label),
                              [context, menuId, choice] { context.sender->sendMenuFooterChoice(menuId, choice); });
    }
  }
  return builder.build();
}

}  // namespace velmar
