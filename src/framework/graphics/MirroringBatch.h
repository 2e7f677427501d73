/*
 * Reflects the y geometry of each draw about a horizontal line and passes it on at once, gathering
 * no quads itself. State calls and queries go straight through, so a change made here is seen by
 * anyone else drawing with the same target, and the reverse. The five draw overrides share
 * mirror() for positions; those taking a height also negate it.
 */
#pragma once

#include "framework/graphics/Batch.h"

namespace fw {

// Forwards to another batch with every quad mirrored about the line
// y = mirrorY. Drawing y-up text into a y-down world this way gives the
// same vertices as a mirrored projection, without a flush per text.
// Everything except the geometry (state, colour, matrices, stats) is the
// target's.
class MirroringBatch : public Batch {
 public:
  // Keeps a pointer without owning it, so the target must outlive this batch or be replaced before
  // the next call.
  explicit MirroringBatch(Batch& target, float mirrorY = 0) : target_(&target), mirrorY_(mirrorY) {}

  // No state is carried over, and begin or end is not called. Switch outside a begin/end pair, or
  // end will reach the new target while the old one is still drawing.
  void setTarget(Batch& target) { target_ = &target; }
  Batch& getTarget() const { return *target_; }
  // Affects later draws only; quads already forwarded keep the line they were mirrored about.
  void setMirrorY(float mirrorY) { mirrorY_ = mirrorY; }
  float getMirrorY() const { return mirrorY_; }

  void begin() override { target_->begin(); }
  void end() override { target_->end(); }
  void flush() override { target_->flush(); }
  bool isDrawing() const override { return target_->isDrawing(); }

  using Batch::setColor;
  void setColor(const Color& color) override { target_->setColor(color); }
  Color getColor() const override { return target_->getColor(); }
  void setPackedColor(uint32_t packed) override { target_->setPackedColor(packed); }
  uint32_t getPackedColor() const override { return target_->getPackedColor(); }

  void setProjectionMatrix(const Matrix4& projection) override { target_->setProjectionMatrix(projection); }
  const Matrix4& getProjectionMatrix() const override { return target_->getProjectionMatrix(); }
  void setTransformMatrix(const Matrix4& transform) override { target_->setTransformMatrix(transform); }
  const Matrix4& getTransformMatrix() const override { return target_->getTransformMatrix(); }

  void setBlendMode(BlendMode mode) override { target_->setBlendMode(mode); }
  BlendMode getBlendMode() const override { return target_->getBlendMode(); }
  void enableBlending() override { target_->enableBlending(); }
  void disableBlending() override { target_->disableBlending(); }
  bool isBlendingEnabled() const override { return target_->isBlendingEnabled(); }

  using Batch::draw;
  void draw(const TextureRegion& region, float x, float y, float width, float height) override;
  void draw(const TextureRegion& region, float x, float y, float originX, float originY, float width, float height,
            float scaleX, float scaleY, float degrees) override;
  void draw(const Texture& texture, float x, float y, float width, float height) override;
  void draw(const Texture& texture, float x, float y, float width, float height, float u, float v, float u2,
            float v2) override;
  // Mirrors the y of copies, leaving the caller's vertices unchanged. The corner order is kept, so
  // the winding of each quad is reversed.
  void drawQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) override;

  const BatchStats& getStats() const override { return target_->getStats(); }
  void resetStats() override { target_->resetStats(); }

 private:
  // With mirrorY_ = 100, y = 30 becomes 170, and mirroring 170 gives 30 again; a point on the line
  // stays put.
  float mirror(float y) const { return 2 * mirrorY_ - y; }

  Batch* target_;
  float mirrorY_;
};

}  // namespace fw
