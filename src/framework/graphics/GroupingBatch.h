#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/graphics/VertexBatch.h"

namespace fw {

// A batch that gathers the quads drawn under one blend mode, blending switch
// and pair of matrices, and hands them to another batch grouped by texture,
// so a scene that alternates between a few textures costs a few draw calls
// instead of one per switch.
//
// Each quad gets a layer: the highest, over the earlier quads whose bounding
// rectangles overlap it (touching edges do not count), of their layer when
// they share its texture or their layer + 1 when they do not; 0 when nothing
// overlaps. Quads go out by layer, then by texture (in order of first use),
// then in the order they were drawn, so any two quads that overlap keep their
// order and the pixels are the same as drawing everything in order.
//
// The gathered quads go out on flush, end, a state change, or when the
// gathering buffer is full. Textures must stay alive until then. State set
// here is set on the target too; the stats are the target's.
class GroupingBatch : public Batch {
 public:
  // cellSize: the side of the grid cells that find overlapping quads; the
  // size of a typical quad keeps the search close to linear.
  explicit GroupingBatch(Batch& target, float cellSize = 64, size_t maxQuads = 16384);
  GroupingBatch(const GroupingBatch&) = delete;
  GroupingBatch& operator=(const GroupingBatch&) = delete;

  Batch& getTarget() const { return *target_; }

  void begin() override;
  void end() override;
  void flush() override;
  bool isDrawing() const override { return collector_.isDrawing(); }

  using Batch::setColor;
  void setColor(const Color& color) override;
  Color getColor() const override { return collector_.getColor(); }
  void setPackedColor(uint32_t packed) override;
  uint32_t getPackedColor() const override { return collector_.getPackedColor(); }

  void setProjectionMatrix(const Matrix4& projection) override;
  const Matrix4& getProjectionMatrix() const override { return collector_.getProjectionMatrix(); }
  void setTransformMatrix(const Matrix4& transform) override;
  const Matrix4& getTransformMatrix() const override { return collector_.getTransformMatrix(); }

  void setBlendMode(BlendMode mode) override;
  BlendMode getBlendMode() const override { return collector_.getBlendMode(); }
  void enableBlending() override;
  void disableBlending() override;
  bool isBlendingEnabled() const override { return collector_.isBlendingEnabled(); }

  using Batch::draw;
  void draw(const TextureRegion& region, float x, float y, float width, float height) override {
    collector_.draw(region, x, y, width, height);
  }
  void draw(const TextureRegion& region, float x, float y, float originX, float originY, float width, float height,
            float scaleX, float scaleY, float degrees) override {
    collector_.draw(region, x, y, originX, originY, width, height, scaleX, scaleY, degrees);
  }
  void draw(const Texture& texture, float x, float y, float width, float height) override {
    collector_.draw(texture, x, y, width, height);
  }
  void draw(const Texture& texture, float x, float y, float width, float height, float u, float v, float u2,
            float v2) override {
    collector_.draw(texture, x, y, width, height, u, v, u2, v2);
  }
  void drawQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) override {
    collector_.drawQuads(texture, vertices, quadCount);
  }

  const BatchStats& getStats() const override { return target_->getStats(); }
  void resetStats() override { target_->resetStats(); }

  // The layer the last gathered quad got (for tests); -1 when none is held.
  int lastLayer() const { return quads_.empty() ? -1 : quads_.back().layer; }

 private:
  // Turns draws into quads with the shared geometry rules and hands them
  // back to the grouping batch instead of to GL.
  class Collector : public VertexBatch {
   public:
    explicit Collector(GroupingBatch& owner) : VertexBatch(1000), owner_(owner) {}

   protected:
    void renderQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) override {
      owner_.gather(texture, vertices, quadCount);
    }

   private:
    GroupingBatch& owner_;
  };

  struct Quad {
    const Texture* texture;
    SpriteVertex vertices[4];
    float minX, minY, maxX, maxY;
    int layer;
    uint32_t textureOrder;
    bool wide;  // too large, too far or not finite for the grid
  };

  void gather(const Texture& texture, const SpriteVertex* vertices, size_t quadCount);
  void add(const Texture& texture, const SpriteVertex* quad);
  // Sends the gathered quads to the target and empties the grid.
  void release();
  // Everything drawn so far goes out before a state change.
  void releaseAll();
  uint32_t textureOrderOf(const Texture* texture);
  void raiseLayer(int& layer, const Quad& earlier, const Quad& quad) const;
  size_t bucketOf(int64_t cellX, int64_t cellY) const;

  Batch* target_;
  Collector collector_;
  float cellSize_;
  size_t maxQuads_;
  std::vector<Quad> quads_;
  std::vector<uint32_t> wide_;
  // The grid: each bucket is a list threaded through one pool of entries,
  // so a frame whose quads land in cells never used before allocates
  // nothing once the pool has held a frame's worth of entries.
  struct BucketEntry {
    uint32_t quad;
    int32_t next;  // -1 ends the bucket
  };
  std::vector<int32_t> bucketHeads_;
  std::vector<BucketEntry> bucketEntries_;
  std::vector<uint32_t> usedBuckets_;
  std::vector<const Texture*> textures_;
  std::vector<uint32_t> order_;
  std::vector<SpriteVertex> out_;
};

}  // namespace fw
