/*
 * Routes focus events to the keyboard or scroll callback, and returns false throughout, so that
 * merely listening does not mark an event as used.
 */
#include "framework/scene/FocusListener.h"

namespace fw {

bool FocusListener::handle(Event& event) {
  auto* focus = dynamic_cast<FocusEvent*>(&event);
  if (!focus) return false;
  switch (focus->getType()) {
    case FocusEvent::Type::keyboard:
      keyboardFocusChanged(*focus, event.getTarget(), focus->isFocused());
      break;
    case FocusEvent::Type::scroll:
      scrollFocusChanged(*focus, event.getTarget(), focus->isFocused());
      break;
  }
  return false;
}

}  // namespace fw
