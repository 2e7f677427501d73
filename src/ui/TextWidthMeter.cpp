/*
 * Keeps a running pen position and a width that ends at the last glyph's ink, so each added
 * character costs one glyph lookup.
 */
#include "ui/TextWidthMeter.h"

#include <algorithm>

#include "framework/graphics/BitmapFont.h"

namespace velmar {

void TextWidthMeter::reset() {
  pen_ = 0;
  width_ = 0;
  previous_ = 0;
  hasPrevious_ = false;
}

float TextWidthMeter::add(uint32_t codePoint) {
  // The layout drops carriage returns and control characters and draws tabs as spaces.
  if (codePoint == '\r' || (codePoint < 0x20 && codePoint != '\t')) return width_;
  const fw::Glyph* glyph = font_.getGlyph(codePoint == '\t' ? ' ' : codePoint);
  if (!glyph) return width_;
  const float scaleX = font_.getData().getScaleX();
  if (hasPrevious_) pen_ += static_cast<float>(font_.getKerning(previous_, codePoint)) * scaleX;
  const float start = pen_;
  pen_ += static_cast<float>(glyph->xadvance) * scaleX;
  // Ink may end short of the advance: at scale 1, with start 10, xoffset 1, width 6 and xadvance
  // 8, width_ becomes 17 while pen_ moves to 18.
  const float end = glyph->width > 0 ? static_cast<float>(glyph->xoffset + glyph->width) * scaleX
                                     : static_cast<float>(glyph->xadvance) * scaleX;
  width_ = start + std::max(end, 0.0f);
  previous_ = codePoint;
  hasPrevious_ = true;
  return width_;
}

}  // namespace velmar
