/*
 * Runs the stored callback, when there is one, on touch down and consumes that event.
 */
#include "screens/MainMenuSettingsListener.h"

#include "screens/OptionsMenus.h"

namespace velmar {

bool MainMenuSettingsListener::handle(fw::Event& event) {
  if (!OptionsMenus::isTouchDown(event)) return false;
  if (open_) open_();
  return true;
}

}  // namespace velmar
