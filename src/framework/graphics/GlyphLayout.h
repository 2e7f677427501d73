#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "framework/graphics/Color.h"

namespace fw {

class BitmapFont;
struct Glyph;

// Text laid out in lines for one font: positions relative to the top-left
// of the first line's capitals, y-up (line baselines at negative y).
class GlyphLayout {
 public:
  struct GlyphRun {
    std::vector<const Glyph*> glyphs;
    std::vector<float> xpositions;  // left pen position of each glyph, relative to x
    float x = 0;                    // run start, relative to the layout
    float y = 0;                    // baseline, relative to the layout (negative)
    float width = 0;
    Color color;
  };

  GlyphLayout() = default;
  GlyphLayout(BitmapFont& font, std::string_view text) { setText(font, text); }

  // One line per '\n', in the font's colour, no wrapping, left aligned.
  void setText(BitmapFont& font, std::string_view text);
  // targetWidth is the width to wrap at and align within (Align bits of
  // halign). With truncate, a line too long for targetWidth is cut and the
  // truncate text (e.g. "...") appended; truncation turns wrapping off.
  void setText(BitmapFont& font, std::string_view text, const Color& color, float targetWidth, int halign, bool wrap,
               std::optional<std::string_view> truncate = std::nullopt);
  void reset();

  // The width and height setText would give, without the runs.
  struct Extent {
    float width = 0;
    float height = 0;
  };
  static Extent measure(BitmapFont& font, std::string_view text, float targetWidth, bool wrap, bool markup);

  // Reads colour markup even when the font has it off: one text can take
  // markup without every other text of the shared font doing so. Kept
  // across reset().
  bool markup = false;

  float width = 0;
  float height = 0;
  std::vector<GlyphRun> runs;
  // The font the runs were made for (their glyphs live in it).
  BitmapFont* font = nullptr;

 private:
  // One line of plain text, wrapped at nothing; false (the runs to be made
  // again) when wrapping would break it.
  bool setPlainText(BitmapFont& font, std::string_view text, const Color& color, float targetWidth, int halign,
                    bool wrap);
};

}  // namespace fw
