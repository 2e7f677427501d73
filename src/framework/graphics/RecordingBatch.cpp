#include "framework/graphics/RecordingBatch.h"

namespace fw {

// Corners are filled in when the quads of a flush arrive.
void RecordingBatch::onDraw(const DrawInfo& info) {
  Draw draw{};
  draw.info = info;
  draw.color = getColor();
  draw.blendMode = getBlendMode();
  draw.blending = isBlendingEnabled();
  draw.projection = getProjectionMatrix();
  draw.transform = getTransformMatrix();
  draws_.push_back(draw);
}

void RecordingBatch::renderQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) {
  // The last quadCount draws are the ones in this flush.
  size_t first = draws_.size() >= quadCount ? draws_.size() - quadCount : 0;
  for (size_t i = 0; i < quadCount && first + i < draws_.size(); ++i) {
    for (int k = 0; k < 4; ++k) draws_[first + i].corners[k] = vertices[i * 4 + k];
  }
  flushes_.push_back(
      Flush{&texture, quadCount, getBlendMode(), isBlendingEnabled(), getProjectionMatrix(), getTransformMatrix()});
}

}  // namespace fw
