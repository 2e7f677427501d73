/*
 * Runs the stored action on click, if there is one.
 */
#include "ui/MenuButtonClickListener.h"

namespace velmar {

void MenuButtonClickListener::clicked(fw::InputEvent&, float, float) {
  // Copied, as the action may drop this listener.
  std::function<void()> onClick = onClick_;
  if (onClick) onClick();
}

}  // namespace velmar
