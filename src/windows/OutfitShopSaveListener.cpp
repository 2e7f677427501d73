/*
 * Runs the save callback if one is set, then unchecks the clicked actor when it is a button.
 */
#include "windows/OutfitShopSaveListener.h"

#include "framework/scene/Button.h"
#include "framework/scene/InputEvent.h"

namespace velmar {

void OutfitShopSaveListener::clicked(fw::InputEvent& event, float, float) {
  if (save_) save_();
  if (auto* button = dynamic_cast<fw::Button*>(event.getListenerActor())) button->setChecked(false);
}

}  // namespace velmar
