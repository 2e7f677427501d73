/*
 * Accepts every press and runs the row's commit callback on release, holding local copies in case
 * the callback destroys this listener.
 */
#include "ui/SliderReleaseListener.h"

#include "net/menus/GameMenuSpec.h"

namespace velmar {

bool SliderReleaseListener::touchDown(fw::InputEvent&, float, float, int, int) { return true; }

void SliderReleaseListener::touchUp(fw::InputEvent&, float, float, int, int) {
  std::shared_ptr<const GameMenuSpec> keep = spec_;
  std::function<void()> commit = row_.onSliderCommit;
  if (commit) commit();
}

}  // namespace velmar
