/*
 * Releases the statics one after another, each in its own guard, so that a release that throws is
 * logged and the others still run.
 */
#include "render/RenderStatics.h"

#include <functional>

#include "framework/core/Log.h"
#include "render/CircleBarsRenderer.h"
#include "render/OutfitPortrait.h"
#include "render/SpellEffects.h"
#include "render/WhitePixel.h"

namespace velmar {

namespace {

void guarded(const char* what, const std::function<void()>& release) {
  try {
    release();
  } catch (...) {
    // The exception has to be fetched inside the handler, where it is still current.
    fw::Log::error("RenderStatics", std::string("dispose failed: ") + what, std::current_exception());
  }
}

}  // namespace

void RenderStatics::disposeAll() {
  guarded("spell effects", [] { SpellEffects::disposeTextures(); });
  guarded("circle bars", [] { CircleBarsRenderer::dispose(); });
  guarded("portrait batch", [] { OutfitPortrait::disposeBatch(); });
  guarded("white pixel", [] { WhitePixel::dispose(); });
}

}  // namespace velmar
