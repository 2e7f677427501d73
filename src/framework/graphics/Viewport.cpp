/*
 * Ties a camera's world size to a rectangle of the window and converts points between the two. The
 * world size and screen bounds start at zero and must be set before apply, which passes them to GL
 * and the camera. The conversions then use the same bounds, plus the window height where y has to
 * be flipped. They need a camera, while apply can do without one.
 */
#include "framework/graphics/Viewport.h"

#include <GLES2/gl2.h>

#include "framework/core/Application.h"
#include "framework/graphics/ScissorStack.h"

namespace fw {

Viewport::Viewport(std::shared_ptr<OrthographicCamera> camera) : camera_(std::move(camera)) {}

void Viewport::apply(bool centreCamera) {
  if (FrameSignature* frame = Application::currentFrameSignature()) {
    const int32_t bounds[4] = {screenX_, screenY_, screenWidth_, screenHeight_};
    frame->fold(FrameSignature::Part::Viewport, bounds);
  }
  glViewport(screenX_, screenY_, screenWidth_, screenHeight_);
  if (!camera_) return;
  camera_->viewportWidth = worldWidth_;
  camera_->viewportHeight = worldHeight_;
  // A world of 800 by 480 puts the camera at (400, 240, 0).
  if (centreCamera) camera_->position.set(worldWidth_ / 2, worldHeight_ / 2, 0);
  // Runs last so that the camera updates with the new size and position.
  camera_->update();
}

void Viewport::update(int screenWidth, int screenHeight, bool centreCamera) {
  // The base class keeps just the height and leaves the screen bounds as they were; a subclass
  // sets those before applying.
  windowHeight_ = screenHeight;
  (void)screenWidth;
  apply(centreCamera);
}

void Viewport::setScreenBounds(int x, int y, int width, int height) {
  screenX_ = x;
  screenY_ = y;
  screenWidth_ = width;
  screenHeight_ = height;
}

Vector2 Viewport::unproject(Vector2 screen) const {
  Vector3 p(screen.x, screen.y, 1);
  camera_->unproject(p, static_cast<float>(screenX_), static_cast<float>(screenY_), static_cast<float>(screenWidth_),
                     static_cast<float>(screenHeight_), static_cast<float>(windowHeight_));
  return {p.x, p.y};
}

Vector2 Viewport::project(Vector2 world) const {
  Vector3 p(world.x, world.y, 1);
  camera_->project(p, static_cast<float>(screenX_), static_cast<float>(screenY_), static_cast<float>(screenWidth_),
                   static_cast<float>(screenHeight_));
  return {p.x, p.y};
}

Vector2 Viewport::toScreenCoordinates(Vector2 world, const Matrix4& transform) const {
  Vector3 p(world.x, world.y, 0);
  // Brings the point into world space before the camera projects it.
  p.mul(transform);
  camera_->project(p, static_cast<float>(screenX_), static_cast<float>(screenY_), static_cast<float>(screenWidth_),
                   static_cast<float>(screenHeight_));
  // project gives y up from the bottom: in a window 600 high, 150 becomes 450.
  return {p.x, static_cast<float>(windowHeight_) - p.y};
}

Rectangle Viewport::calculateScissors(const Matrix4& batchTransform, const Rectangle& area) const {
  return ScissorStack::calculateScissors(*camera_, static_cast<float>(screenX_), static_cast<float>(screenY_),
                                         static_cast<float>(screenWidth_), static_cast<float>(screenHeight_),
                                         batchTransform, area);
}

}  // namespace fw
