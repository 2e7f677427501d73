#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix4.h"
#include "framework/graphics/TextureRegion.h"

namespace fw {

class Texture;

// How a batch blends what it draws with what is on screen.
enum class BlendMode {
  Normal,    // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
  Additive,  // SRC_ALPHA, ONE
  Multiply,  // DST_COLOR, ZERO
};

// One corner of a sprite quad. The colour is packed (Color::toPacked).
struct SpriteVertex {
  float x, y;
  uint32_t color;
  float u, v;
};

// What a batch did since the last reset. A draw call is one flush of
// pending sprites; a texture bind is a flush with another texture than the
// one before.
struct BatchStats {
  int drawCalls = 0;
  int textureBinds = 0;
  int sprites = 0;
};

// Draws textured quads. Quads are collected and sent in one go until the
// texture, the blend mode or a matrix changes, or flush/end is called.
// The tint colour multiplies the texture colour, alpha included.
//
// draw(region, x, y, w, h) puts the region's top edge at y + h and its
// bottom edge at y; a negative height therefore flips the region, which
// shows it upright under a y-down camera.
class Batch {
 public:
  virtual ~Batch() = default;

  virtual void begin() = 0;
  // Flushes and stops drawing.
  virtual void end() = 0;
  virtual void flush() = 0;
  virtual bool isDrawing() const = 0;

  virtual void setColor(const Color& color) = 0;
  void setColor(float r, float g, float b, float a) { setColor(Color(r, g, b, a)); }
  virtual Color getColor() const = 0;
  virtual void setPackedColor(uint32_t packed) = 0;
  virtual uint32_t getPackedColor() const = 0;

  // Both flush pending quads when they change while drawing.
  virtual void setProjectionMatrix(const Matrix4& projection) = 0;
  virtual const Matrix4& getProjectionMatrix() const = 0;
  virtual void setTransformMatrix(const Matrix4& transform) = 0;
  virtual const Matrix4& getTransformMatrix() const = 0;

  // Changing the mode flushes.
  virtual void setBlendMode(BlendMode mode) = 0;
  virtual BlendMode getBlendMode() const = 0;
  // Blending is on unless switched off (opaque copies).
  virtual void enableBlending() = 0;
  virtual void disableBlending() = 0;
  virtual bool isBlendingEnabled() const = 0;

  // The region at its own size.
  void draw(const TextureRegion& region, float x, float y) {
    draw(region, x, y, static_cast<float>(region.getRegionWidth()), static_cast<float>(region.getRegionHeight()));
  }
  virtual void draw(const TextureRegion& region, float x, float y, float width, float height) = 0;
  // Scaled about (x + originX, y + originY), then rotated counter-clockwise
  // (y-up) by degrees about the same point.
  virtual void draw(const TextureRegion& region, float x, float y, float originX, float originY, float width,
                    float height, float scaleX, float scaleY, float degrees) = 0;
  // The whole texture stretched over the rectangle.
  virtual void draw(const Texture& texture, float x, float y, float width, float height) = 0;
  virtual void draw(const Texture& texture, float x, float y, float width, float height, float u, float v, float u2,
                    float v2) = 0;
  // Raw quads: four vertices each, in the order bottom-left, top-left,
  // top-right, bottom-right.
  virtual void drawQuads(const Texture& texture, const SpriteVertex* vertices, size_t quadCount) = 0;

  virtual const BatchStats& getStats() const = 0;
  virtual void resetStats() = 0;
};

}  // namespace fw
