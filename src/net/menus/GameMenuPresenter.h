#pragma once

#include <memory>
#include <string>

#include "net/menus/GameMenuBuilder.h"

namespace velmar {

// The menu overlay of the game screen (render thread).
class GameMenuPresenter {
 public:
  virtual ~GameMenuPresenter() = default;
  virtual GameMenuBuilder newBuilder() = 0;
  // Shows the menu on the game screen's stage, replacing an open one.
  virtual void show(std::shared_ptr<const GameMenuSpec> spec) = 0;
  virtual void dismiss() = 0;
  // The typed text; "" without an input field.
  virtual std::string getInputText() = 0;
  virtual int getSelectedRowId() = 0;
};

}  // namespace velmar
