/*
 * Swaps SDL's fixed offscreen surface for a pbuffer of the size asked for, keeping the context.
 * The factory captures what EGL has current, resize() then replaces the surface as often as the
 * size changes, and the destructor puts SDL's surface back. SDL's display, context and surface are
 * borrowed, so they must still exist at destruction.
 */
#include "framework/desktop/OffscreenDrawable.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/Log.h"

namespace fw {

namespace {

// eglGetError() also resets the error, so this has to run straight after the call that failed,
// once per failure.
std::string eglErrorText() {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return code;
}

}  // namespace

std::unique_ptr<OffscreenDrawable> OffscreenDrawable::forCurrentContext() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") != 0) return nullptr;
  EGLDisplay display = eglGetCurrentDisplay();
  EGLContext context = eglGetCurrentContext();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return nullptr;
  // A new surface must be compatible with the context, so the context's own config is looked up.
  // EGL ignores other attributes when EGL_CONFIG_ID is given, so one match is expected.
  EGLint id = 0;
  if (eglQueryContext(display, context, EGL_CONFIG_ID, &id) != EGL_TRUE) return nullptr;
  const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  if (eglChooseConfig(display, wanted, &config, 1, &found) != EGL_TRUE || found != 1) return nullptr;
  return std::unique_ptr<OffscreenDrawable>(new OffscreenDrawable(display, context, config, surface));
}

OffscreenDrawable::OffscreenDrawable(void* display, void* context, void* config, void* sdlSurface)
    : display_(display), context_(context), config_(config), sdlSurface_(sdlSurface) {}

OffscreenDrawable::~OffscreenDrawable() {
  // With no successful replacement, SDL's surface was never displaced and there is nothing to
  // undo.
  if (ownSurface_ == nullptr) return;
  eglMakeCurrent(display_, sdlSurface_, sdlSurface_, context_);
  eglDestroySurface(display_, ownSurface_);
}

bool OffscreenDrawable::resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  EGLSurface current = eglGetCurrentSurface(EGL_DRAW);
  EGLint currentWidth = 0;
  EGLint currentHeight = 0;
  if (current != EGL_NO_SURFACE && eglQuerySurface(display_, current, EGL_WIDTH, &currentWidth) == EGL_TRUE &&
      eglQuerySurface(display_, current, EGL_HEIGHT, &currentHeight) == EGL_TRUE && currentWidth == width &&
      currentHeight == height) {
    return true;
  }
  const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display_, config_, size);
  if (surface == EGL_NO_SURFACE) {
    Log::error("Velmar", "Cannot make an offscreen drawable of " + std::to_string(width) + "x" +
                             std::to_string(height) + ": EGL error " + eglErrorText());
    return false;
  }
  // The previous pbuffer is destroyed only once the new one is current; on failure the new one
  // goes and ownSurface_ still names the old.
  if (eglMakeCurrent(display_, surface, surface, context_) != EGL_TRUE) {
    Log::error("Velmar", "Cannot draw into the resized offscreen drawable: EGL error " + eglErrorText());
    eglDestroySurface(display_, surface);
    return false;
  }
  if (ownSurface_ != nullptr) eglDestroySurface(display_, ownSurface_);
  ownSurface_ = surface;
  return true;
}

}  // namespace fw
