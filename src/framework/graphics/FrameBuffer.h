#pragma once

#include <stdexcept>

#include "framework/graphics/Pixmap.h"

namespace fw {

// An off-screen RGBA8888 colour target without depth. begin binds it and
// sets the viewport to its size; end brings back the frame buffer and the
// viewport that were active before begin.
class FrameBuffer {
 public:
  // Throws std::runtime_error when GL cannot make it.
  FrameBuffer(int width, int height);
  ~FrameBuffer();
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  void begin();
  void end();
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  unsigned int getColorTextureHandle() const { return texture_; }

  // The pixels in GL's order: the image's row 0 is the frame buffer's
  // bottom row. Reads whatever frame buffer is bound, so call it between
  // begin and end.
  Pixmap readPixels() const { return readPixels(0, 0, width_, height_); }
  static Pixmap readPixels(int x, int y, int width, int height);
  void dispose();

 private:
  int width_;
  int height_;
  unsigned int framebuffer_ = 0;
  unsigned int texture_ = 0;
  int previousFramebuffer_ = 0;
  int previousViewport_[4] = {0, 0, 0, 0};
  bool bound_ = false;
};

}  // namespace fw
