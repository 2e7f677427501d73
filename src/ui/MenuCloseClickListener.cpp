/*
 * Closes the menu on click, handing over its onClose, or nothing without a spec.
 */
#include "ui/MenuCloseClickListener.h"

#include "net/menus/GameMenuSpec.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

void MenuCloseClickListener::clicked(fw::InputEvent&, float, float) {
  GameMenuOverlay::close(spec_ ? spec_->onClose : nullptr);
}

}  // namespace velmar
