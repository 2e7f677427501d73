/*
 * Selects the field's text on A with either control key held and reports the key as handled;
 * otherwise it returns false.
 */
#include "screens/SelectAllKeyListener.h"

#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/TextField.h"

namespace velmar {

bool SelectAllKeyListener::keyDown(fw::InputEvent& event, int keycode) {
  if (keycode != fw::Keys::A || !fw::Application::hasCurrent()) return false;
  const fw::Input& input = fw::Application::current().getInput();
  // The event brings just the key code, so the control keys are read from the current input state.
  if (!input.isKeyPressed(fw::Keys::CONTROL_LEFT) && !input.isKeyPressed(fw::Keys::CONTROL_RIGHT)) return false;
  auto* field = dynamic_cast<fw::TextField*>(event.getListenerActor());
  if (!field) return false;
  field->selectAll();
  return true;
}

}  // namespace velmar
