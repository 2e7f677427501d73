/*
 * Turns touches on a row into a highlight and a pick. A touch shows the pressed background and
 * notes where it began, a long enough drag cancels the pick, and the release restores the resting
 * look before the base class can report a click.
 */
#include "ui/MenuRowClickListener.h"

#include <cmath>

#include "framework/scene/InputEvent.h"
#include "framework/scene/Table.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

void MenuRowClickListener::keepRestingLook(std::shared_ptr<fw::Drawable> background, const fw::Color& color) {
  restingBackground_ = std::move(background);
  restingColor_ = color;
  hasRestingLook_ = true;
}

void MenuRowClickListener::showResting() {
  if (hasRestingLook_) {
    table_->setBackground(restingBackground_);
    table_->setColor(restingColor_);
  } else {
    GameMenuOverlay::applyRowBackground(*table_, style_, false);
  }
}

bool MenuRowClickListener::touchDown(fw::InputEvent& event, float x, float y, int pointer, int button) {
  dragged_ = false;
  // Stage coordinates, since the row's own move along with it while the list scrolls.
  downStageX_ = event.getStageX();
  downStageY_ = event.getStageY();
  GameMenuOverlay::applyRowBackground(*table_, style_, true);
  return ClickListener::touchDown(event, x, y, pointer, button);
}

void MenuRowClickListener::touchDragged(fw::InputEvent& event, float x, float y, int pointer) {
  // With a threshold of 10, a move of exactly 10 still picks and 11 on either axis does not.
  // Moving back does not undo it; only the next touchDown does.
  if (!dragged_ && (std::abs(event.getStageX() - downStageX_) > dragThreshold_ ||
                    std::abs(event.getStageY() - downStageY_) > dragThreshold_)) {
    dragged_ = true;
    showResting();
  }
  ClickListener::touchDragged(event, x, y, pointer);
}

void MenuRowClickListener::touchUp(fw::InputEvent& event, float x, float y, int pointer, int button) {
  // Comes first because the base class may call clicked(), whose action can drop the row and
  // table_ with it.
  showResting();
  ClickListener::touchUp(event, x, y, pointer, button);
}

void MenuRowClickListener::clicked(fw::InputEvent&, float, float) {
  if (dragged_) return;
  // A copy: the action may show another menu, which drops this row.
  std::function<void()> action = action_;
  if (action) action();
}

}  // namespace velmar
