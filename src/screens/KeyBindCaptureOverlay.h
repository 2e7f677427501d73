#pragma once

#include <functional>
#include <memory>

#include "core/KeyAction.h"
#include "framework/scene/Table.h"

namespace fw {
class Stage;
}

namespace velmar {

class KeyBindCaptureInput;

// Dims the whole screen, asks for a key and takes the application's input
// until one is pressed (KeyBindCaptureInput). The overlay owns its input
// handler until the previous processor is back.
class KeyBindCaptureOverlay : public fw::Table {
 public:
  static constexpr float kDimAlpha = 0.8f;

  // Builds the overlay on the stage and starts the capture at once.
  static std::shared_ptr<KeyBindCaptureOverlay> open(fw::Stage& stage, KeyAction action,
                                                     std::function<void()> completion);

  KeyBindCaptureOverlay();
  ~KeyBindCaptureOverlay() override;

  const std::shared_ptr<KeyBindCaptureInput>& getInput() const { return input_; }
  // Off the stage; the handler goes with it once it has finished.
  void close();

 private:
  std::shared_ptr<KeyBindCaptureInput> input_;
};

}  // namespace velmar
