/*
 * Serves fixed metrics and fully covered boxes without reading a font file, so advances can be
 * summed by hand: "AB C" gives 6 + 6 + 4 + 6 = 22.
 */
#include "glyphs/BoxGlyphSource.h"

namespace fw::test {

FontMetrics BoxGlyphSource::metrics() const {
  FontMetrics m;
  m.ascent = 8;
  m.descent = -2;
  m.lineHeight = 12;
  m.capHeight = 8;
  m.xHeight = 5;
  m.spaceAdvance = 4;
  return m;
}

bool BoxGlyphSource::loadGlyph(uint32_t codePoint, GlyphBitmap& out) {
  if (codePoint == ' ') {
    // Clears whatever size and coverage the caller's bitmap held from an earlier glyph.
    out = GlyphBitmap{};
    out.advance = 4;
    return true;
  }
  out.width = 5;
  out.height = 8;
  out.left = 0;
  out.top = 8;
  out.advance = 6;
  out.coverage.assign(static_cast<size_t>(out.width * out.height), 255);
  return true;
}

std::shared_ptr<BitmapFont> boxFont() { return std::make_shared<BitmapFont>(std::make_shared<BoxGlyphSource>()); }

}  // namespace fw::test
