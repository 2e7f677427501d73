#pragma once

#include <memory>

#include "framework/graphics/VertexBatch.h"

namespace fw {

class ShaderProgram;

// The GL ES 2 batch. Create, use and destroy it on the render thread with a
// current context. end() leaves GL blending off.
class SpriteBatch : public VertexBatch {
 public:
  // Screens of a few widgets use the default; the world view, whose longest
  // run of one texture sheet should be one draw call, takes kMaxSprites.
  explicit SpriteBatch(int maxSprites = 1000);
  ~SpriteBatch() override;
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  void dispose();

 protected:
  void renderQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) override;
  void onBegin() override;
  void onEnd() override;

 private:
  std::unique_ptr<ShaderProgram> shader_;
  unsigned int vertexBuffer_ = 0;
  unsigned int indexBuffer_ = 0;
  int positionLocation_ = -1;
  int colorLocation_ = -1;
  int texCoordLocation_ = -1;
  int matrixLocation_ = -1;
  int textureLocation_ = -1;
};

}  // namespace fw
