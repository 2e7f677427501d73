/*
 * Drops the keyboard when a touch lands outside the text fields of a stage. The listener finds the
 * actor under the touch and puts it and its parents to the field test; if none passes, it clears
 * the focus and hides the on-screen keyboard.
 */
#include "core/KeyboardAutoHide.h"

#include "framework/core/Application.h"
#include "framework/scene/Actor.h"
#include "framework/scene/Group.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/Stage.h"
#include "framework/scene/TextField.h"

namespace velmar {

KeyboardAutoHideListener::KeyboardAutoHideListener(fw::Stage* stage, TextFieldTest isTextField)
    : stage_(stage), isTextField_(std::move(isTextField)) {}

bool KeyboardAutoHideListener::onTextField(const fw::Actor* actor) const {
  if (!isTextField_) return false;
  // The touch may hit a child inside a field, so the parents are tested too.
  for (const fw::Actor* a = actor; a != nullptr; a = a->getParent()) {
    if (isTextField_(*a)) return true;
  }
  return false;
}

bool KeyboardAutoHideListener::touchDown(fw::InputEvent& event, float, float, int, int) {
  if (stage_ == nullptr) return false;
  // A null hit counts as outside the text fields.
  fw::Actor* under = stage_->hit(event.getStageX(), event.getStageY(), true);
  if (onTextField(under)) return false;
  if (stage_->getKeyboardFocus() != nullptr) stage_->setKeyboardFocus(nullptr);
  if (fw::Application::hasCurrent()) fw::Application::current().getInput().setOnscreenKeyboardVisible(false);
  return false;
}

bool KeyboardAutoHide::isFrameworkTextField(const fw::Actor& actor) {
  return dynamic_cast<const fw::TextField*>(&actor) != nullptr;
}

void KeyboardAutoHide::install(fw::Stage* stage, TextFieldTest isTextField) {
  if (stage == nullptr) return;
  if (!isTextField) isTextField = &KeyboardAutoHide::isFrameworkTextField;
  // The listener keeps the stage as a raw pointer and must not be used after the stage is gone.
  stage->addListener(std::make_shared<KeyboardAutoHideListener>(stage, std::move(isTextField)));
}

}  // namespace velmar
