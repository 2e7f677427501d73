#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/graphics/Texture.h"

namespace fw {

class BitmapFont;
class FileHandle;
class GlyphSource;

// A TrueType file that is not usable as a font.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class FontHinting { None, Slight, Medium, Full };

struct FontParameters {
  int size = 16;  // pixel height of the em square
  FontHinting hinting = FontHinting::Full;
  TextureFilter minFilter = TextureFilter::Nearest;
  TextureFilter magFilter = TextureFilter::Nearest;
  bool kerning = true;
};

// Makes fonts from one TrueType file. Glyphs are rasterised when first
// used, so every character of the file is available. Fonts keep what they
// need of the generator alive, so the generator may go first.
class FreeTypeFontGenerator {
 public:
  // Throws FontError naming `name` when the bytes are not a font.
  FreeTypeFontGenerator(std::vector<uint8_t> fontFile, std::string name);
  // Reads the file; a missing or unreadable file is a FontError too.
  explicit FreeTypeFontGenerator(const FileHandle& file);
  ~FreeTypeFontGenerator();
  FreeTypeFontGenerator(const FreeTypeFontGenerator&) = delete;
  FreeTypeFontGenerator& operator=(const FreeTypeFontGenerator&) = delete;

  // Throws FontError for a size below 1 or when the face cannot be sized.
  std::shared_ptr<BitmapFont> generateFont(const FontParameters& params);
  // The same, taking the characters this file lacks from `fallback`'s file
  // (when given), at the same parameters.
  std::shared_ptr<BitmapFont> generateFont(const FontParameters& params, const FreeTypeFontGenerator* fallback);
  const std::string& getName() const { return name_; }
  void dispose();

  // The font file as FreeType reads it; shared with the fonts.
  struct FileData;

 private:
  std::shared_ptr<GlyphSource> makeSource(const FontParameters& params) const;

  std::shared_ptr<FileData> file_;
  std::string name_;
};

}  // namespace fw
