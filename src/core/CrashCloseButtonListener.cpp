/*
 * Passes a click on to close() of the screen the listener refers to; the event and position are
 * unused.
 */
#include "core/CrashCloseButtonListener.h"

#include "core/CrashScreen.h"

namespace velmar {

void CrashCloseButtonListener::clicked(fw::InputEvent&, float, float) { screen_.close(); }

}  // namespace velmar
