/*
 * Forwards a click on Copy to CrashScreen::copyReport, ignoring the position.
 */
#include "app/CrashCopyButtonListener.h"

#include "app/CrashScreen.h"

namespace velmar {

void CrashCopyButtonListener::clicked(fw::InputEvent&, float, float) { screen_.copyReport(); }

}  // namespace velmar
