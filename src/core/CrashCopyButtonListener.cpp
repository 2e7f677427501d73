/*
 * Passes a click on to copyReport() of the screen the listener refers to.
 */
#include "core/CrashCopyButtonListener.h"

#include "core/CrashScreen.h"

namespace velmar {

void CrashCopyButtonListener::clicked(fw::InputEvent&, float, float) { screen_.copyReport(); }

}  // namespace velmar
