/*
 * Turns draw calls into quads of four vertices and hands them on in runs that share one texture
 * and one state. Each draw builds its corners and goes through addQuad, which queues them; flush
 * passes the queue to the subclass's renderQuads. Draws are accepted between begin and end, and a
 * state change in that span flushes first, so queued quads are rendered with the state they were
 * drawn under.
 */
#include "framework/graphics/VertexBatch.h"

#include <cmath>
#include <stdexcept>

#include "framework/graphics/Texture.h"

namespace fw {

VertexBatch::VertexBatch(int maxSprites) : maxSprites_(maxSprites) {
  if (maxSprites < 1 || maxSprites > kMaxSprites) throw std::invalid_argument("a batch holds 1 to 16383 sprites");
  vertices_.resize(static_cast<size_t>(maxSprites) * 4);
  projection_.setToOrtho2D(0, 0, 1, 1);
}

void VertexBatch::begin() {
  if (drawing_) throw std::logic_error("Batch.end must be called before begin");
  drawing_ = true;
  // Forgetting the last texture makes the first flush after each begin count as a texture bind.
  lastFlushed_ = nullptr;
  onBegin();
}

void VertexBatch::end() {
  if (!drawing_) throw std::logic_error("Batch.begin must be called before end");
  // Must come before texture_ is cleared, because flush does nothing without a texture and the
  // quads would stay queued.
  flush();
  drawing_ = false;
  texture_ = nullptr;
  onEnd();
}

void VertexBatch::flush() {
  if (pending_ == 0 || texture_ == nullptr) return;
  ++stats_.drawCalls;
  if (texture_ != lastFlushed_) ++stats_.textureBinds;
  lastFlushed_ = texture_;
  size_t quads = pending_;
  // Reset before the virtual call, so a flush made from inside renderQuads finds nothing pending.
  pending_ = 0;
  renderQuads(*texture_, vertices_.data(), quads);
}

void VertexBatch::setColor(const Color& color) {
  // Both forms of the colour are kept in step: getColor reads this one, while the quads built here
  // take the packed one.
  color_ = color;
  packedColor_ = color.toPacked();
}

void VertexBatch::setPackedColor(uint32_t packed) {
  packedColor_ = packed;
  color_ = Color::fromPacked(packed);
}

void VertexBatch::setProjectionMatrix(const Matrix4& projection) {
  // The queued quads belong to the old matrix, so they go out before it is replaced. Setting an
  // equal matrix costs no draw call.
  if (drawing_ && !(projection == projection_)) flush();
  projection_ = projection;
}

void VertexBatch::setTransformMatrix(const Matrix4& transform) {
  if (drawing_ && !(transform == transform_)) flush();
  transform_ = transform;
}

void VertexBatch::setBlendMode(BlendMode mode) {
  if (mode == blendMode_) return;
  if (drawing_) flush();
  blendMode_ = mode;
}

void VertexBatch::enableBlending() {
  if (blending_) return;
  if (drawing_) flush();
  blending_ = true;
}

void VertexBatch::disableBlending() {
  if (!blending_) return;
  if (drawing_) flush();
  blending_ = false;
}

void VertexBatch::requireDrawing() const {
  if (!drawing_) throw std::logic_error("Batch.begin must be called before draw");
}

void VertexBatch::addQuad(const Texture& texture, const SpriteVertex (&quad)[4], const DrawInfo& info) {
  // The old queue is flushed while texture_ still names its texture. Drawing with textures A, A,
  // B, A and then calling end makes three draw calls.
  if (&texture != texture_) {
    flush();
    texture_ = &texture;
  } else if (pending_ == static_cast<size_t>(maxSprites_)) {
    // A full buffer is emptied and refilled from slot 0. The texture stays the same, so this adds
    // a draw call but no bind to the stats.
    flush();
  }
  SpriteVertex* out = &vertices_[pending_ * 4];
  for (int i = 0; i < 4; ++i) out[i] = quad[i];
  ++pending_;
  ++stats_.sprites;
  onDraw(info, quad);
}

void VertexBatch::axisAligned(const DrawInfo& info) {
  float x = info.x, y = info.y, x2 = info.x + info.width, y2 = info.y + info.height;
  // Corners run bottom left, top left, top right, bottom right with y up. The lower corners take
  // v2, since v grows down the image.
  const SpriteVertex quad[4] = {
      {x, y, packedColor_, info.u, info.v2},
      {x, y2, packedColor_, info.u, info.v},
      {x2, y2, packedColor_, info.u2, info.v},
      {x2, y, packedColor_, info.u2, info.v2},
  };
  addQuad(*info.texture, quad, info);
}

void VertexBatch::draw(const TextureRegion& region, float x, float y, float width, float height) {
  // Checked before the texture, so a draw outside begin and end throws even for a region that has
  // none.
  requireDrawing();
  const Texture* texture = region.getTexture().get();
  if (!texture) return;
  DrawInfo info;
  info.texture = texture;
  info.x = x;
  info.y = y;
  info.width = width;
  info.height = height;
  info.u = region.getU();
  info.v = region.getV();
  info.u2 = region.getU2();
  info.v2 = region.getV2();
  axisAligned(info);
}

void VertexBatch::draw(const TextureRegion& region, float x, float y, float originX, float originY, float width,
                       float height, float scaleX, float scaleY, float degrees) {
  requireDrawing();
  const Texture* texture = region.getTexture().get();
  if (!texture) return;
  DrawInfo info{texture, x, y, width, height, originX, originY, scaleX, scaleY, degrees,
                region.getU(), region.getV(), region.getU2(), region.getV2(), false};

  float worldOriginX = x + originX, worldOriginY = y + originY;
  // Corners are measured from the origin, so scaling and turning leave that point in place. With x
  // 10, originX 5, width 10 and scaleX 2 they are -10 and 10 around 15, giving 5 to 25.
  float fx = -originX * scaleX, fy = -originY * scaleY;
  float fx2 = (width - originX) * scaleX, fy2 = (height - originY) * scaleY;
  float corners[4][2] = {{fx, fy}, {fx, fy2}, {fx2, fy2}, {fx2, fy}};
  if (degrees != 0) {
    float rad = degrees * 0.017453292519943295f;
    float c = std::cos(rad), s = std::sin(rad);
    for (auto& p : corners) {
      float px = p[0], py = p[1];
      // Turns counter-clockwise with y up; px and py keep the old values for both lines.
      p[0] = c * px - s * py;
      p[1] = s * px + c * py;
    }
  }
  float u = info.u, v = info.v, u2 = info.u2, v2 = info.v2;
  const SpriteVertex quad[4] = {
      {corners[0][0] + worldOriginX, corners[0][1] + worldOriginY, packedColor_, u, v2},
      {corners[1][0] + worldOriginX, corners[1][1] + worldOriginY, packedColor_, u, v},
      {corners[2][0] + worldOriginX, corners[2][1] + worldOriginY, packedColor_, u2, v},
      {corners[3][0] + worldOriginX, corners[3][1] + worldOriginY, packedColor_, u2, v2},
  };
  addQuad(*texture, quad, info);
}

void VertexBatch::draw(const Texture& texture, float x, float y, float width, float height) {
  draw(texture, x, y, width, height, 0, 0, 1, 1);
}

void VertexBatch::draw(const Texture& texture, float x, float y, float width, float height, float u, float v, float u2,
                       float v2) {
  requireDrawing();
  DrawInfo info;
  info.texture = &texture;
  info.x = x;
  info.y = y;
  info.width = width;
  info.height = height;
  info.u = u;
  info.v = v;
  info.u2 = u2;
  info.v2 = v2;
  axisAligned(info);
}

void VertexBatch::drawQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) {
  requireDrawing();
  for (size_t i = 0; i < quadCount; ++i) {
    const SpriteVertex* q = vertices + i * 4;
    DrawInfo info;
    info.texture = &texture;
    // The bounding box just describes the quad to onDraw. The vertices themselves are queued as
    // given, with their own colours instead of the batch's.
    float minX = q[0].x, minY = q[0].y, maxX = q[0].x, maxY = q[0].y;
    for (int k = 1; k < 4; ++k) {
      minX = std::fmin(minX, q[k].x);
      minY = std::fmin(minY, q[k].y);
      maxX = std::fmax(maxX, q[k].x);
      maxY = std::fmax(maxY, q[k].y);
    }
    info.x = minX;
    info.y = minY;
    info.width = maxX - minX;
    info.height = maxY - minY;
    // Corners 1 and 3 hold the two texture extremes in the corner order that axisAligned uses.
    info.u = q[1].u;
    info.v = q[1].v;
    info.u2 = q[3].u;
    info.v2 = q[3].v;
    info.rawVertices = true;
    const SpriteVertex quad[4] = {q[0], q[1], q[2], q[3]};
    addQuad(texture, quad, info);
  }
}

}  // namespace fw
