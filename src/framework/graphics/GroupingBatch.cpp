/*
 * Reorders quads so that those sharing a texture are drawn together, without changing which of two
 * overlapping quads ends up on top. Drawing goes into collector_, whose flushed quads reach
 * gather; add gives each a layer above the earlier quads it overlaps, using a hash grid to find
 * them. release sorts by layer and texture and sends each run of one texture to the target in one
 * call. Changes of matrix or blend state release the gathered quads first, because these are drawn
 * under the target's current state.
 */
#include "framework/graphics/GroupingBatch.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fw {

namespace {

constexpr size_t kBucketCount = 4096;  // a power of two
// A quad spanning more cells than this is checked against every quad
// instead of through the grid.
constexpr double kMaxCellsPerQuad = 256;
// Cell coordinates stay well inside int64 range.
constexpr double kMaxCellCoordinate = 1e12;

// Strict comparisons, so quads that merely touch do not overlap: 0 to 10 and 10 to 20 stay
// independent.
bool overlaps(float aMinX, float aMinY, float aMaxX, float aMaxY, float bMinX, float bMinY, float bMaxX,
              float bMaxY) {
  return aMinX < bMaxX && bMinX < aMaxX && aMinY < bMaxY && bMinY < aMaxY;
}

}  // namespace

GroupingBatch::GroupingBatch(Batch& target, float cellSize, size_t maxQuads)
    : target_(&target), collector_(*this), cellSize_(cellSize), maxQuads_(maxQuads) {
  // Written as a negation so that NaN is refused too.
  if (!(cellSize > 0) || !std::isfinite(cellSize)) throw std::invalid_argument("grid cells need a positive size");
  if (maxQuads < 1 || maxQuads > UINT32_MAX) throw std::invalid_argument("a grouping batch holds at least one quad");
  // -1 marks an empty bucket.
  bucketHeads_.assign(kBucketCount, -1);
  // The collector starts with the target's state, because the setters compare against the
  // collector to decide whether anything changes.
  collector_.setProjectionMatrix(target.getProjectionMatrix());
  collector_.setTransformMatrix(target.getTransformMatrix());
  collector_.setBlendMode(target.getBlendMode());
  if (!target.isBlendingEnabled()) collector_.disableBlending();
  collector_.setPackedColor(target.getPackedColor());
}

void GroupingBatch::begin() {
  collector_.begin();
  target_->begin();
}

void GroupingBatch::end() {
  collector_.end();  // flushes what it holds into the gathered quads
  // Must come before the target's end, since the gathered quads are drawn through it.
  release();
  target_->end();
}

void GroupingBatch::flush() {
  releaseAll();
  target_->flush();
}

// Releases nothing: gathered quads hold copies of their vertices, so a new colour leaves them as
// they are.
void GroupingBatch::setColor(const Color& color) {
  collector_.setColor(color);
  target_->setColor(color);
}

void GroupingBatch::setPackedColor(uint32_t packed) {
  collector_.setPackedColor(packed);
  target_->setPackedColor(packed);
}

void GroupingBatch::setProjectionMatrix(const Matrix4& projection) {
  // The release has to precede the change, or the gathered quads would be drawn with the new
  // matrix. Setting an equal matrix keeps the group together.
  if (!(projection == collector_.getProjectionMatrix())) releaseAll();
  collector_.setProjectionMatrix(projection);
  target_->setProjectionMatrix(projection);
}

void GroupingBatch::setTransformMatrix(const Matrix4& transform) {
  if (!(transform == collector_.getTransformMatrix())) releaseAll();
  collector_.setTransformMatrix(transform);
  target_->setTransformMatrix(transform);
}

void GroupingBatch::setBlendMode(BlendMode mode) {
  if (mode != collector_.getBlendMode()) releaseAll();
  collector_.setBlendMode(mode);
  target_->setBlendMode(mode);
}

void GroupingBatch::enableBlending() {
  if (!collector_.isBlendingEnabled()) releaseAll();
  collector_.enableBlending();
  target_->enableBlending();
}

void GroupingBatch::disableBlending() {
  if (collector_.isBlendingEnabled()) releaseAll();
  collector_.disableBlending();
  target_->disableBlending();
}

// The collector may still hold quads that have not reached gather; flushing it first keeps them
// under the old state and in order.
void GroupingBatch::releaseAll() {
  if (collector_.isDrawing()) collector_.flush();
  release();
}

void GroupingBatch::gather(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) {
  for (size_t i = 0; i < quadCount; ++i) {
    // Releasing early costs some grouping but keeps the order, as all gathered quads are drawn
    // before the new one.
    if (quads_.size() >= maxQuads_) release();
    add(texture, vertices + i * 4);
  }
}

// Numbers textures by first use since the last release. They are held as plain pointers, so a
// texture must live until its quads are released.
uint32_t GroupingBatch::textureOrderOf(const Texture* texture) {
  // A frame uses a few dozen textures; the latest ones are the likeliest.
  for (size_t i = textures_.size(); i-- > 0;) {
    if (textures_[i] == texture) return static_cast<uint32_t>(i);
  }
  textures_.push_back(texture);
  return static_cast<uint32_t>(textures_.size() - 1);
}

// Raises layer to what this one earlier quad demands: its own layer for the same texture, where
// arrival order decides, or one more for another. Over an earlier quad in layer 2 with a different
// texture, the result is at least 3.
void GroupingBatch::raiseLayer(int& layer, const Quad& earlier, const Quad& quad) const {
  // A quad with a coordinate that is not finite counts as overlapping
  // everything, which keeps its order.
  bool unknown = !std::isfinite(quad.minX + quad.minY + quad.maxX + quad.maxY) ||
                 !std::isfinite(earlier.minX + earlier.minY + earlier.maxX + earlier.maxY);
  if (!unknown &&
      !overlaps(earlier.minX, earlier.minY, earlier.maxX, earlier.maxY, quad.minX, quad.minY, quad.maxX, quad.maxY)) {
    return;
  }
  int candidate = earlier.layer + (earlier.texture == quad.texture ? 0 : 1);
  layer = std::max(layer, candidate);
}

// Different cells may share a bucket. That only adds candidates, since raiseLayer compares the
// actual bounds.
size_t GroupingBatch::bucketOf(int64_t cellX, int64_t cellY) const {
  uint64_t h = static_cast<uint64_t>(cellX) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cellY) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>((h ^ (h >> 29)) & (kBucketCount - 1));
}

void GroupingBatch::add(const Texture& texture, const SpriteVertex* v) {
  Quad quad;
  quad.texture = &texture;
  float minX = v[0].x, minY = v[0].y, maxX = v[0].x, maxY = v[0].y;
  for (int k = 0; k < 4; ++k) {
    quad.vertices[k] = v[k];
    minX = std::min(minX, v[k].x);
    minY = std::min(minY, v[k].y);
    maxX = std::max(maxX, v[k].x);
    maxY = std::max(maxY, v[k].y);
  }
  quad.minX = minX;
  quad.minY = minY;
  quad.maxX = maxX;
  quad.maxY = maxY;
  quad.layer = 0;
  quad.textureOrder = textureOrderOf(&texture);

  // Rounding down keeps negative positions in their own cells: with cells of 64, -10 lies in cell
  // -1 and 70 in cell 1. Overlapping quads thus have a cell in common.
  double x0 = std::floor(static_cast<double>(minX) / cellSize_);
  double y0 = std::floor(static_cast<double>(minY) / cellSize_);
  double x1 = std::floor(static_cast<double>(maxX) / cellSize_);
  double y1 = std::floor(static_cast<double>(maxY) / cellSize_);
  bool finite = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
  // The tests on size and finiteness also make the later casts to int64 valid. A quad of 16 by 16
  // cells still uses the grid; 17 by 16 is wide.
  quad.wide = !finite || std::fabs(x0) > kMaxCellCoordinate || std::fabs(y0) > kMaxCellCoordinate ||
              std::fabs(x1) > kMaxCellCoordinate || std::fabs(y1) > kMaxCellCoordinate ||
              (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerQuad;

  const uint32_t index = static_cast<uint32_t>(quads_.size());
  int layer = 0;
  if (quad.wide) {
    for (const Quad& earlier : quads_) raiseLayer(layer, earlier, quad);
  } else {
    // Wide quads are not in the grid, so they are checked separately. An earlier quad met again
    // through another cell changes nothing, as the layer is a maximum.
    for (uint32_t w : wide_) raiseLayer(layer, quads_[w], quad);
    for (int64_t cy = static_cast<int64_t>(y0); cy <= static_cast<int64_t>(y1); ++cy) {
      for (int64_t cx = static_cast<int64_t>(x0); cx <= static_cast<int64_t>(x1); ++cx) {
        for (int32_t e = bucketHeads_[bucketOf(cx, cy)]; e >= 0; e = bucketEntries_[static_cast<size_t>(e)].next) {
          raiseLayer(layer, quads_[bucketEntries_[static_cast<size_t>(e)].quad], quad);
        }
      }
    }
  }
  quad.layer = layer;
  quads_.push_back(quad);

  if (quad.wide) {
    wide_.push_back(index);
    return;
  }
  // Entered after the search, so the quad does not meet itself.
  for (int64_t cy = static_cast<int64_t>(y0); cy <= static_cast<int64_t>(y1); ++cy) {
    for (int64_t cx = static_cast<int64_t>(x0); cx <= static_cast<int64_t>(x1); ++cx) {
      size_t b = bucketOf(cx, cy);
      int32_t& head = bucketHeads_[b];
      // Looking at the head is enough: this quad's entries are the latest ones, so an entry it
      // already has in the bucket is still first.
      if (head >= 0 && bucketEntries_[static_cast<size_t>(head)].quad == index) continue;  // two cells, one bucket
      // Noted when the bucket gets its first entry, so release resets just the buckets in use.
      if (head < 0) usedBuckets_.push_back(static_cast<uint32_t>(b));
      bucketEntries_.push_back(BucketEntry{index, head});
      head = static_cast<int32_t>(bucketEntries_.size() - 1);
    }
  }
}

void GroupingBatch::release() {
  if (quads_.empty()) return;
  order_.resize(quads_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
  // The layer comes first to preserve overlaps, then the texture to form runs. The arrival index
  // settles ties, which std::sort alone would leave in no fixed order.
  std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    const Quad& qa = quads_[a];
    const Quad& qb = quads_[b];
    if (qa.layer != qb.layer) return qa.layer < qb.layer;
    if (qa.textureOrder != qb.textureOrder) return qa.textureOrder < qb.textureOrder;
    return a < b;
  });
  out_.resize(quads_.size() * 4);
  for (size_t i = 0; i < order_.size(); ++i) {
    const Quad& q = quads_[order_[i]];
    std::copy(q.vertices, q.vertices + 4, out_.begin() + static_cast<std::ptrdiff_t>(i * 4));
  }
  size_t start = 0;
  // Runs one step past the end to draw the last run. Textures A, A, B give a call with two quads
  // from 0 and one with a single quad from 2. A run may cross layers when the texture stays the
  // same.
  for (size_t i = 1; i <= order_.size(); ++i) {
    const Texture* texture = quads_[order_[start]].texture;
    if (i < order_.size() && quads_[order_[i]].texture == texture) continue;
    target_->drawQuads(*texture, out_.data() + start * 4, i - start);
    start = i;
  }

  quads_.clear();
  wide_.clear();
  textures_.clear();
  // Old heads would point into the entries cleared below.
  for (uint32_t b : usedBuckets_) bucketHeads_[b] = -1;
  usedBuckets_.clear();
  bucketEntries_.clear();
}

}  // namespace fw
