#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CrashScreen;

// Keys on the crash screen: Ctrl+C copies the report, Escape closes; every
// other key is left unhandled.
class CrashScreenKeyListener : public fw::ClickListener {
 public:
  explicit CrashScreenKeyListener(CrashScreen& screen) : screen_(screen) {}
  bool keyDown(fw::InputEvent& event, int keycode) override;

 private:
  CrashScreen& screen_;
};

}  // namespace velmar
