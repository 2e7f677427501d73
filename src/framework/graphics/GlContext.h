#pragma once

#include <string>

namespace fw {

// Raw queries of the current GL context.
class GlContext {
 public:
  // True when the calling thread has a current GL context. Without one,
  // textures keep only their size (so drawing logic runs in plain tests).
  static bool isCurrent();
  // GL_MAX_TEXTURE_SIZE; 0 without a context.
  static int maxTextureSize();
  static std::string renderer();
  static std::string version();
  // Pixel rows are tightly packed in uploads and read-backs.
  static void setUnpackAlignment(int alignment);
  // GL blending on with (source alpha, one minus source alpha), and off.
  static void enableBlending();
  static void disableBlending();
  // Clears the colour buffer of the bound frame buffer.
  static void clear(float r, float g, float b, float a);
  // Throws std::runtime_error naming `what` when GL reports an error.
  static void checkError(const char* what);
};

}  // namespace fw
