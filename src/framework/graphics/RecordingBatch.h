#pragma once

#include <vector>

#include "framework/graphics/VertexBatch.h"

namespace fw {

// A batch that draws nothing and records every draw and every flush with
// the state it was made in. Follows the same batching rules as SpriteBatch,
// so drawing code can be tested without GL.
class RecordingBatch : public VertexBatch {
 public:
  struct Draw {
    DrawInfo info;
    SpriteVertex corners[4];  // the quad as sent, after rotation and scaling
    Color color;
    BlendMode blendMode;
    bool blending;
    Matrix4 projection;
    Matrix4 transform;
  };
  struct Flush {
    const Texture* texture;
    size_t sprites;
    BlendMode blendMode;
    bool blending;
    Matrix4 projection;
    Matrix4 transform;
  };

  explicit RecordingBatch(int maxSprites = 1000) : VertexBatch(maxSprites) {}

  const std::vector<Draw>& draws() const { return draws_; }
  const std::vector<Flush>& flushes() const { return flushes_; }
  int beginCount() const { return begins_; }
  int endCount() const { return ends_; }
  void clearRecords() {
    draws_.clear();
    flushes_.clear();
    begins_ = ends_ = 0;
  }

 protected:
  void renderQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) override;
  void onBegin() override { ++begins_; }
  void onEnd() override { ++ends_; }
  void onDraw(const DrawInfo& info, const SpriteVertex (&corners)[4]) override;

 private:
  std::vector<Draw> draws_;
  std::vector<Flush> flushes_;
  int begins_ = 0;
  int ends_ = 0;
};

}  // namespace fw
