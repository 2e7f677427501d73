#pragma once

#include <functional>

#include "framework/scene/EventListener.h"

namespace velmar {

// The main menu's settings corner button: opens the options on touch down.
class MainMenuSettingsListener : public fw::EventListener {
 public:
  explicit MainMenuSettingsListener(std::function<void()> open) : open_(std::move(open)) {}
  bool handle(fw::Event& event) override;

 private:
  std::function<void()> open_;
};

}  // namespace velmar
