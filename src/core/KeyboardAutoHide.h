#pragma once

#include <functional>
#include <memory>

#include "framework/scene/InputListener.h"

namespace fw {
class Actor;
class Stage;
}  // namespace fw

namespace velmar {

// Whether an actor is a text field (a text area counts).
using TextFieldTest = std::function<bool(const fw::Actor& actor)>;

// On a touch-down anywhere on its stage that is not on a text field (or
// inside one), clears the keyboard focus and hides the on-screen keyboard.
// Never handles the touch, so it goes on to the actors under it.
class KeyboardAutoHideListener : public fw::InputListener {
 public:
  KeyboardAutoHideListener(fw::Stage* stage, TextFieldTest isTextField);
  bool touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) override;

 private:
  bool onTextField(const fw::Actor* actor) const;

  fw::Stage* stage_;
  TextFieldTest isTextField_;
};

class KeyboardAutoHide {
 public:
  // Adds a listener for the stage to the stage; no stage, nothing. The
  // test tells the screen's text fields apart; without one, the framework's
  // text fields and text areas count.
  static void install(fw::Stage* stage, TextFieldTest isTextField = {});
  static bool isFrameworkTextField(const fw::Actor& actor);
};

}  // namespace velmar
