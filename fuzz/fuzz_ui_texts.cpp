// Texts from the game server as the UI shows them: popup content (icon
// codes, words broken to fit a line) and menu rich text (colour switches,
// inline icons, item codes). Also checks that measuring a line a character
// at a time agrees with laying the whole line out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/GlyphLayout.h"
#include "framework/graphics/Utf8.h"
#include "framework/scene/LabelStyle.h"
#include "ui/GameMenuOverlay.h"
#include "ui/PopupText.h"
#include "ui/TextWidthMeter.h"

namespace {

class BoxGlyphs : public fw::GlyphSource {
 public:
  fw::FontMetrics metrics() const override { return {12, -3, 15, 9, 6, 4}; }
  bool loadGlyph(uint32_t codePoint, fw::GlyphBitmap& out) override {
    if (codePoint % 7 == 3) return false;
    out.width = static_cast<int>(codePoint % 5);
    out.height = out.width == 0 ? 0 : 9;
    out.top = 9;
    out.advance = static_cast<int>(codePoint % 9);
    out.coverage.assign(static_cast<size_t>(out.width * out.height), 255);
    return true;
  }
  bool loadMissingGlyph(fw::GlyphBitmap& out) override { return loadGlyph(0, out); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static std::shared_ptr<fw::BitmapFont> font = [] {
    auto f = std::make_shared<fw::BitmapFont>(std::make_shared<BoxGlyphs>());
    velmar::Assets::fonts().setFonts(f, f, f);
    return f;
  }();
  const float maxWidth = static_cast<float>(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  velmar::PopupText::buildContent(text, fw::LabelStyle(font, fw::Color(1, 1, 1, 1)), maxWidth);
  velmar::GameMenuOverlay::buildRichText(text, data[1] & 31, (data[1] & 32) != 0, 1.0f + (data[1] >> 6));
  velmar::GameMenuOverlay::stripMarkup(text);

  std::string line;
  for (char c : text) {
    if (c != '\n') line.push_back(c);
  }
  velmar::TextWidthMeter meter(*font);
  size_t pos = 0;
  float stepwise = 0;
  while (pos < line.size()) stepwise = meter.add(fw::nextCodePoint(line, pos));
  fw::GlyphLayout whole(*font, line);
  if (stepwise != whole.width) std::abort();
  return 0;
}
