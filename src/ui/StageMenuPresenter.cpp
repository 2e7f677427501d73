/*
 * Forwards menu calls to the static GameMenuOverlay, adding this object's stage or settings where
 * needed. Calls without a stage act on the overlay's shared state.
 */
#include "ui/StageMenuPresenter.h"

#include "ui/GameMenuOverlay.h"

namespace velmar {

// The overlay's static state can outlive this presenter, so it is told to forget the stage here.
StageMenuPresenter::~StageMenuPresenter() { GameMenuOverlay::forgetStage(&stage_); }

GameMenuBuilder StageMenuPresenter::newBuilder() { return GameMenuOverlay::newBuilder(settings_); }

void StageMenuPresenter::show(std::shared_ptr<const GameMenuSpec> spec) { GameMenuOverlay::show(stage_, std::move(spec)); }

void StageMenuPresenter::dismiss() { GameMenuOverlay::dismiss(); }

std::string StageMenuPresenter::getInputText() { return GameMenuOverlay::getInputText(); }

int StageMenuPresenter::getSelectedRowId() { return GameMenuOverlay::getSelectedRowId(); }

}  // namespace velmar
