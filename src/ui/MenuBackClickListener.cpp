/*
 * Leaves the row-action pane first if it is shown; only otherwise does a click run the menu's
 * onBack.
 */
#include "ui/MenuBackClickListener.h"

#include "net/menus/GameMenuSpec.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

void MenuBackClickListener::clicked(fw::InputEvent&, float, float) {
  if (GameMenuOverlay::isRowActionPaneShown()) {
    GameMenuOverlay::hideRowActions();
  } else if (spec_ && spec_->onBack) {
    GameMenuOverlay::closeBack(spec_->onBack);
  }
}

}  // namespace velmar
