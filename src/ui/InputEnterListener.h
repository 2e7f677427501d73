#pragma once

#include <memory>

#include "framework/scene/InputListener.h"

namespace velmar {

struct GameMenuSpec;
struct MenuInputSpec;

// ENTER in a one-line menu field submits the input and closes the menu.
class InputEnterListener : public fw::InputListener {
 public:
  // The menu description keeps the input alive.
  InputEnterListener(std::shared_ptr<const GameMenuSpec> spec, const MenuInputSpec& input)
      : spec_(std::move(spec)), input_(input) {}
  bool keyDown(fw::InputEvent& event, int keycode) override;

 protected:
  static bool isEnter(int keycode);
  void submit();

 private:
  std::shared_ptr<const GameMenuSpec> spec_;
  const MenuInputSpec& input_;
};

}  // namespace velmar
