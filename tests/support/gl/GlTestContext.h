#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/graphics/Pixmap.h"

struct SDL_Window;

namespace velmar::test {

// A window with a current GL ES 2.0 context for tests. Hidden unless asked
// otherwise; uses SDL's offscreen video driver when SDL_VIDEODRIVER is not
// set. Throws std::runtime_error when no context can be made.
class GlTestContext {
 public:
  struct Options {
    int width = 64;
    int height = 64;
    bool visible = false;
    std::string title = "velmar test";
  };

  GlTestContext() : GlTestContext(Options{}) {}
  GlTestContext(int width, int height) : GlTestContext(Options{width, height}) {}
  explicit GlTestContext(const Options& options);
  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  // One 1024 x 1024 context for the whole test binary, made current: for
  // tests whose statics hold textures made once per process. Never freed.
  static GlTestContext& shared();

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Window* window() const { return window_; }
  void makeCurrent();
  // Clears the colour buffer and sets the viewport to the whole window.
  void clear(float r, float g, float b, float a);
  void swap();

  // What the bound frame buffer shows, as an image whose row 0 is the top.
  fw::Pixmap readPixels() const { return readPixels(0, 0, width_, height_); }
  // x, y from the bottom-left as GL counts; the image's row 0 is the top row.
  static fw::Pixmap readPixels(int x, int y, int width, int height);
  // One pixel as 0xRRGGBBAA; (x, y) from the top-left of the window.
  uint32_t pixel(int x, int yFromTop) const;

  // The GL renderer string (the tests expect Mesa's llvmpipe).
  static std::string renderer();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_;
  int height_;
};

// Per-channel comparison of two images.
struct ImageDiff {
  bool sameSize = false;
  int maxChannelDelta = 0;
  long differingPixels = 0;  // pixels with a channel beyond the tolerance
};
ImageDiff compareImages(const fw::Pixmap& actual, const fw::Pixmap& expected, int tolerance);

// Compares with a golden PNG. When VELMAR_UPDATE_GOLDEN=1 the golden is
// (re)written instead. On a mismatch the actual image is saved as
// "<name>.actual.png" in the working directory (the test's build folder).
::testing::AssertionResult matchesGolden(const fw::Pixmap& actual, const std::string& goldenPath, int tolerance);

// Reads a PNG file into a pixmap (throws fw::ImageError).
fw::Pixmap loadPng(const std::string& path);

// Channel helpers for 0xRRGGBBAA values.
inline int red(uint32_t rgba) { return static_cast<int>((rgba >> 24) & 0xFF); }
inline int green(uint32_t rgba) { return static_cast<int>((rgba >> 16) & 0xFF); }
inline int blue(uint32_t rgba) { return static_cast<int>((rgba >> 8) & 0xFF); }
inline int alpha(uint32_t rgba) { return static_cast<int>(rgba & 0xFF); }
// True when every channel is within tolerance.
bool near(uint32_t actual, uint32_t expected, int tolerance);
std::string rgbaText(uint32_t rgba);

}  // namespace velmar::test
