#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/FileHandle.h"
#include "framework/graphics/Color.h"

namespace fw {

// A failure to decode or encode an image. The message names the source.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A CPU image in RGBA8888 whose row 0 is the top row. Pixels are 0xRRGGBBAA.
// Drawing operations blend source-over when the colour's alpha is below 1,
// unless blending is set to none; fill always replaces.
class Pixmap {
 public:
  enum class Blending { None, SourceOver };

  // Images larger than this on either side are refused when decoding.
  static constexpr int kMaxDimension = 16384;
  // ... and larger than this in area (256 MiB of pixels).
  static constexpr long long kMaxPixels = 8192LL * 8192LL;

  Pixmap(int width, int height);

  // Decodes PNG bytes; `name` appears in the error message. Throws ImageError.
  static Pixmap decodePng(const std::vector<uint8_t>& bytes, const std::string& name = "image");
  static Pixmap decodePng(const uint8_t* data, size_t size, const std::string& name = "image");
  // Reads and decodes a PNG file; errors name the file's path.
  static Pixmap fromFile(const FileHandle& file);
  // Width and height from the PNG header without decoding. Throws ImageError.
  struct Size {
    int width;
    int height;
  };
  static Size readPngSize(const uint8_t* data, size_t size, const std::string& name = "image");
  static Size readPngSize(const std::vector<uint8_t>& bytes, const std::string& name = "image") {
    return readPngSize(bytes.data(), bytes.size(), name);
  }
  std::vector<uint8_t> encodePng() const;
  // Writes a PNG file. Throws ImageError when the file cannot be written.
  void writePng(const std::string& path) const;

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  // Bytes R, G, B, A per pixel, row 0 first.
  const uint8_t* getPixels() const { return pixels_.data(); }
  uint8_t* getPixels() { return pixels_.data(); }
  const std::vector<uint8_t>& pixelData() const { return pixels_; }

  void setColor(const Color& color);
  void setColor(float r, float g, float b, float a) { setColor(Color(r, g, b, a)); }
  const Color& getColor() const { return color_; }
  void setBlending(Blending blending) { blending_ = blending; }
  Blending getBlending() const { return blending_; }

  // 0xRRGGBBAA, or 0 outside the image.
  uint32_t getPixel(int x, int y) const;
  // Sets one pixel with the current colour (blended per the blending mode).
  void drawPixel(int x, int y);
  void drawPixel(int x, int y, uint32_t rgba8888);
  // Replaces every pixel with the current colour.
  void fill();
  void fillRectangle(int x, int y, int width, int height);
  // A one-pixel outline.
  void drawRectangle(int x, int y, int width, int height);
  void drawLine(int x1, int y1, int x2, int y2);
  void fillCircle(int x, int y, int radius);
  void drawCircle(int x, int y, int radius);
  // Copies (or blends) a part of another pixmap.
  void drawPixmap(const Pixmap& source, int x, int y);
  void drawPixmap(const Pixmap& source, int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY);

  // Increments on every change, so textures know when to upload again.
  uint64_t revision() const { return revision_; }
  // For writes made through getPixels().
  void markChanged() { ++revision_; }

 private:
  void blendPixel(int x, int y, uint32_t rgba);
  void hline(int x1, int x2, int y);

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  Color color_{0, 0, 0, 0};
  uint32_t colorBits_ = 0;
  Blending blending_ = Blending::SourceOver;
  uint64_t revision_ = 0;
};

}  // namespace fw
