#pragma once

#include <functional>

#include "framework/scene/ClickListener.h"

namespace velmar {

// The outfit shop's save button: runs the save, then unchecks the button
// (it is a toggle by style only).
class OutfitShopSaveListener : public fw::ClickListener {
 public:
  explicit OutfitShopSaveListener(std::function<void()> save) : save_(std::move(save)) {}
  void clicked(fw::InputEvent& event, float x, float y) override;

 private:
  std::function<void()> save_;
};

}  // namespace velmar
