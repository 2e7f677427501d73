#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/Pixmap.h"

namespace velmar::worldart {

// An RGBA picture to paint pixel art on: shapes with source-over blending,
// an outline pass and a deterministic noise, so the same code paints the
// same bytes on every machine.
class Canvas {
 public:
  Canvas(int width, int height);

  static constexpr uint32_t rgb(int r, int g, int b, int a = 255) {
    return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) |
           static_cast<uint32_t>(a);
  }
  // The colour made lighter (factor > 1) or darker (< 1), alpha kept.
  static uint32_t shade(uint32_t rgba, float factor);
  static uint32_t withAlpha(uint32_t rgba, int alpha);
  // A stable pseudo-random number for a pixel and a seed.
  static uint32_t noise(int x, int y, uint32_t seed);

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t get(int x, int y) const;
  void set(int x, int y, uint32_t rgba);
  void blend(int x, int y, uint32_t rgba);
  void fill(uint32_t rgba);
  void fillRect(int x, int y, int w, int h, uint32_t rgba);
  void fillEllipse(float cx, float cy, float rx, float ry, uint32_t rgba);
  // Makes the pixels of an ellipse clear again (holes).
  void clearEllipse(float cx, float cy, float rx, float ry);
  void line(int x0, int y0, int x1, int y1, uint32_t rgba);
  // A one-pixel border of this colour on every clear pixel next to a
  // painted one.
  void outline(uint32_t rgba);
  // Draws another canvas over this one at (x, y).
  void draw(const Canvas& other, int x, int y);
  // Mirrors left to right.
  Canvas mirrored() const;
  // Turned a quarter clockwise (square canvases).
  Canvas rotated() const;

  // Copies the pixels into a pixmap at (x, y).
  void copyTo(fw::Pixmap& target, int x, int y) const;

 private:
  void paintEllipse(float cx, float cy, float rx, float ry, uint32_t rgba, bool replace);

  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace velmar::worldart
