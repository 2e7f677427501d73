/*
 * Wraps queries and state changes of the current GL context. The queries answer 0 or an empty
 * string without a context, while the other calls go to GL unchecked. Blending and clears are also
 * folded into the current frame signature, if there is one.
 */
#include "framework/graphics/GlContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <stdexcept>

#include "framework/core/Application.h"

namespace fw {

bool GlContext::isCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

int GlContext::maxTextureSize() {
  if (!isCurrent()) return 0;
  // Some drivers write more than one value; a roomy buffer is harmless.
  GLint values[16] = {0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, values);
  return values[0];
}

static std::string glText(GLenum name) {
  if (!GlContext::isCurrent()) return "";
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // glGetString can return null, which std::string must not be built from.
  return text ? text : "";
}

std::string GlContext::renderer() { return glText(GL_RENDERER); }

std::string GlContext::version() { return glText(GL_VERSION); }

void GlContext::setUnpackAlignment(int alignment) { glPixelStorei(GL_UNPACK_ALIGNMENT, alignment); }

namespace {

void foldBlending(uint32_t on) {
  if (FrameSignature* frame = Application::currentFrameSignature()) {
    frame->fold(FrameSignature::Part::Blending, on);
  }
}

}  // namespace

void GlContext::enableBlending() {
  foldBlending(1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlContext::disableBlending() {
  foldBlending(0);
  glDisable(GL_BLEND);
}

void GlContext::clear(float r, float g, float b, float a) {
  if (FrameSignature* frame = Application::currentFrameSignature()) {
    const float colour[4] = {r, g, b, a};
    frame->fold(FrameSignature::Part::Clear, colour);
    // The colour is folded first, so a clear that is held back from GL still counts in the
    // signature.
    if (!frame->reachesGl()) return;
  }
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Takes one pending error per call, which may stem from a GL call earlier than `what`.
void GlContext::checkError(const char* what) {
  GLenum error = glGetError();
  if (error != GL_NO_ERROR) throw std::runtime_error(std::string("GL error ") + std::to_string(error) + " in " + what);
}

}  // namespace fw
