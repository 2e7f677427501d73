/*
 * Turns the bytes of a font file into bitmap fonts whose glyphs FreeType renders on request. The
 * generator opens the file once to check it; generateFont then has makeSource open a separate face
 * for the requested size and hinting, puts a second generator's source behind it when a fallback
 * is given, and hands the result to a BitmapFont. Each source holds a share of FileData, which
 * owns both the library and the bytes, so these outlive the faces that use them.
 */
#include "framework/graphics/FreeTypeFontGenerator.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "framework/core/FileHandle.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/FallbackGlyphSource.h"

namespace fw {

// The file's bytes and the FreeType library its faces are opened with. Faces
// read from the bytes for as long as they live, so fonts share this.
struct FreeTypeFontGenerator::FileData {
  FT_Library library = nullptr;
  std::vector<uint8_t> bytes;
  // The body runs before the members are destroyed, so the bytes still exist while the library
  // shuts down.
  ~FileData() {
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// FreeType gives these values in 64ths of a pixel. Halves round away from zero: 96 becomes 2 and
// -96 becomes -2.
int toPixels(FT_Pos value) { return static_cast<int>(std::lround(static_cast<double>(value) / 64.0)); }

FT_Int32 loadFlags(FontHinting hinting) {
  switch (hinting) {
    case FontHinting::None:
      return FT_LOAD_NO_HINTING;
    case FontHinting::Slight:
      return FT_LOAD_TARGET_LIGHT;
    case FontHinting::Medium:
      // Forces FreeType's automatic hinter even when the font carries its own instructions; Full
      // lets those instructions run.
      return FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;
    case FontHinting::Full:
      return FT_LOAD_TARGET_NORMAL;
  }
  return FT_LOAD_DEFAULT;
}

// Opens the first face in the bytes. FreeType does not copy them, so the vector must stay
// unchanged until the caller closes the face.
FT_Face openFace(FT_Library library, const std::vector<uint8_t>& bytes, const std::string& name) {
  FT_Face face = nullptr;
  FT_Error error = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
  if (error != 0 || face == nullptr) throw FontError("not a usable font file: " + name);
  // A font with bitmaps alone has fixed sizes and could not follow the requested one.
  if (!(face->face_flags & FT_FACE_FLAG_SCALABLE)) {
    FT_Done_Face(face);
    throw FontError("font file has no outlines: " + name);
  }
  return face;
}

// One face at one size. Each load overwrites the face's single glyph slot, so results are copied
// out before the next load.
class FreeTypeGlyphSource : public GlyphSource {
 public:
  FreeTypeGlyphSource(std::shared_ptr<FreeTypeFontGenerator::FileData> file, const std::string& name,
                      const FontParameters& params)
      : file_(std::move(file)), flags_(loadFlags(params.hinting)), kerning_(params.kerning) {
    face_ = openFace(file_->library, file_->bytes, name);
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(params.size)) != 0) {
      // The destructor does not run when the constructor throws, so the face is closed here.
      FT_Done_Face(face_);
      throw FontError("font " + name + " cannot be sized to " + std::to_string(params.size) + " pixels");
    }
    const FT_Size_Metrics& m = face_->size->metrics;
    metrics_.ascent = static_cast<float>(toPixels(m.ascender));
    metrics_.descent = static_cast<float>(toPixels(m.descender));
    metrics_.lineHeight = static_cast<float>(toPixels(m.height));
    // With none of these letters in the font the ascent stands in, and xHeight below falls back to
    // this value in turn.
    metrics_.capHeight = topOf("HEFTIKLMNXZ", metrics_.ascent);
    metrics_.xHeight = topOf("xvwz", metrics_.capHeight);
    GlyphBitmap space;
    // Without a usable space glyph a third of the size is taken, about 5.33 pixels at size 16.
    metrics_.spaceAdvance = loadGlyph(' ', space) ? static_cast<float>(space.advance) : static_cast<float>(params.size) / 3;
  }
  // file_ is released after this body, so the face closes while its library and bytes still exist.
  ~FreeTypeGlyphSource() override { FT_Done_Face(face_); }

  FontMetrics metrics() const override { return metrics_; }

  bool loadGlyph(uint32_t codePoint, GlyphBitmap& out) override {
    FT_UInt index = FT_Get_Char_Index(face_, codePoint);
    // Index 0 means the font does not map the character. Returning false keeps that distinct from
    // the font's missing-glyph picture, which loadMissingGlyph renders.
    if (index == 0) return false;
    return render(index, out);
  }

  bool hasGlyph(uint32_t codePoint) override { return FT_Get_Char_Index(face_, codePoint) != 0; }

  bool loadMissingGlyph(GlyphBitmap& out) override { return render(0, out); }

  int kerning(uint32_t left, uint32_t right) const override {
    if (!kerning_ || !FT_HAS_KERNING(face_)) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right), FT_KERNING_DEFAULT,
                       &delta) != 0) {
      return 0;
    }
    return toPixels(delta.x);
  }

 private:
  // When this returns false, out may be partly written and must not be used. A glyph without
  // pixels, such as a space, succeeds with empty coverage and its advance.
  bool render(FT_UInt index, GlyphBitmap& out) {
    if (FT_Load_Glyph(face_, index, flags_) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    // A glyph loaded as an embedded bitmap already has its pixels and needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = toPixels(slot->advance.x);
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int row = 0; row < out.height; ++row) {
      // Rows lie pitch bytes apart, which need not equal the width.
      const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (int col = 0; col < out.width; ++col) {
        uint8_t value;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Eight pixels share a byte, leftmost in the high bit: column 10 is mask 0x20 of byte 1.
          value = (src[col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
          value = src[col];
        } else {
          return false;
        }
        out.coverage[static_cast<size_t>(row) * static_cast<size_t>(out.width) + static_cast<size_t>(col)] = value;
      }
    }
    return true;
  }

  // The top of the first of these letters the font has.
  float topOf(const char* letters, float fallback) {
    for (const char* c = letters; *c; ++c) {
      FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(*c));
      // Loading with the flags render uses makes the measured height agree with the hinted glyphs.
      if (index == 0 || FT_Load_Glyph(face_, index, flags_) != 0) continue;
      return static_cast<float>(toPixels(face_->glyph->metrics.horiBearingY));
    }
    return fallback;
  }

  std::shared_ptr<FreeTypeFontGenerator::FileData> file_;
  FT_Face face_ = nullptr;
  FT_Int32 flags_;
  bool kerning_;
  FontMetrics metrics_;
};

}  // namespace

FreeTypeFontGenerator::FreeTypeFontGenerator(std::vector<uint8_t> fontFile, std::string name)
    : file_(std::make_shared<FileData>()), name_(std::move(name)) {
  if (FT_Init_FreeType(&file_->library) != 0) throw FontError("FreeType cannot start");
  file_->bytes = std::move(fontFile);
  if (file_->bytes.empty()) throw FontError("empty font file: " + name_);
  // Opened just to reject a bad file now instead of at the first generateFont.
  FT_Face face = openFace(file_->library, file_->bytes, name_);
  FT_Done_Face(face);
}

namespace {
std::vector<uint8_t> readFontFile(const FileHandle& file) {
  try {
    return file.readBytes();
  } catch (const std::exception& e) {
    throw FontError("cannot read font file " + file.path() + ": " + e.what());
  }
}
}  // namespace

FreeTypeFontGenerator::FreeTypeFontGenerator(const FileHandle& file)
    : FreeTypeFontGenerator(readFontFile(file), file.path()) {}

FreeTypeFontGenerator::~FreeTypeFontGenerator() = default;

std::shared_ptr<BitmapFont> FreeTypeFontGenerator::generateFont(const FontParameters& params) {
  return generateFont(params, nullptr);
}

std::shared_ptr<BitmapFont> FreeTypeFontGenerator::generateFont(const FontParameters& params,
                                                                const FreeTypeFontGenerator* fallback) {
  std::shared_ptr<GlyphSource> source = makeSource(params);
  if (fallback != nullptr) {
    // The fallback's source shares that generator's file, so the font does not depend on the
    // fallback object afterwards.
    source = std::make_shared<FallbackGlyphSource>(std::move(source), fallback->makeSource(params));
  }
  return std::make_shared<BitmapFont>(std::move(source), params.minFilter, params.magFilter);
}

std::shared_ptr<GlyphSource> FreeTypeFontGenerator::makeSource(const FontParameters& params) const {
  if (!file_) throw FontError("font generator was disposed: " + name_);
  // Checked before the size is cast to unsigned, where -1 would become a huge number.
  if (params.size < 1 || params.size > 1024) {
    throw FontError("font size out of range for " + name_ + ": " + std::to_string(params.size));
  }
  return std::make_shared<FreeTypeGlyphSource>(file_, name_, params);
}

// Gives up this generator's share only: existing fonts keep theirs, while later generateFont calls
// throw.
void FreeTypeFontGenerator::dispose() { file_.reset(); }

}  // namespace fw
