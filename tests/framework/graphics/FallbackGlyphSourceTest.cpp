/*
 * Checks a glyph source that asks a primary source first and a second one for what the first
 * lacks. Two stub sources with listed glyph widths stand behind it, so the width of a loaded glyph
 * tells which of them supplied it. Their line heights and kerning values differ too, which does
 * the same for metrics and pairs.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "framework/graphics/FallbackGlyphSource.h"

namespace fw {
namespace {

// Glyphs of a given width for the listed code points, kerning 1 between any two.
class ListedGlyphs : public GlyphSource {
 public:
  ListedGlyphs(std::map<uint32_t, int> widths, float lineHeight) : widths_(std::move(widths)) {
    metrics_.lineHeight = lineHeight;
  }
  FontMetrics metrics() const override { return metrics_; }
  bool loadGlyph(uint32_t codePoint, GlyphBitmap& out) override {
    auto found = widths_.find(codePoint);
    if (found == widths_.end()) return false;
    out.width = found->second;
    out.height = 1;
    out.advance = found->second;
    // One row of full coverage, so its size equals the width and can be checked with it.
    out.coverage.assign(static_cast<size_t>(found->second), 255);
    return true;
  }
  int kerning(uint32_t, uint32_t) const override { return kerningValue; }
  bool loadMissingGlyph(GlyphBitmap& out) override {
    out.width = 99;
    return true;
  }
  int kerningValue = 0;

 private:
  std::map<uint32_t, int> widths_;
  FontMetrics metrics_;
};

TEST(FallbackGlyphSource, TakesWhatThePrimaryLacksFromTheFallbackAndKeepsThePrimarysMetrics) {
  auto primary = std::make_shared<ListedGlyphs>(std::map<uint32_t, int>{{0x0E01, 5}, {'A', 2}}, 20.0f);
  auto fallback = std::make_shared<ListedGlyphs>(std::map<uint32_t, int>{{'A', 3}, {'B', 4}}, 30.0f);
  // Neither value is 0, so a 0 for a mixed pair cannot come from either source.
  primary->kerningValue = -1;
  fallback->kerningValue = -2;
  FallbackGlyphSource source(primary, fallback);

  struct Case {
    uint32_t codePoint;
    bool found;
    int width;
  };
  // 'A' is in both lists with widths 2 and 3; getting 2 shows that the primary wins. 'C' is in
  // neither.
  for (const Case& c : {Case{0x0E01, true, 5}, Case{'A', true, 2}, Case{'B', true, 4}, Case{'C', false, 0}}) {
    GlyphBitmap glyph;
    EXPECT_EQ(source.loadGlyph(c.codePoint, glyph), c.found) << c.codePoint;
    EXPECT_EQ(source.hasGlyph(c.codePoint), c.found) << c.codePoint;
    if (c.found) {
      EXPECT_EQ(glyph.width, c.width) << c.codePoint;
      EXPECT_EQ(glyph.coverage.size(), static_cast<size_t>(c.width)) << c.codePoint;
    }
  }
  EXPECT_EQ(source.metrics().lineHeight, 20.0f);
  GlyphBitmap box;
  ASSERT_TRUE(source.loadMissingGlyph(box));
  EXPECT_EQ(box.width, 99);

  // Kerning pairs only glyphs of one file; across the two there is none.
  EXPECT_EQ(source.kerning(0x0E01, 'A'), -1);
  EXPECT_EQ(source.kerning('B', 'B'), -2);
  EXPECT_EQ(source.kerning(0x0E01, 'B'), 0);
}

}  // namespace
}  // namespace fw
