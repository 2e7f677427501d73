/*
 * Fills the window with one opaque, nearly black blue, ignoring delta.
 */
#include "app/BlankScreen.h"

#include "framework/graphics/GlContext.h"

namespace velmar {

void BlankScreen::render(float) {
  fw::GlContext::clear(0.05f, 0.05f, 0.08f, 1.0f);
}

}  // namespace velmar
