/*
 * Walks from the tapped actor up through its parents: a text field or row on the way keeps the
 * focus, otherwise it is dropped.
 */
#include "screens/FormBackgroundTapListener.h"

#include "framework/scene/Group.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/TextField.h"
#include "screens/FormFields.h"

namespace velmar {

void FormBackgroundTapListener::clicked(fw::InputEvent& event, float, float) {
  for (fw::Actor* actor = event.getTarget(); actor; actor = actor->getParent()) {
    if (dynamic_cast<fw::TextField*>(actor) || actor->getName() == FormFields::kRowName) return;
  }
  FormFields::dropFocus(event.getStage());
}

}  // namespace velmar
