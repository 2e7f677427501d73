#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Texture.h"

namespace fw {

class Batch;
class GlyphLayout;
class Pixmap;

// A glyph as the rasteriser produced it: coverage per pixel, top row first.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;     // from the pen position to the first column
  int top = 0;      // from the baseline up to the first row
  int advance = 0;  // pen advance in pixels
  std::vector<uint8_t> coverage;
};

// Line metrics of a font in pixels at scale 1. descent is negative.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float lineHeight = 0;
  float capHeight = 0;
  float xHeight = 0;
  float spaceAdvance = 0;
};

// Where a font's glyphs come from (FreeType, or a fixed source in tests).
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual FontMetrics metrics() const = 0;
  // False when the font has no glyph for the code point.
  virtual bool loadGlyph(uint32_t codePoint, GlyphBitmap& out) = 0;
  // Whether loadGlyph would find the code point; sources that can tell
  // without rasterising say so faster.
  virtual bool hasGlyph(uint32_t codePoint) {
    GlyphBitmap unused;
    return loadGlyph(codePoint, unused);
  }
  virtual int kerning(uint32_t, uint32_t) const { return 0; }
  // The glyph shown for characters the font lacks (a box); false for none.
  virtual bool loadMissingGlyph(GlyphBitmap&) { return false; }
};

// One glyph placed in the font's atlas.
struct Glyph {
  uint32_t id = 0;
  int page = -1;  // atlas page; -1 for glyphs without pixels (spaces)
  int width = 0, height = 0;
  int xoffset = 0;  // from the pen position to the left edge
  int yoffset = 0;  // from the baseline to the bottom edge, y-up
  int xadvance = 0;
  float u = 0, v = 0, u2 = 0, v2 = 0;
};

// A font whose glyphs are rasterised on first use into a growing atlas.
// Shared: every text drawn with the same font object sees its scale.
class BitmapFont {
 public:
  // Metrics and scale. Getters return values at the current scale.
  class Data {
   public:
    float getLineHeight() const { return metrics_.lineHeight * scaleY_; }
    float getCapHeight() const { return metrics_.capHeight * scaleY_; }
    float getAscent() const { return metrics_.ascent * scaleY_; }
    float getDescent() const { return metrics_.descent * scaleY_; }
    float getXHeight() const { return metrics_.xHeight * scaleY_; }
    float getSpaceXadvance() const { return metrics_.spaceAdvance * scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Throws std::invalid_argument for a scale of 0 (or not a number).
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    // Colour markup ("[#ff0000]red[]") in texts laid out after this is set.
    bool markupEnabled = false;
    const FontMetrics& unscaled() const { return metrics_; }

   private:
    friend class BitmapFont;
    FontMetrics metrics_;
    float scaleX_ = 1, scaleY_ = 1;
  };

  BitmapFont(std::shared_ptr<GlyphSource> source, TextureFilter minFilter = TextureFilter::Nearest,
             TextureFilter magFilter = TextureFilter::Nearest);
  ~BitmapFont();
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  Data& getData() { return data_; }
  const Data& getData() const { return data_; }
  float getLineHeight() const { return data_.getLineHeight(); }
  float getCapHeight() const { return data_.getCapHeight(); }
  float getAscent() const { return data_.getAscent(); }
  float getDescent() const { return data_.getDescent(); }
  float getXHeight() const { return data_.getXHeight(); }
  float getSpaceXadvance() const { return data_.getSpaceXadvance(); }
  float getScaleX() const { return data_.getScaleX(); }
  float getScaleY() const { return data_.getScaleY(); }

  // Glyph positions are rounded to whole pixels when drawn (on by default).
  void setUseIntegerPositions(bool integer) { integer_ = integer; }
  bool usesIntegerPositions() const { return integer_; }
  // The colour of texts drawn without a layout.
  void setColor(const Color& color) { color_ = color; }
  void setColor(float r, float g, float b, float a) { color_ = Color(r, g, b, a); }
  const Color& getColor() const { return color_; }

  // (x, y) is the top-left of the first line's capitals, y-up.
  void draw(Batch& batch, std::string_view text, float x, float y);
  // Wrapped (when wrap) at targetWidth and aligned within it (Align bits).
  void draw(Batch& batch, std::string_view text, float x, float y, float targetWidth, int halign, bool wrap);
  // The layout's colours as laid out, or multiplied by a tint (fading).
  void draw(Batch& batch, const GlyphLayout& layout, float x, float y);
  void draw(Batch& batch, const GlyphLayout& layout, float x, float y, const Color& tint);
  // A layout made at font scale 1 drawn at the current scale: its pen
  // positions are multiplied by the scale, which is what laying the text
  // out again at that scale would give, without building a layout.
  void drawScaled(Batch& batch, const GlyphLayout& layout, float x, float y, const Color& tint);

  // The glyph for a code point, rasterised on first use; nullptr when the
  // font has none and no replacement either.
  const Glyph* getGlyph(uint32_t codePoint);
  int getKerning(uint32_t left, uint32_t right) const;
  // The atlas page texture, uploading pixels added since the last call.
  // Needs a GL context.
  const std::shared_ptr<Texture>& getPageTexture(int page);
  int getPageCount() const { return static_cast<int>(pages_.size()); }
  const Pixmap& getPagePixmap(int page) const;

  TextureFilter getMinFilter() const { return minFilter_; }
  TextureFilter getMagFilter() const { return magFilter_; }
  // Frees the atlas textures; layout still works, drawing needs new uploads.
  void dispose();

  static constexpr int kPageSize = 512;

 private:
  // Pen positions multiplied by the position scales; glyphs at the current scale.
  void drawLayout(Batch& batch, const GlyphLayout& layout, float x, float y, const Color& tint, float positionScaleX,
                  float positionScaleY);
  struct Page;
  const Glyph* addGlyph(uint32_t codePoint);

  std::shared_ptr<GlyphSource> source_;
  Data data_;
  TextureFilter minFilter_;
  TextureFilter magFilter_;
  bool integer_ = true;
  Color color_{1, 1, 1, 1};
  std::unordered_map<uint32_t, std::unique_ptr<Glyph>> glyphs_;
  std::unordered_map<uint32_t, bool> missing_;
  mutable std::unordered_map<uint64_t, int> kerning_;
  // Code points below kDirect, most of any text, looked up without hashing:
  // their glyphs once made, and their pairs' kerning once asked
  // (kUnknownKerning until then).
  static constexpr uint32_t kDirect = 128;
  static constexpr int16_t kUnknownKerning = INT16_MIN;
  std::array<const Glyph*, kDirect> directGlyphs_{};
  mutable std::vector<int16_t> directKerning_;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace fw
