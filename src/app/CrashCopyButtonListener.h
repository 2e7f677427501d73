#pragma once

#include "framework/scene/ClickListener.h"

namespace velmar {

class CrashScreen;

// Click on the crash screen's Copy button.
class CrashCopyButtonListener : public fw::ClickListener {
 public:
  explicit CrashCopyButtonListener(CrashScreen& screen) : screen_(screen) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  CrashScreen& screen_;
};

}  // namespace velmar
