/*
 * Sends every kind of input event down the same path: each override wraps the matching call in a
 * lambda and hands it to offer, which tries the listed processors and passes the first true back
 * to the caller. Since offer walks a copy of the list, a processor added or removed during an
 * event changes only the events after it, so a removed one must stay alive until the current event
 * ends.
 */
#include "framework/core/InputMultiplexer.h"

#include <algorithm>

namespace fw {

void InputMultiplexer::addProcessor(InputProcessor* processor) { processors_.push_back(processor); }

// An index past the end appends: with two processors, index 9 is clamped to 2. An earlier index
// makes the processor hear events ahead of those already there.
void InputMultiplexer::addProcessor(size_t index, InputProcessor* processor) {
  processors_.insert(processors_.begin() + static_cast<long>(std::min(index, processors_.size())), processor);
}

// Drops every occurrence of the pointer, so a processor added twice is gone after one call; an
// absent one changes nothing.
void InputMultiplexer::removeProcessor(InputProcessor* processor) {
  processors_.erase(std::remove(processors_.begin(), processors_.end(), processor), processors_.end());
}

bool InputMultiplexer::keyDown(int k) { return offer([&](InputProcessor& p) { return p.keyDown(k); }); }
bool InputMultiplexer::keyUp(int k) { return offer([&](InputProcessor& p) { return p.keyUp(k); }); }
bool InputMultiplexer::keyTyped(char32_t c) { return offer([&](InputProcessor& p) { return p.keyTyped(c); }); }
bool InputMultiplexer::touchDown(int x, int y, int ptr, int b) {
  return offer([&](InputProcessor& p) { return p.touchDown(x, y, ptr, b); });
}
bool InputMultiplexer::touchUp(int x, int y, int ptr, int b) {
  return offer([&](InputProcessor& p) { return p.touchUp(x, y, ptr, b); });
}
bool InputMultiplexer::touchDragged(int x, int y, int ptr) {
  return offer([&](InputProcessor& p) { return p.touchDragged(x, y, ptr); });
}
bool InputMultiplexer::mouseMoved(int x, int y) { return offer([&](InputProcessor& p) { return p.mouseMoved(x, y); }); }
bool InputMultiplexer::scrolled(float ax, float ay) {
  return offer([&](InputProcessor& p) { return p.scrolled(ax, ay); });
}

}  // namespace fw
