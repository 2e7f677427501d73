/*
 * Passes a tap on a row to its field, as long as the field still exists and is on a stage.
 */
#include "screens/FieldRowTapListener.h"

#include "framework/core/Application.h"
#include "framework/scene/Group.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/Stage.h"
#include "framework/scene/TextField.h"

namespace velmar {

void FieldRowTapListener::clicked(fw::InputEvent& event, float, float) {
  fw::Actor* target = event.getTarget();
  // The tapped actor may be the button or the image inside it, so the parent is tested too.
  if (target && (dynamic_cast<fw::ImageButton*>(target) || dynamic_cast<fw::ImageButton*>(target->getParent()))) {
    return;
  }
  auto field = field_.lock();
  if (!field || !field->getStage()) return;
  field->getStage()->setKeyboardFocus(field.get());
  if (fw::Application::hasCurrent()) fw::Application::current().getInput().setOnscreenKeyboardVisible(true);
  field->setCursorPosition(static_cast<int>(field->getModel().length()));
}

}  // namespace velmar
