/*
 * Renders into a texture through a GL frame buffer object and puts the caller's bindings back
 * afterwards. The constructor builds texture and frame buffer together, begin and end bracket the
 * drawing and tell the current frame signature, if there is one, and dispose releases both
 * handles. All of it needs a current GL context, the destructor included while handles are held.
 */
#include "framework/graphics/FrameBuffer.h"

#include <GLES2/gl2.h>

#include <string>

#include "framework/core/Application.h"

namespace fw {

FrameBuffer::FrameBuffer(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0 || width > Pixmap::kMaxDimension || height > Pixmap::kMaxDimension) {
    throw std::runtime_error("unsupported frame buffer size " + std::to_string(width) + "x" + std::to_string(height));
  }
  GLint previousTexture = 0, previousFramebuffer = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // A null pointer reserves storage without filling it, so the contents are undefined until
  // something is drawn or cleared.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // OpenGL ES 2 samples textures whose sides are not powers of two only with clamped edges and a
  // filter without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Restored before the status is judged, so the caller's bindings survive a failure too.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The destructor does not run when a constructor throws, so the handles are released here.
    dispose();
    throw std::runtime_error("frame buffer incomplete (status " + std::to_string(status) + ")");
  }
}

FrameBuffer::~FrameBuffer() { dispose(); }

void FrameBuffer::begin() {
  // A nested begin would save this very frame buffer as the previous one, and end could not find
  // the way back.
  if (bound_) return;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  glGetIntegerv(GL_VIEWPORT, previousViewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  bound_ = true;
  // What is drawn in here outlives the frame: it reaches GL in every frame.
  if (FrameSignature* frame = Application::currentFrameSignature()) frame->enterOffscreen();
}

void FrameBuffer::end() {
  if (!bound_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
  glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
  bound_ = false;
  if (FrameSignature* frame = Application::currentFrameSignature()) frame->leaveOffscreen();
}

Pixmap FrameBuffer::readPixels(int x, int y, int width, int height) {
  Pixmap image(width, height);
  // Rows are stored back to back: with an alignment of 8, a row of 3 pixels (12 bytes) would be
  // padded to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.getPixels());
  image.markChanged();
  return image;
}

void FrameBuffer::dispose() {
  // Ends first, so the previous target is bound again and the signature's enter and leave calls
  // stay paired.
  if (bound_) end();
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  // Zeroed handles make a second call harmless, such as the destructor's after an explicit
  // dispose.
  framebuffer_ = texture_ = 0;
}

}  // namespace fw
