/*
 * Provides the off-screen OpenGL ES 2 window that rendering tests draw into, and the image checks
 * applied to the result. A test usually clears, draws, reads the pixels back as a top-down image
 * and passes that to matchesGolden, which compares it with a stored PNG or rewrites the PNG on
 * request. GL calls act on the context current on the calling thread, so a test using several
 * contexts must call makeCurrent before it draws or reads.
 */
#include "gl/GlTestContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern "C" void velmarKeepMesaLoaded();

namespace velmar::test {

GlTestContext::GlTestContext(const Options& options) : width_(options.width), height_(options.height) {
  velmarKeepMesaLoaded();
  // The final 0 keeps a value already in the environment, so another video driver can be chosen
  // from outside.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
  }
  // SDL applies these attributes when it creates the window and the context, so they must come
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width_, height_,
                             flags);
  if (!window_) {
    // Copied before the clean-up, since further SDL calls may replace the error text. The
    // destructor does not run when a constructor throws, so each failure path undoes the earlier
    // steps itself.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no test window: " + error);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no GL ES 2 context: " + error);
  }
  SDL_GL_MakeCurrent(window_, context_);
  glViewport(0, 0, width_, height_);
}

GlTestContext::~GlTestContext() {
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlTestContext::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void GlTestContext::clear(float r, float g, float b, float a) {
  // Drawing code may have left a smaller viewport behind. glClear itself ignores the viewport but
  // obeys the scissor test and colour mask, which are not reset here.
  glViewport(0, 0, width_, height_);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Read pixels before swapping: the back buffer's contents are undefined afterwards.
void GlTestContext::swap() { SDL_GL_SwapWindow(window_); }

// x and y give the lower left corner, as GL counts rows from the bottom, while the returned image
// has its top row first. It reads whichever framebuffer is bound.
fw::Pixmap GlTestContext::readPixels(int x, int y, int width, int height) {
  glFinish();
  std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  fw::Pixmap image(width, height);
  size_t stride = static_cast<size_t>(width) * 4;
  for (int row = 0; row < height; ++row) {
    // Flips the rows: with height 4, image row 0 comes from GL row 3 and image row 3 from GL row
    // 0.
    std::copy_n(&rows[static_cast<size_t>(height - 1 - row) * stride], stride,
                image.getPixels() + static_cast<size_t>(row) * stride);
  }
  image.markChanged();
  return image;
}

uint32_t GlTestContext::pixel(int x, int yFromTop) const {
  // Converts to GL's bottom-up rows: in a context 1024 high, yFromTop 0 reads row 1023.
  fw::Pixmap one = readPixels(x, height_ - 1 - yFromTop, 1, 1);
  return one.getPixel(0, 0);
}

std::string GlTestContext::renderer() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return text ? text : "";
}

// Compares the four bytes separately, so a difference in one channel cannot carry into another.
// With tolerance 2, 0x80 against 0x82 passes and 0x80 against 0x83 fails.
bool near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

std::string rgbaText(uint32_t rgba) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", rgba);
  return text;
}

// Images of different sizes are not compared further. A pixel counts once however many channels
// are off, while maxChannelDelta also includes differences within the tolerance: deltas 1, 5, 0
// and 7 with tolerance 3 add one pixel and raise the maximum to at least 7.
ImageDiff compareImages(const fw::Pixmap& actual, const fw::Pixmap& expected, int tolerance) {
  ImageDiff diff;
  diff.sameSize = actual.getWidth() == expected.getWidth() && actual.getHeight() == expected.getHeight();
  if (!diff.sameSize) return diff;
  const uint8_t* a = actual.getPixels();
  const uint8_t* e = expected.getPixels();
  size_t pixels = static_cast<size_t>(actual.getWidth()) * static_cast<size_t>(actual.getHeight());
  for (size_t i = 0; i < pixels; ++i) {
    bool differs = false;
    for (int c = 0; c < 4; ++c) {
      int delta = std::abs(static_cast<int>(a[i * 4 + c]) - static_cast<int>(e[i * 4 + c]));
      diff.maxChannelDelta = std::max(diff.maxChannelDelta, delta);
      if (delta > tolerance) differs = true;
    }
    if (differs) ++diff.differingPixels;
  }
  return diff;
}

fw::Pixmap loadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fw::ImageError("cannot open " + path);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fw::Pixmap::decodePng(bytes, path);
}

::testing::AssertionResult matchesGolden(const fw::Pixmap& actual, const std::string& goldenPath, int tolerance) {
  // Only the value "1" switches to update mode, which overwrites the golden image and succeeds
  // without comparing, so new images need checking by eye.
  const char* update = std::getenv("VELMAR_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
    actual.writePng(goldenPath);
    return ::testing::AssertionSuccess() << "golden written: " << goldenPath;
  }
  // Only the stem is kept, so "golden/map.png" gives "map.actual.png" in the working directory,
  // away from the golden image.
  std::string actualPath = std::filesystem::path(goldenPath).stem().string() + ".actual.png";
  if (!std::filesystem::exists(goldenPath)) {
    actual.writePng(actualPath);
    return ::testing::AssertionFailure() << "no golden image " << goldenPath << " (actual saved as " << actualPath
                                         << "; run with VELMAR_UPDATE_GOLDEN=1 to create it)";
  }
  fw::Pixmap expected = loadPng(goldenPath);
  ImageDiff diff = compareImages(actual, expected, tolerance);
  if (diff.sameSize && diff.differingPixels == 0) return ::testing::AssertionSuccess();
  actual.writePng(actualPath);
  auto failure = ::testing::AssertionFailure();
  if (!diff.sameSize) {
    failure << "size " << actual.getWidth() << "x" << actual.getHeight() << " differs from golden "
            << expected.getWidth() << "x" << expected.getHeight();
  } else {
    failure << diff.differingPixels << " pixels differ by more than " << tolerance << " (largest channel difference "
            << diff.maxChannelDelta << ")";
  }
  return failure << " from " << goldenPath << "; actual saved as " << actualPath;
}

GlTestContext& GlTestContext::shared() {
  // Created on first use and deliberately not tied to static destruction: the pointer is never
  // deleted. Tests share its GL state, so what one leaves set is seen by the next.
  static GlTestContext* context = new GlTestContext(1024, 1024);
  context->makeCurrent();
  return *context;
}

}  // namespace velmar::test
