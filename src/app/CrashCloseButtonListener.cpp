/*
 * Forwards a click on Close to CrashScreen::close, ignoring the click position.
 */
#include "app/CrashCloseButtonListener.h"

#include "app/CrashScreen.h"

namespace velmar {

void CrashCloseButtonListener::clicked(fw::InputEvent&, float, float) { screen_.close(); }

}  // namespace velmar
