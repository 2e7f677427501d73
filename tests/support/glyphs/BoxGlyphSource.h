#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/BitmapFont.h"

namespace fw::test {

// A font whose glyphs are solid boxes: every glyph 5 x 8 with an advance of
// 6, a space advances 4. Line height 12, cap height 8, descent -2.
class BoxGlyphSource : public GlyphSource {
 public:
  FontMetrics metrics() const override;
  bool loadGlyph(uint32_t codePoint, GlyphBitmap& out) override;
};

std::shared_ptr<BitmapFont> boxFont();

}  // namespace fw::test
