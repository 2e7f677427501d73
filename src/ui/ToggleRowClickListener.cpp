/*
 * Runs a toggle row's callback after its checkbox already shows the new state.
 */
#include "ui/ToggleRowClickListener.h"

#include "framework/scene/Button.h"
#include "net/menus/GameMenuSpec.h"
#include "ui/UiAssets.h"

namespace velmar {

void ToggleRowClickListener::clicked(fw::InputEvent&, float, float) {
  // The callback may drop the menu, so the description that row_ lives in is held until it
  // returns.
  std::shared_ptr<const GameMenuSpec> keep = spec_;
  const bool state = !button_->isChecked();
  button_->setChecked(state);
  UiAssets::playUiSound(4);
  Consumer<bool> onToggle = row_.onToggle;
  if (onToggle) onToggle(state);
}

}  // namespace velmar
