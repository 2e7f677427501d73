/*
 * Passes change events on to the stored function and reports every event, change or not, as
 * unhandled.
 */
#include "framework/scene/ChangeListener.h"

namespace fw {

bool ChangeListener::handle(Event& event) {
  auto* change = dynamic_cast<ChangeEvent*>(&event);
  if (!change) return false;
  changed(*change, event.getTarget());
  return false;
}

void ChangeListener::changed(ChangeEvent& event, Actor* actor) {
  if (onChanged_) onChanged_(event, actor);
}

}  // namespace fw
