#pragma once

#include <vector>

#include "framework/graphics/Batch.h"
#include "framework/graphics/Rectangle.h"

namespace fw {

// A draw as the caller asked for it, before it became a quad.
struct DrawInfo {
  const Texture* texture = nullptr;
  float x = 0, y = 0, width = 0, height = 0;
  float originX = 0, originY = 0, scaleX = 1, scaleY = 1, degrees = 0;
  float u = 0, v = 0, u2 = 0, v2 = 0;
  bool rawVertices = false;
};

// The batching rules and quad geometry shared by the GL batch and the
// recording batch: quads collect until the texture, blend mode, blending
// switch or a matrix changes, or the buffer is full.
class VertexBatch : public Batch {
 public:
  // 16-bit indices reach 65 535 vertices: 16 383 quads of four.
  static constexpr int kMaxSprites = 16383;

  explicit VertexBatch(int maxSprites);

  void begin() override;
  void end() override;
  void flush() override;
  bool isDrawing() const override { return drawing_; }

  using Batch::setColor;
  void setColor(const Color& color) override;
  Color getColor() const override { return color_; }
  void setPackedColor(uint32_t packed) override;
  uint32_t getPackedColor() const override { return packedColor_; }

  void setProjectionMatrix(const Matrix4& projection) override;
  const Matrix4& getProjectionMatrix() const override { return projection_; }
  void setTransformMatrix(const Matrix4& transform) override;
  const Matrix4& getTransformMatrix() const override { return transform_; }

  void setBlendMode(BlendMode mode) override;
  BlendMode getBlendMode() const override { return blendMode_; }
  void enableBlending() override;
  void disableBlending() override;
  bool isBlendingEnabled() const override { return blending_; }

  using Batch::draw;
  void draw(const TextureRegion& region, float x, float y, float width, float height) override;
  void draw(const TextureRegion& region, float x, float y, float originX, float originY, float width, float height,
            float scaleX, float scaleY, float degrees) override;
  void draw(const Texture& texture, float x, float y, float width, float height) override;
  void draw(const Texture& texture, float x, float y, float width, float height, float u, float v, float u2,
            float v2) override;
  void drawQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) override;

  const BatchStats& getStats() const override { return stats_; }
  void resetStats() override { stats_ = BatchStats(); }
  int getMaxSprites() const { return maxSprites_; }

 protected:
  // Draws the pending quads (4 vertices each) with the current state.
  virtual void renderQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) = 0;
  virtual void onBegin() {}
  virtual void onEnd() {}
  // Called for every quad once it is queued, with the corners as sent.
  virtual void onDraw(const DrawInfo& info, const SpriteVertex (&corners)[4]) {
    (void)info;
    (void)corners;
  }
  const Texture* pendingTexture() const { return texture_; }

 private:
  void requireDrawing() const;
  void addQuad(const Texture& texture, const SpriteVertex (&quad)[4], const DrawInfo& info);
  void axisAligned(const DrawInfo& info);

  int maxSprites_;
  std::vector<SpriteVertex> vertices_;
  size_t pending_ = 0;
  const Texture* texture_ = nullptr;
  const Texture* lastFlushed_ = nullptr;
  bool drawing_ = false;
  Color color_{1, 1, 1, 1};
  uint32_t packedColor_ = Color(1, 1, 1, 1).toPacked();
  Matrix4 projection_;
  Matrix4 transform_;
  BlendMode blendMode_ = BlendMode::Normal;
  bool blending_ = true;
  BatchStats stats_;
};

}  // namespace fw
