/*
 * Derives the camera's matrices from its public fields and uses them to map points between world
 * and window. project and unproject read only what the last update() stored.
 */
#include "framework/graphics/OrthographicCamera.h"

namespace fw {

OrthographicCamera::OrthographicCamera(float width, float height) : viewportWidth(width), viewportHeight(height) {
  update();
}

void OrthographicCamera::setToOrtho(bool yDown, float width, float height) {
  if (yDown) {
    up.set(0, -1, 0);
    direction.set(0, 0, 1);
  } else {
    up.set(0, 1, 0);
    direction.set(0, 0, -1);
  }
  // Scaling by zoom puts a corner of the view at the origin: 800x600 at zoom 2 centres on (800,
  // 600) and spans 1600x1200.
  position.set(zoom * width / 2.0f, zoom * height / 2.0f, 0);
  viewportWidth = width;
  viewportHeight = height;
  update();
}

void OrthographicCamera::update() {
  float halfWidth = zoom * viewportWidth / 2.0f;
  float halfHeight = zoom * viewportHeight / 2.0f;
  projection.setToOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, near, far);
  view.setToLookAt(position, position + direction, up);
  combined = projection * view;
  invProjectionView = combined;
  if (!invProjectionView.inv()) invProjectionView.idt();
}

void OrthographicCamera::project(Vector3& p, float vx, float vy, float vw, float vh) const {
  p.prj(combined);
  p.x = vw * (p.x + 1) / 2 + vx;
  p.y = vh * (p.y + 1) / 2 + vy;
  p.z = (p.z + 1) / 2;
}

void OrthographicCamera::unproject(Vector3& p, float vx, float vy, float vw, float vh, float screenHeight) const {
  float x = p.x - vx;
  // Flips y to count from the bottom: height 600, y 100 and vy 50 give 450.
  float y = screenHeight - p.y - vy;
  p.x = 2 * x / vw - 1;
  p.y = 2 * y / vh - 1;
  p.z = 2 * p.z - 1;
  p.prj(invProjectionView);
}

}  // namespace fw
