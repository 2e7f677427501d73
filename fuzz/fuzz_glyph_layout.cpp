// Lays out arbitrary bytes as text with colour markup, wrapping and
// truncation, using a font with fixed glyph boxes (no FreeType involved).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlyphLayout.h"

namespace {

// Glyph sizes follow from the code point alone, so a given input always produces the same layout,
// with zero-width and zero-advance glyphs among the cases.
class BoxGlyphs : public fw::GlyphSource {
 public:
  fw::FontMetrics metrics() const override { return {12, -3, 15, 9, 6, 4}; }
  bool loadGlyph(uint32_t codePoint, fw::GlyphBitmap& out) override {
    if (codePoint % 7 == 3) return false;  // some characters are missing
    // 'C' is 67, giving width 2, height 9, advance 4 and 18 coverage bytes. 'A' is 65, giving no
    // width, no height and empty coverage, but an advance of 2.
    out.width = static_cast<int>(codePoint % 5);
    out.height = out.width == 0 ? 0 : 9;
    out.left = 0;
    out.top = 9;
    out.advance = static_cast<int>(codePoint % 9);
    out.coverage.assign(static_cast<size_t>(out.width * out.height), 255);
    return true;
  }
  // Code point 0 passes the test above, so the fallback always exists, with zero width and
  // advance.
  bool loadMissingGlyph(fw::GlyphBitmap& out) override { return loadGlyph(0, out); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static fw::BitmapFont font(std::make_shared<BoxGlyphs>());
  // The font outlives the call, so the flag is set afresh for each input.
  font.getData().markupEnabled = (data[0] & 1) != 0;
  float target = static_cast<float>(data[1]);
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  fw::GlyphLayout layout;
  layout.setText(font, text, fw::Color::WHITE, target, (data[0] & 2) ? fw::Align::center : fw::Align::left,
                 (data[0] & 4) != 0);
  if (data[0] & 8) layout.setText(font, text, fw::Color::WHITE, target, fw::Align::right, false, "...");
  // Written as negated comparisons so that NaN traps too.
  if (!(layout.width >= 0) || !(layout.height >= 0)) __builtin_trap();
  return 0;
}
