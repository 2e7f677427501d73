#pragma once

#include <memory>

#include "framework/graphics/BitmapFont.h"

namespace fw {

// A font's glyphs from one source, and those it lacks from another: a font
// made for one script still draws the Latin letters, digits and punctuation
// that every text may hold. Metrics, spacing and the missing-glyph box stay
// the primary's.
class FallbackGlyphSource : public GlyphSource {
 public:
  FallbackGlyphSource(std::shared_ptr<GlyphSource> primary, std::shared_ptr<GlyphSource> fallback);

  FontMetrics metrics() const override;
  bool loadGlyph(uint32_t codePoint, GlyphBitmap& out) override;
  bool hasGlyph(uint32_t codePoint) override;
  // Kerning only between two glyphs of the same source.
  int kerning(uint32_t left, uint32_t right) const override;
  bool loadMissingGlyph(GlyphBitmap& out) override;

 private:
  bool primaryHas(uint32_t codePoint) const;

  std::shared_ptr<GlyphSource> primary_;
  std::shared_ptr<GlyphSource> fallback_;
};

}  // namespace fw
