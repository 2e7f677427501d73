/*
 * Keeps a by-value snapshot of the batch state for each draw and flush, so later state changes
 * leave earlier records intact.
 */
#include "framework/graphics/RecordingBatch.h"

namespace fw {

void RecordingBatch::onDraw(const DrawInfo& info, const SpriteVertex (&corners)[4]) {
  Draw draw{};
  draw.info = info;
  for (int k = 0; k < 4; ++k) draw.corners[k] = corners[k];
  draw.color = getColor();
  draw.blendMode = getBlendMode();
  draw.blending = isBlendingEnabled();
  draw.projection = getProjectionMatrix();
  draw.transform = getTransformMatrix();
  draws_.push_back(draw);
}

void RecordingBatch::renderQuads(const Texture& texture, const SpriteVertex*, size_t quadCount) {
  // Only the texture's address is stored; it must still be alive if a reader follows it.
  flushes_.push_back(
      Flush{&texture, quadCount, getBlendMode(), isBlendingEnabled(), getProjectionMatrix(), getTransformMatrix()});
}

}  // namespace fw
