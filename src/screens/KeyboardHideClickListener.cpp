/*
 * Hands the stage of a finished click to FormFields::dropFocus, keeping no state itself.
 */
#include "screens/KeyboardHideClickListener.h"

#include "framework/scene/InputEvent.h"
#include "screens/FormFields.h"

namespace velmar {

void KeyboardHideClickListener::clicked(fw::InputEvent& event, float, float) { FormFields::dropFocus(event.getStage()); }

}  // namespace velmar
