/*
 * Keeps a picture as one row-major array of packed colours, red in the top byte and alpha in the
 * lowest, and paints shapes on it pixel by pixel. Shapes go through blend, which relies on get and
 * set for the bounds checks, so a shape may hang over an edge and is simply cut off. The outline
 * pass works on what is already painted, so its place in the sequence of calls matters. Finished
 * pictures are unpacked into a pixmap's bytes by copyTo.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace velmar::worldart {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0u) {}

uint32_t Canvas::shade(uint32_t rgba, float factor) {
  // Each channel is clamped before the rounding half is added: 200 * 1.3 gives 260, clamps to 255,
  // and 255.5 truncates to 255, so nothing spills into the next channel.
  auto channel = [&](int shift) {
    float v = static_cast<float>((rgba >> shift) & 0xFF) * factor;
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f) << shift;
  };
  return channel(24) | channel(16) | channel(8) | (rgba & 0xFF);
}

uint32_t Canvas::withAlpha(uint32_t rgba, int alpha) {
  return (rgba & 0xFFFFFF00u) | static_cast<uint32_t>(std::clamp(alpha, 0, 255));
}

uint32_t Canvas::noise(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products still give
  // the same number everywhere.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

uint32_t Canvas::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::set(int x, int y, uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = rgba;
}

void Canvas::blend(int x, int y, uint32_t rgba) {
  const uint32_t a = rgba & 0xFF;
  if (a == 0) return;
  if (a == 255) {
    set(x, y, rgba);
    return;
  }
  // Source-over for colours that are not premultiplied, hence the division by the resulting alpha.
  // Black at alpha 70 on a clear pixel stays black at 70; on an opaque pixel the result stays
  // opaque and about 27 percent darker.
  const uint32_t under = get(x, y);
  const float sa = static_cast<float>(a) / 255.0f;
  const float da = static_cast<float>(under & 0xFF) / 255.0f;
  const float oa = sa + da * (1 - sa);
  auto mix = [&](int shift) {
    float s = static_cast<float>((rgba >> shift) & 0xFF), d = static_cast<float>((under >> shift) & 0xFF);
    float v = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f) << shift;
  };
  set(x, y, mix(24) | mix(16) | mix(8) | static_cast<uint32_t>(oa * 255.0f + 0.5f));
}

void Canvas::fill(uint32_t rgba) { std::fill(pixels_.begin(), pixels_.end(), rgba); }

void Canvas::fillRect(int x, int y, int w, int h, uint32_t rgba) {
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) blend(px, py, rgba);
  }
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, uint32_t rgba) { paintEllipse(cx, cy, rx, ry, rgba, false); }

void Canvas::clearEllipse(float cx, float cy, float rx, float ry) { paintEllipse(cx, cy, rx, ry, 0, true); }

void Canvas::paintEllipse(float cx, float cy, float rx, float ry, uint32_t rgba, bool replace) {
  if (rx <= 0 || ry <= 0) return;
  for (int py = static_cast<int>(std::floor(cy - ry)); py <= static_cast<int>(std::ceil(cy + ry)); ++py) {
    for (int px = static_cast<int>(std::floor(cx - rx)); px <= static_cast<int>(std::ceil(cx + rx)); ++px) {
      // Measured from pixel centres, so a whole-number centre gives a symmetric shape: cx 32 with
      // rx 2 reaches columns 30 to 33.
      float dx = (static_cast<float>(px) + 0.5f - cx) / rx, dy = (static_cast<float>(py) + 0.5f - cy) / ry;
      if (dx * dx + dy * dy > 1.0f) continue;
      // Clearing must overwrite, because blend ignores a colour with alpha 0.
      if (replace) {
        set(px, py, rgba);
      } else {
        blend(px, py, rgba);
      }
    }
  }
}

void Canvas::line(int x0, int y0, int x1, int y1, uint32_t rgba) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Integer error stepping (Bresenham): each round moves one step in x, in y or in both. From (0,
  // 0) to (3, 1) it paints (0, 0), (1, 0), (2, 1) and (3, 1).
  int err = dx + dy;
  for (;;) {
    blend(x0, y0, rgba);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::outline(uint32_t rgba) {
  // The tests read this copy; on the live pixels, fresh border pixels would count as painted and
  // the border would spread.
  std::vector<uint32_t> before = pixels_;
  auto opaque = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    // Half opacity is the limit, so a faint shadow gets no border and is overwritten where it
    // touches a solid shape.
    return (before[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] & 0xFF) >= 128;
  };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (opaque(x, y)) continue;
      if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)) set(x, y, rgba);
    }
  }
}

void Canvas::draw(const Canvas& other, int x, int y) {
  for (int py = 0; py < other.height_; ++py) {
    for (int px = 0; px < other.width_; ++px) blend(x + px, y + py, other.get(px, py));
  }
}

Canvas Canvas::mirrored() const {
  Canvas out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) out.set(width_ - 1 - x, y, get(x, y));
  }
  return out;
}

Canvas Canvas::rotated() const {
  Canvas out(height_, width_);
  for (int y = 0; y < height_; ++y) {
    // Source row 0 becomes the rightmost column: in a 64-pixel square (0, 0) goes to (63, 0) and
    // (63, 0) to (63, 63).
    for (int x = 0; x < width_; ++x) out.set(height_ - 1 - y, x, get(x, y));
  }
  return out;
}

void Canvas::copyTo(fw::Pixmap& target, int x, int y) const {
  for (int py = 0; py < height_; ++py) {
    for (int px = 0; px < width_; ++px) {
      const int tx = x + px, ty = y + py;
      if (tx < 0 || ty < 0 || tx >= target.getWidth() || ty >= target.getHeight()) continue;
      uint8_t* p = target.getPixels() + (static_cast<size_t>(ty) * static_cast<size_t>(target.getWidth()) +
                                         static_cast<size_t>(tx)) * 4;
      // Copied without blending, so clear canvas pixels clear the target as well.
      const uint32_t c = get(px, py);
      p[0] = static_cast<uint8_t>(c >> 24);
      p[1] = static_cast<uint8_t>(c >> 16);
      p[2] = static_cast<uint8_t>(c >> 8);
      p[3] = static_cast<uint8_t>(c);
    }
  }
  target.markChanged();
}

}  // namespace velmar::worldart
