#pragma once

#include "framework/graphics/Matrix4.h"
#include "framework/graphics/Vector3.h"

namespace fw {

// A 2D camera. position is the world point at the centre of the view;
// the view covers viewportWidth x viewportHeight world units times zoom.
// Call update() after changing anything.
class OrthographicCamera {
 public:
  OrthographicCamera() = default;
  OrthographicCamera(float viewportWidth, float viewportHeight);

  // A view of width x height with the origin at a corner: bottom-left with
  // y up, or top-left with y growing downward when yDown.
  void setToOrtho(bool yDown, float width, float height);
  void update();
  void translate(float x, float y) { position.add(x, y, 0); }

  // World point to window coordinates inside the viewport rectangle
  // (window pixels, y up from the bottom).
  void project(Vector3& worldCoords, float viewportX, float viewportY, float viewportWidth, float viewportHeight) const;
  // Window point (pixels, y down from the top of a window screenHeight
  // high) to world coordinates through the viewport rectangle.
  void unproject(Vector3& screenCoords, float viewportX, float viewportY, float viewportWidth, float viewportHeight,
                 float screenHeight) const;

  Vector3 position{0, 0, 0};
  Vector3 direction{0, 0, -1};
  Vector3 up{0, 1, 0};
  float viewportWidth = 0;
  float viewportHeight = 0;
  float zoom = 1;
  float near = 0;
  float far = 100;

  Matrix4 projection;
  Matrix4 view;
  Matrix4 combined;
  Matrix4 invProjectionView;
};

}  // namespace fw
