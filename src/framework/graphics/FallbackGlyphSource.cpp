/*
 * Glyph look-ups ask the primary source first and the fallback only on a miss; both pointers are
 * used unchecked, so neither may be null.
 */
#include "framework/graphics/FallbackGlyphSource.h"

namespace fw {

FallbackGlyphSource::FallbackGlyphSource(std::shared_ptr<GlyphSource> primary, std::shared_ptr<GlyphSource> fallback)
    : primary_(std::move(primary)), fallback_(std::move(fallback)) {}

FontMetrics FallbackGlyphSource::metrics() const { return primary_->metrics(); }

bool FallbackGlyphSource::loadGlyph(uint32_t codePoint, GlyphBitmap& out) {
  if (primary_->loadGlyph(codePoint, out)) return true;
  // Clears whatever the failed attempt may have written, so the fallback starts from default
  // fields and empty coverage.
  out = GlyphBitmap{};
  return fallback_->loadGlyph(codePoint, out);
}

int FallbackGlyphSource::kerning(uint32_t left, uint32_t right) const {
  const bool leftPrimary = primaryHas(left);
  // Only the primary is asked, so a code point that neither source has counts as the fallback's.
  if (leftPrimary != primaryHas(right)) return 0;
  return leftPrimary ? primary_->kerning(left, right) : fallback_->kerning(left, right);
}

bool FallbackGlyphSource::hasGlyph(uint32_t codePoint) {
  return primary_->hasGlyph(codePoint) || fallback_->hasGlyph(codePoint);
}

bool FallbackGlyphSource::loadMissingGlyph(GlyphBitmap& out) { return primary_->loadMissingGlyph(out); }

bool FallbackGlyphSource::primaryHas(uint32_t codePoint) const { return primary_->hasGlyph(codePoint); }

}  // namespace fw
