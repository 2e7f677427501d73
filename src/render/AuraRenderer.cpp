/*
 * Picks the current frame of an aura layer from the wall clock and draws it as a world sprite.
 * Both public draw calls go through drawLayer, which looks up the aura, chooses its front or back
 * frame set and silently draws nothing when something is missing. No start time is kept per
 * figure, so the frame follows from the clock, the aura's frame time and the layer's frame count
 * alone.
 */
#include "render/AuraRenderer.h"

#include <cmath>

#include "assets/Assets.h"
#include "assets/AuraLoader.h"
#include "framework/core/Clock.h"
#include "framework/core/Numbers.h"
#include "render/WorldSprite.h"

namespace velmar {

void AuraRenderer::drawBehind(fw::Batch& batch, int auraId, float x, float y) {
  drawLayer(batch, auraId, x, y, false);
}

void AuraRenderer::drawFront(fw::Batch& batch, int auraId, float x, float y) { drawLayer(batch, auraId, x, y, true); }

double AuraRenderer::clockSeconds(int64_t wallMillis) {
  int64_t wrapped = wallMillis % 3'600'000;
  // The remainder of a negative time is negative in C++; this moves it into the range 0 to
  // 3,599,999.
  if (wrapped < 0) wrapped += 3'600'000;
  return static_cast<double>(wrapped) / 1000.0;
}

int AuraRenderer::frameIndex(double clock, float frameTime, int frameCount) {
  // A frame time of 0 would divide by zero and a negative one count
  // backwards out of the table.
  if (frameCount <= 0 || !(frameTime > 0)) return 0;
  // Saturating keeps a huge quotient from a tiny frame time within the integer range. At clock 1.0
  // with a frame time of 0.25 and 3 frames, step is 4 and the frame 4 % 3 = 1.
  int64_t step = fw::Numbers::toLongSaturating(std::trunc(clock / static_cast<double>(frameTime)));
  if (step < 0) step = 0;
  return static_cast<int>(step % frameCount);
}

void AuraRenderer::drawLayer(fw::Batch& batch, int auraId, float x, float y, bool front) {
  if (auraId < 1) return;
  // Holding the shared pointer keeps the loader alive until the draw is done.
  std::shared_ptr<AuraLoader> loader = Assets::getAuraLoader();
  if (!loader) return;
  AuraDef* aura = loader->getAura(auraId);
  if (aura == nullptr) return;
  const AuraFrameSet& set = front ? aura->front : aura->back;
  int count = set.getFrameCount();
  // drawFrame indexes regions without a check of its own, so a set with fewer regions than frames
  // is not drawn at all.
  if (count == 0 || static_cast<int>(set.regions.size()) < count) return;
  drawFrame(batch, set, frameIndex(clockSeconds(fw::Time::currentTimeMillis()), aura->frameTime, count), x, y);
}

void AuraRenderer::drawFrame(fw::Batch& batch, const AuraFrameSet& set, int frame, float x, float y) {
  auto i = static_cast<size_t>(frame);
  WorldSprite::draw(batch, set.regions[i], x, y, static_cast<float>(set.offsetX[i]), static_cast<float>(set.offsetY[i]),
                    static_cast<float>(set.width[i]), static_cast<float>(set.height[i]), true);
}

}  // namespace velmar
