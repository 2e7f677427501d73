#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CrashScreen;

// Click on the crash screen's Close button.
class CrashCloseButtonListener : public fw::ClickListener {
 public:
  explicit CrashCloseButtonListener(CrashScreen& screen) : screen_(screen) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  CrashScreen& screen_;
};

}  // namespace velmar
