#pragma once

#include <functional>
#include <memory>

#include "core/KeyAction.h"
#include "framework/core/InputProcessor.h"

namespace velmar {

class KeyBindCaptureOverlay;

// The application's input while a key is being captured: the first key
// press binds the action (Escape binds nothing), gives the input back to
// the processor that had it, removes the overlay and runs the completion.
// A touch is swallowed on the desktop; on a phone, which may have no
// keyboard, it cancels like Escape.
class KeyBindCaptureInput : public fw::InputAdapter, public std::enable_shared_from_this<KeyBindCaptureInput> {
 public:
  KeyBindCaptureInput(KeyBindCaptureOverlay& overlay, KeyAction action, fw::InputProcessor* previous,
                      std::function<void()> completion)
      : overlay_(overlay), action_(action), previous_(previous), completion_(std::move(completion)) {}

  bool keyDown(int keycode) override;
  bool touchDown(int screenX, int screenY, int pointer, int button) override;

  KeyAction getAction() const { return action_; }
  fw::InputProcessor* getPrevious() const { return previous_; }

 private:
  void finish(bool bind, int keycode);

  KeyBindCaptureOverlay& overlay_;
  KeyAction action_;
  fw::InputProcessor* previous_;
  std::function<void()> completion_;
  bool finished_ = false;
};

}  // namespace velmar
