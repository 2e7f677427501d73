#pragma once

#include <memory>
#include <string>

#include "net/menus/GameMenuPresenter.h"

namespace fw {
class Stage;
}

namespace velmar {

class ClientSettings;

// The game menus of one stage: shows them through GameMenuOverlay. Its
// owner keeps the stage alive as long as this presenter; going, it takes
// a menu on that stage with it.
class StageMenuPresenter : public GameMenuPresenter {
 public:
  StageMenuPresenter(fw::Stage& stage, const ClientSettings* settings) : stage_(stage), settings_(settings) {}
  ~StageMenuPresenter() override;
  StageMenuPresenter(const StageMenuPresenter&) = delete;
  StageMenuPresenter& operator=(const StageMenuPresenter&) = delete;

  GameMenuBuilder newBuilder() override;
  void show(std::shared_ptr<const GameMenuSpec> spec) override;
  void dismiss() override;
  std::string getInputText() override;
  int getSelectedRowId() override;

 private:
  fw::Stage& stage_;
  const ClientSettings* settings_;
};

}  // namespace velmar
