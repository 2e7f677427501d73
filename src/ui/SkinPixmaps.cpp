/*
 * Draws the skin's images pixel by pixel, each function returning a new pixmap and keeping no
 * state. Shapes are layered from back to front: the border or body fills the whole image first,
 * and smaller areas and highlights go over it. That order matters, because a later full fill would
 * cover the details.
 */
#include "ui/SkinPixmaps.h"

#include <algorithm>
#include <cstdlib>

#include "ui/UiStyles.h"

namespace velmar {

fw::Pixmap SkinPixmaps::solid(const fw::Color& color) {
  fw::Pixmap p(1, 1);
  p.setColor(color);
  p.fill();
  return p;
}

// With n = 8 the image is 20 square, the fill covers pixels 2 to 17, and the inner outline starts
// at 4 and is 12 wide.
fw::Pixmap SkinPixmaps::panel(const fw::Color& fill, const fw::Color& border, int n) {
  const int s = 2 * n + 4;
  fw::Pixmap p(s, s);
  p.setColor(border);
  p.fill();
  p.setColor(fill);
  p.fillRectangle(2, 2, 2 * n, 2 * n);
  const int k = std::max(4, n / 2);
  p.setColor(border.r, border.g, border.b, 0.08f);
  p.drawRectangle(k, k, s - 2 * k, s - 2 * k);
  p.setColor(border.r * 0.6f, border.g * 0.6f, border.b * 0.6f, 0.3f);
  // Two pixels per corner, the outermost and its diagonal neighbour. Both lie inside the 2-pixel
  // border, so the fill isn't touched.
  const int corners[8][2] = {{0, 0}, {s - 1, 0}, {0, s - 1}, {s - 1, s - 1},
                             {1, 1}, {s - 2, 1}, {1, s - 2}, {s - 2, s - 2}};
  for (const auto& c : corners) p.drawPixel(c[0], c[1]);
  return p;
}

fw::Pixmap SkinPixmaps::box(const fw::Color& fill, const fw::Color& border, int b, int split) {
  // Leaves 2 pixels between the border-plus-split margins of opposite sides. With b = 1 and split
  // = 3 the square is 10 and the fill 8.
  const int s = 2 * (split + b) + 2;
  fw::Pixmap p(s, s);
  p.setColor(border);
  p.fill();
  p.setColor(fill);
  p.fillRectangle(b, b, s - 2 * b, s - 2 * b);
  return p;
}

fw::Pixmap SkinPixmaps::gradient(int width, int height, const fw::Color& top, const fw::Color& bottom) {
  fw::Pixmap p(width, height);
  for (int y = 0; y < height; ++y) {
    // Dividing by height - 1 makes the last row exactly the bottom colour; of 5 rows, row 2 gets t
    // = 0.5. A single row would divide by zero, so it takes the top colour.
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
    p.setColor(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1);
    p.drawLine(0, y, width - 1, y);
  }
  return p;
}

fw::Pixmap SkinPixmaps::diamond(const fw::Color& color, int n) {
  fw::Pixmap p(n, n);
  p.setColor(0, 0, 0, 0);
  p.fill();
  p.setColor(color);
  const int c = n / 2;
  for (int y = 0; y < n; ++y) {
    // Each row reaches c - d pixels to either side of column c, so its left end is d. With n = 9,
    // row 0 is the single pixel 4 and row 4 spans 0 to 8.
    const int d = std::abs(y - c);
    const int half = c - d;
    if (half >= 0) p.drawLine(d, y, c + half, y);
  }
  return p;
}

fw::Pixmap SkinPixmaps::line(const fw::Color& color, float alpha) {
  fw::Pixmap p(16, 1);
  p.setColor(color.r, color.g, color.b, alpha);
  p.fill();
  return p;
}

// The body leaves a 1-pixel ink edge. A dark line near the top and a light one near the bottom
// make the track look sunken.
fw::Pixmap SkinPixmaps::progressTrack() {
  const fw::Color& ink = UiStyles::colorInk;
  fw::Pixmap p(32, 18);
  p.setColor(ink.r, ink.g, ink.b, 0.6f);
  p.fill();
  p.setColor(0.72f, 0.66f, 0.52f, 1);
  p.fillRectangle(1, 1, 30, 16);
  p.setColor(ink.r, ink.g, ink.b, 0.15f);
  p.drawLine(2, 2, 29, 2);
  p.setColor(1, 1, 1, 0.08f);
  p.drawLine(2, 15, 29, 15);
  p.setColor(ink.r, ink.g, ink.b, 0.25f);
  p.drawPixel(1, 1);
  p.drawPixel(30, 1);
  p.drawPixel(1, 16);
  p.drawPixel(30, 16);
  return p;
}

// From the top: 3 rows of gold, 2 of a brighter gold, 6 of bronze and 3 of dark bronze. The last
// two lines tint the bottom and top rows.
fw::Pixmap SkinPixmaps::progressFill() {
  const fw::Color& gold = UiStyles::colorGold;
  const fw::Color& bronze = UiStyles::colorBronze;
  const fw::Color& ink = UiStyles::colorInk;
  fw::Pixmap p(32, 14);
  p.setColor(bronze);
  p.fill();
  p.setColor(gold);
  p.fillRectangle(0, 0, 32, 3);
  p.setColor(gold.r * 1.15f, gold.g * 1.1f, gold.b * 0.9f, 0.7f);
  p.fillRectangle(0, 3, 32, 2);
  p.setColor(bronze.r * 0.7f, bronze.g * 0.7f, bronze.b * 0.7f, 1);
  p.fillRectangle(0, 11, 32, 3);
  p.setColor(ink.r, ink.g, ink.b, 0.3f);
  p.drawLine(0, 13, 31, 13);
  p.setColor(1, 1, 1, 0.15f);
  p.drawLine(0, 0, 31, 0);
  return p;
}

}  // namespace velmar
