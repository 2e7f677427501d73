#include "framework/graphics/MirroringBatch.h"

namespace fw {

// A quad from y to y + h becomes one from 2Y0 - y to 2Y0 - y - h: the same
// corners with the same texture coordinates, only reflected.

void MirroringBatch::draw(const TextureRegion& region, float x, float y, float width, float height) {
  target_->draw(region, x, mirror(y), width, -height);
}

void MirroringBatch::draw(const TextureRegion& region, float x, float y, float originX, float originY, float width,
                          float height, float scaleX, float scaleY, float degrees) {
  // A reflection turns the rotation the other way.
  target_->draw(region, x, mirror(y), originX, -originY, width, -height, scaleX, scaleY, -degrees);
}

void MirroringBatch::draw(const Texture& texture, float x, float y, float width, float height) {
  target_->draw(texture, x, mirror(y), width, -height);
}

void MirroringBatch::draw(const Texture& texture, float x, float y, float width, float height, float u, float v,
                          float u2, float v2) {
  target_->draw(texture, x, mirror(y), width, -height, u, v, u2, v2);
}

void MirroringBatch::drawQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) {
  for (size_t q = 0; q < quadCount; ++q) {
    SpriteVertex quad[4];
    for (int i = 0; i < 4; ++i) {
      quad[i] = vertices[q * 4 + static_cast<size_t>(i)];
      quad[i].y = mirror(quad[i].y);
    }
    target_->drawQuads(texture, quad, 1);
  }
}

}  // namespace fw
