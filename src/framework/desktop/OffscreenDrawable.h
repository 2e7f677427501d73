#pragma once

#include <memory>

namespace fw {

// SDL's offscreen video driver draws into an EGL pbuffer made once, at the
// size the window was created with; a resized window keeps that drawable,
// so only part of the window would be drawn and read back. This puts a
// pbuffer of the window's size in its place, on the same context (textures
// and buffers stay). Render thread only.
class OffscreenDrawable {
 public:
  // Made only for the offscreen driver with a current EGL context; on other
  // drivers the drawable follows the window by itself and this is null.
  static std::unique_ptr<OffscreenDrawable> forCurrentContext();

  // Makes SDL's own drawable current again and releases the one made here.
  ~OffscreenDrawable();
  OffscreenDrawable(const OffscreenDrawable&) = delete;
  OffscreenDrawable& operator=(const OffscreenDrawable&) = delete;

  // A drawable of width x height becomes current unless the current one has
  // that size. False (the old drawable kept) when EGL refuses.
  bool resize(int width, int height);

 private:
  OffscreenDrawable(void* display, void* context, void* config, void* sdlSurface);

  void* display_;
  void* context_;
  void* config_;
  void* sdlSurface_;
  void* ownSurface_ = nullptr;
};

}  // namespace fw
