/*
 * Paints cells pixel by pixel and derives their colours from a hash. paintCell layers a cell in a
 * fixed order, fill, border, number and arrow, and later marks cover earlier ones. Nothing is kept
 * between calls, so the same arguments give the same pixels.
 */
#include "SheetPainter.h"

#include <algorithm>

namespace velmar::packgen {

namespace {

// 3x5 digits, one row per entry, the high bit the left column.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Scrambles the bits so that neighbouring inputs give unrelated colours. It relies on unsigned
// arithmetic wrapping around.
uint64_t mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

uint32_t SheetPainter::colorFor(uint64_t seed, int what, int index) {
  uint64_t bits = mix(seed ^ mix(static_cast<uint64_t>(what) * 1000003ull + static_cast<uint64_t>(index)));
  // Keep channels away from black and white so the marks stay readable.
  auto channel = [&](int shift) { return static_cast<uint32_t>(48 + ((bits >> shift) & 0xFF) % 160); };
  return (channel(0) << 24) | (channel(8) << 16) | (channel(16) << 8) | 0xFFu;
}

void SheetPainter::drawNumber(fw::Pixmap& sheet, int x, int y, int scale, int number, uint32_t rgba) {
  // Negative numbers are drawn as 0, since the digit table has no minus sign.
  std::string digits = std::to_string(std::max(0, number));
  for (size_t d = 0; d < digits.size(); ++d) {
    const uint8_t* rows = kDigits[digits[d] - '0'];
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // Bit 2 is the left column: a row value of 6 is binary 110 and lights the left and middle
        // pixels.
        if ((rows[row] >> (2 - col)) & 1) {
          for (int py = 0; py < scale; ++py) {
            for (int px = 0; px < scale; ++px) {
              sheet.drawPixel(x + static_cast<int>(d) * 4 * scale + col * scale + px, y + row * scale + py, rgba);
            }
          }
        }
      }
    }
  }
}

void SheetPainter::drawArrow(fw::Pixmap& sheet, int x, int y, int size, Facing facing, uint32_t rgba) {
  if (facing == Facing::None) return;
  int c = size / 2;
  // For size 32 the centre is 16 and the reach 10. An up arrow starts with one pixel at y 6 and
  // widens to 11 pixels at y 16.
  int reach = std::max(2, size / 3);
  for (int i = 0; i <= reach; ++i) {
    for (int w = -i / 2; w <= i / 2; ++w) {
      // A wedge whose tip points the facing's way.
      int along = reach - i;
      int px = 0, py = 0;
      switch (facing) {
        case Facing::Up: px = c + w; py = c - along; break;
        case Facing::Down: px = c + w; py = c + along; break;
        case Facing::Left: px = c - along; py = c + w; break;
        case Facing::Right: px = c + along; py = c + w; break;
        case Facing::None: break;
      }
      // Clips to the cell so that an arrow cannot spill into its neighbour.
      if (px >= 0 && py >= 0 && px < size && py < size) sheet.drawPixel(x + px, y + py, rgba);
    }
  }
}

void SheetPainter::paintCell(fw::Pixmap& sheet, int x, int y, int size, uint32_t rgba, int number, Facing facing) {
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) sheet.drawPixel(x + px, y + py, rgba);
  }
  // A dark border shows where the cut lies.
  for (int i = 0; i < size; ++i) {
    sheet.drawPixel(x + i, y, 0x202020FFu);
    sheet.drawPixel(x + i, y + size - 1, 0x202020FFu);
    sheet.drawPixel(x, y + i, 0x202020FFu);
    sheet.drawPixel(x + size - 1, y + i, 0x202020FFu);
  }
  // Digits grow with the cell: 32 pixels give scale 2, while 16 and smaller give 1.
  int scale = std::max(1, size / 16);
  drawNumber(sheet, x + 2, y + 2, scale, number, 0xFFFFFFFFu);
  drawArrow(sheet, x, y, size, facing, 0x000000FFu);
}

}  // namespace velmar::packgen
