/*
 * Holds an RGBA image in memory, converts it to and from PNG through libpng's simplified API, and
 * draws shapes into it. Decoding checks the header's size before allocating pixels. Drawing calls
 * clip to the image and write through blendPixel, which applies the blending mode, while fill
 * writes the bytes directly. The public drawing calls then raise the revision once per call, not
 * once per pixel.
 */
#include "framework/graphics/Pixmap.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>

namespace fw {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t readBigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) |
         static_cast<uint32_t>(p[3]);
}

void checkDimensions(long width, long height, const std::string& name) {
  // The area limit is separate from the side limit: 16384x4096 is exactly kMaxPixels and passes,
  // while 16384x4097 is refused although both sides are allowed.
  if (width <= 0 || height <= 0 || width > Pixmap::kMaxDimension || height > Pixmap::kMaxDimension ||
      static_cast<long long>(width) * height > Pixmap::kMaxPixels) {
    throw ImageError("image " + name + " has unsupported dimensions " + std::to_string(width) + "x" +
                     std::to_string(height));
  }
}

// Frees libpng's read state on every way out of decodePng, including the throws after reading has
// begun.
struct ImageGuard {
  png_image* image;
  ~ImageGuard() { png_image_free(image); }
};

}  // namespace

// Zero is accepted here, unlike in checkDimensions, and gives a pixmap without pixels, which
// encodePng later refuses. New pixels start as transparent black.
Pixmap::Pixmap(int width, int height) : width_(width), height_(height) {
  if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension ||
      static_cast<long long>(width) * height > kMaxPixels) {
    throw ImageError("unsupported pixmap size " + std::to_string(width) + "x" + std::to_string(height));
  }
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Pixmap::Size Pixmap::readPngSize(const uint8_t* data, size_t size, const std::string& name) {
  // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
  // and the height (4). The length test comes first because the comparisons and reads below run up
  // to byte 23.
  if (size < 24 || std::memcmp(data, kPngSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    throw ImageError("not a PNG image: " + name);
  }
  uint32_t width = readBigEndian32(data + 16);
  uint32_t height = readBigEndian32(data + 20);
  // The upper bound keeps the casts to int below from overflowing.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
    throw ImageError("image " + name + " has an invalid header");
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

Pixmap Pixmap::fromFile(const FileHandle& file) {
  std::vector<uint8_t> bytes;
  try {
    bytes = file.readBytes();
  } catch (const std::exception& e) {
    // Turns a read failure into an ImageError, so callers handle unreadable and undecodable files
    // the same way.
    throw ImageError("cannot read image " + file.path() + ": " + e.what());
  }
  return decodePng(bytes, file.path());
}

Pixmap Pixmap::decodePng(const std::vector<uint8_t>& bytes, const std::string& name) {
  return decodePng(bytes.data(), bytes.size(), name);
}

Pixmap Pixmap::decodePng(const uint8_t* data, size_t size, const std::string& name) {
  // The header is checked first so that a hostile size never allocates.
  Size header = readPngSize(data, size, name);
  checkDimensions(header.width, header.height, name);
  // The bit depth and colour type follow the size in the header chunk.
  if (size < 26) throw ImageError("image " + name + " is truncated");
  // Deflate shrinks data at most about 1032 times: a file far too small for
  // the rows its header announces is truncated, and is refused before the
  // pixels are allocated.
  int channels = 1;
  switch (data[25]) {
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: channels = 1; break;
  }
  // For 100x100 RGBA at 8 bits a row is 3200 bits, or 401 bytes with its filter byte, so the image
  // needs 40100 raw bytes. A 37-byte input could yield at most 39208 and is refused; 38 bytes pass
  // this test. Doubles keep the products from overflowing.
  double bitsPerRow = static_cast<double>(header.width) * channels * std::max<int>(1, data[24]);
  double rawBytes = static_cast<double>(header.height) * (1.0 + std::ceil(bitsPerRow / 8.0));
  if (static_cast<double>(size) * 1032.0 + 1024.0 < rawBytes) {
    throw ImageError("image " + name + " is truncated");
  }

  png_image image;
  // libpng expects a zeroed structure with the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ImageGuard guard{&image};
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    throw ImageError("cannot decode image " + name + ": " + image.message);
  }
  // Checked again because the size libpng reports, not the one parsed above, sizes the pixel
  // buffer.
  checkDimensions(image.width, image.height, name);
  image.format = PNG_FORMAT_RGBA;
  Pixmap pixmap(static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 means tightly packed rows, which is how pixels_ is laid out.
  if (!png_image_finish_read(&image, nullptr, pixmap.pixels_.data(), 0, nullptr)) {
    throw ImageError("cannot decode image " + name + ": " + image.message);
  }
  return pixmap;
}

std::vector<uint8_t> Pixmap::encodePng() const {
  if (width_ == 0 || height_ == 0) throw ImageError("cannot encode an empty image");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  // With a null buffer libpng only computes the length needed. The second call writes the data and
  // sets length to the bytes used, hence the final resize.
  if (!png_image_write_to_memory(&image, nullptr, &length, 0, pixels_.data(), 0, nullptr)) {
    throw ImageError(std::string("cannot encode image: ") + image.message);
  }
  std::vector<uint8_t> out(length);
  if (!png_image_write_to_memory(&image, out.data(), &length, 0, pixels_.data(), 0, nullptr)) {
    throw ImageError(std::string("cannot encode image: ") + image.message);
  }
  out.resize(length);
  return out;
}

void Pixmap::writePng(const std::string& path) const {
  std::vector<uint8_t> bytes = encodePng();
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    throw ImageError("cannot write image " + path);
  }
}

void Pixmap::setColor(const Color& color) {
  color_ = color;
  // color_ keeps the clamped value, so getColor can differ from the colour passed in.
  color_.clamp();
  colorBits_ = color_.toRgba8888();
}

uint32_t Pixmap::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) |
         p[3];
}

// Leaves revision_ alone; the public drawing calls raise it once when they are done. Points
// outside the image are ignored, so callers need not clip.
void Pixmap::blendPixel(int x, int y, uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  uint32_t sa = rgba & 0xFF;
  // This test must come before the zero-alpha return: with blending off, a fully transparent
  // colour still overwrites the pixel and so can erase.
  if (blending_ == Blending::None || sa == 255) {
    p[0] = static_cast<uint8_t>(rgba >> 24);
    p[1] = static_cast<uint8_t>(rgba >> 16);
    p[2] = static_cast<uint8_t>(rgba >> 8);
    p[3] = static_cast<uint8_t>(sa);
    return;
  }
  if (sa == 0) return;
  // Source-over on straight (not premultiplied) colours.
  float srcA = static_cast<float>(sa) / 255.0f;
  float dstA = static_cast<float>(p[3]) / 255.0f;
  // Never zero, since source alpha is at least 1/255 here, so the division below is defined.
  // Half-transparent white (alpha 128) over opaque black gives outA 1 and channels of 128.
  float outA = srcA + dstA * (1 - srcA);
  for (int i = 0; i < 3; ++i) {
    float src = static_cast<float>((rgba >> (24 - 8 * i)) & 0xFF) / 255.0f;
    float dst = static_cast<float>(p[i]) / 255.0f;
    float out = (src * srcA + dst * dstA * (1 - srcA)) / outA;
    p[i] = static_cast<uint8_t>(std::clamp(out * 255.0f + 0.5f, 0.0f, 255.0f));
  }
  p[3] = static_cast<uint8_t>(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f));
}

void Pixmap::drawPixel(int x, int y) {
  blendPixel(x, y, colorBits_);
  ++revision_;
}

void Pixmap::drawPixel(int x, int y, uint32_t rgba8888) {
  blendPixel(x, y, rgba8888);
  ++revision_;
}

void Pixmap::fill() {
  uint8_t bytes[4] = {static_cast<uint8_t>(colorBits_ >> 24), static_cast<uint8_t>(colorBits_ >> 16),
                      static_cast<uint8_t>(colorBits_ >> 8), static_cast<uint8_t>(colorBits_)};
  // Bypasses blendPixel, so the blending mode has no effect on a fill.
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], bytes, 4);
  ++revision_;
}

// Both ends are inclusive and may come in either order. Like blendPixel, it leaves the revision to
// its caller.
void Pixmap::hline(int x1, int x2, int y) {
  if (y < 0 || y >= height_) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  for (int x = x1; x <= x2; ++x) blendPixel(x, y, colorBits_);
}

void Pixmap::fillRectangle(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  long y2 = std::min<long>(static_cast<long>(y) + height, height_);
  // Rows are limited to the image up front, so a tall rectangle costs only its visible rows.
  for (long row = std::max(y, 0); row < y2; ++row) {
    hline(x, static_cast<int>(std::min<long>(static_cast<long>(x) + width - 1, width_ - 1)), static_cast<int>(row));
  }
  ++revision_;
}

void Pixmap::drawRectangle(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  long long right = static_cast<long long>(x) + width - 1, bottom = static_cast<long long>(y) + height - 1;
  // Limited to width_ and height_, one past the last pixel, so an edge beyond the image stays
  // outside instead of being drawn on the border.
  int x2 = static_cast<int>(std::min<long long>(right, width_)), y2 = static_cast<int>(std::min<long long>(bottom, height_));
  hline(x, x2, y);
  if (bottom != y && bottom < height_) hline(x, x2, y2);
  // Starts below the top row and stops before the bottom one, so corners are not blended twice.
  // The comparisons with right and bottom do the same for rectangles one pixel wide or high.
  for (long long row = std::max(y + 1LL, 0LL); row < std::min<long long>(bottom, height_); ++row) {
    blendPixel(x, static_cast<int>(row), colorBits_);
    if (right != x && right < width_) blendPixel(x2, static_cast<int>(row), colorBits_);
  }
  ++revision_;
}

void Pixmap::drawLine(int x1, int y1, int x2, int y2) {
  // Bresenham's line: dy is held negative, and error tracks the distance from the ideal line for
  // all directions. From (0,0) to (4,2) it plots (0,0), (1,1), (2,1), (3,2), (4,2).
  long dx = std::labs(static_cast<long>(x2) - x1), dy = -std::labs(static_cast<long>(y2) - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long error = dx + dy;
  long x = x1, y = y1;
  // Bounded by the longer axis so that far-away end points cannot spin long
  // outside the image.
  long steps = std::max(dx, -dy);
  for (long i = 0; i <= steps; ++i) {
    blendPixel(static_cast<int>(x), static_cast<int>(y), colorBits_);
    if (x == x2 && y == y2) break;
    // Both tests use this one value, taken before error changes, so a single step can move
    // diagonally.
    long e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
  ++revision_;
}

void Pixmap::fillCircle(int cx, int cy, int radius) {
  if (radius < 0) return;
  // Each row once, so blended circles have no darker seams.
  long long r = radius;
  // Limits dy to rows inside the image, so cy + dy is a valid row throughout the loop.
  long long first = std::max<long long>(-r, -static_cast<long long>(cy));
  long long last = std::min<long long>(r, static_cast<long long>(height_) - 1 - cy);
  for (long long dy = first; dy <= last; ++dy) {
    // The square root is only an estimate; the two loops settle on the largest span with span² +
    // dy² <= r². For radius 5 and dy 2 that is 4, as 16 + 4 <= 25 but 25 + 4 is not.
    long long span = static_cast<long long>(std::sqrt(static_cast<double>(r * r - dy * dy)));
    while (span * span + dy * dy > r * r) --span;
    while ((span + 1) * (span + 1) + dy * dy <= r * r) ++span;
    // The limits lie one pixel outside each side, so a row wholly off the image ends up with from
    // > to and is skipped. Passing it on would not do, since hline swaps reversed ends.
    long long from = std::max<long long>(cx - span, -1), to = std::min<long long>(cx + span, width_);
    if (from > to) continue;
    hline(static_cast<int>(from), static_cast<int>(to), static_cast<int>(cy + dy));
  }
  ++revision_;
}

void Pixmap::drawCircle(int cx, int cy, int radius) {
  if (radius < 0) return;
  // Midpoint circle; each octant point plotted once.
  long x = radius, y = 0, error = 1 - x;
  auto plot = [&](long px, long py) { blendPixel(static_cast<int>(cx + px), static_cast<int>(cy + py), colorBits_); };
  while (x >= y) {
    // Mirrored points coincide when y is 0 or x equals y; the conditions skip those repeats so a
    // translucent colour is not blended twice. Radius 0 plots just the centre.
    plot(x, y);
    if (y != 0) plot(x, -y);
    if (x != 0) plot(-x, y);
    if (x != 0 && y != 0) plot(-x, -y);
    if (x != y) {
      plot(y, x);
      if (x != 0) plot(y, -x);
      if (y != 0) plot(-y, x);
      if (x != 0 && y != 0) plot(-y, -x);
    }
    ++y;
    // A negative error means the midpoint is inside the circle, so x stays. Radius 3 visits (3,0),
    // (3,1) and (2,2) before y passes x.
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
  ++revision_;
}

void Pixmap::drawPixmap(const Pixmap& source, int x, int y) {
  drawPixmap(source, 0, 0, source.width_, source.height_, x, y);
}

void Pixmap::drawPixmap(const Pixmap& source, int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY) {
  for (int row = 0; row < srcHeight; ++row) {
    int sy = srcY + row, dy = dstY + row;
    if (sy < 0 || sy >= source.height_ || dy < 0 || dy >= height_) continue;
    for (int col = 0; col < srcWidth; ++col) {
      int sx = srcX + col, dx = dstX + col;
      // Skipped rather than read, because getPixel returns 0 outside the source and, with blending
      // off, that would erase the destination. The blending mode used is this pixmap's, not the
      // source's.
      if (sx < 0 || sx >= source.width_ || dx < 0 || dx >= width_) continue;
      blendPixel(dx, dy, source.getPixel(sx, sy));
    }
  }
  ++revision_;
}

}  // namespace fw
