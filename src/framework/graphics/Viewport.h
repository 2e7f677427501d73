#pragma once

#include <memory>

#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/Rectangle.h"
#include "framework/graphics/Vector2.h"

namespace fw {

// Maps a camera's world onto a rectangle of the window. Subclasses decide
// the world and screen sizes in update(). Screen values are window pixels
// with y up from the bottom, as GL's viewport takes them.
class Viewport {
 public:
  explicit Viewport(std::shared_ptr<OrthographicCamera> camera);
  virtual ~Viewport() = default;

  // Sets the GL viewport to the screen rectangle and the camera's viewport
  // to the world size; with centreCamera the camera looks at the world's centre.
  void apply(bool centreCamera = false);
  // Recomputes for a window of screenWidth x screenHeight, then applies.
  virtual void update(int screenWidth, int screenHeight, bool centreCamera = false);

  // Window point (y down from the top) to world, and back.
  Vector2 unproject(Vector2 screenCoords) const;
  Vector2 project(Vector2 worldCoords) const;
  // World point to window coordinates with y down from the top; the
  // transform is applied to the point first.
  Vector2 toScreenCoordinates(Vector2 worldCoords, const Matrix4& transform) const;
  // The scissor rectangle (window pixels, y up) that clips `area` drawn
  // through the batch transform.
  Rectangle calculateScissors(const Matrix4& batchTransform, const Rectangle& area) const;

  const std::shared_ptr<OrthographicCamera>& getCamera() const { return camera_; }
  void setCamera(std::shared_ptr<OrthographicCamera> camera) { camera_ = std::move(camera); }

  float getWorldWidth() const { return worldWidth_; }
  float getWorldHeight() const { return worldHeight_; }
  void setWorldWidth(float width) { worldWidth_ = width; }
  void setWorldHeight(float height) { worldHeight_ = height; }
  void setWorldSize(float width, float height) {
    worldWidth_ = width;
    worldHeight_ = height;
  }

  int getScreenX() const { return screenX_; }
  int getScreenY() const { return screenY_; }
  int getScreenWidth() const { return screenWidth_; }
  int getScreenHeight() const { return screenHeight_; }
  void setScreenBounds(int x, int y, int width, int height);
  // The window height of the last update (for y-down window coordinates).
  int getWindowHeight() const { return windowHeight_; }
  void setWindowHeight(int height) { windowHeight_ = height; }


 private:
  std::shared_ptr<OrthographicCamera> camera_;
  float worldWidth_ = 0, worldHeight_ = 0;
  int screenX_ = 0, screenY_ = 0, screenWidth_ = 0, screenHeight_ = 0;
  int windowHeight_ = 0;
};

}  // namespace fw
