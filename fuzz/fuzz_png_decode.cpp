// Decodes arbitrary bytes as a PNG: every input either decodes to an image
// within the size limits or fails with ImageError.
#include <cstddef>
#include <cstdint>

#include "framework/graphics/Pixmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    fw::Pixmap::Size header = fw::Pixmap::readPngSize(data, size, "fuzz.png");
    (void)header;
  } catch (const fw::ImageError&) {
  }
  try {
    fw::Pixmap image = fw::Pixmap::decodePng(data, size, "fuzz.png");
    if (image.getWidth() <= 0 || image.getHeight() <= 0 || image.getWidth() > fw::Pixmap::kMaxDimension) __builtin_trap();
  } catch (const fw::ImageError&) {
  }
  return 0;
}
