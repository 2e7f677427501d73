/*
 * Reads the RGBA pixels of the current GL framebuffer and copies them row by row, in reverse
 * order, into a Pixmap that writes the PNG. The GL context must be current on the calling thread.
 */
#include "desktop/FrameCapture.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "framework/graphics/Pixmap.h"

namespace velmar::desktop {

void FrameCapture::writePng(int width, int height, const std::string& path) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  fw::Pixmap image(width, height);
  // GL gives the bottom row first.
  size_t rowBytes = static_cast<size_t>(width) * 4;
  // With a height of 3, image row 0 comes from GL row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.getPixels() + static_cast<size_t>(y) * rowBytes,
                pixels.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes);
  }
  image.writePng(path);
}

}  // namespace velmar::desktop
