/*
 * Maintains nested clip rectangles and reports the active one through an applier, by default the
 * GL scissor. Each entry is already intersected with the one below, so the top alone describes the
 * clipping and a pop just reapplies the new top. calculateScissors turns a drawn area into a
 * window rectangle suitable for pushing.
 */
#include "framework/graphics/ScissorStack.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "framework/core/Application.h"
#include "framework/graphics/OrthographicCamera.h"

namespace fw {

namespace {

void applyToGl(const Rectangle* scissor) {
  if (FrameSignature* frame = Application::currentFrameSignature()) {
    // None is a rectangle no scissor has: scissors are at least a pixel wide.
    const Rectangle area = scissor ? *scissor : Rectangle(0, 0, -1, -1);
    // Folded into the frame signature even when clipping ends, so that change counts too.
    const float bounds[4] = {area.x, area.y, area.width, area.height};
    frame->fold(FrameSignature::Part::Scissor, bounds);
  }
  if (!scissor) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(scissor->x), static_cast<GLint>(scissor->y), static_cast<GLsizei>(scissor->width),
            static_cast<GLsizei>(scissor->height));
}

// Whole pixels: the edges rounded to the nearest pixel, so that adjacent
// areas neither overlap nor leave a gap.
Rectangle toPixels(const Rectangle& r) {
  // An area at 10.4 with width 5.2 gets edges 10 and 16, so width 6; rounding the width alone
  // would give 5.
  float x1 = std::round(r.x), y1 = std::round(r.y);
  float x2 = std::round(r.x + r.width), y2 = std::round(r.y + r.height);
  return Rectangle(x1, y1, x2 - x1, y2 - y1);
}

}  // namespace

ScissorStack::ScissorStack() : applier_(applyToGl) {}

ScissorStack::ScissorStack(Applier applier) : applier_(std::move(applier)) {}

bool ScissorStack::pushScissors(const Rectangle& scissor) {
  Rectangle next = toPixels(scissor);
  // Negative sizes are turned round first, because intersection expects x and y to be the smallest
  // corner.
  if (next.width < 0) {
    next.x += next.width;
    next.width = -next.width;
  }
  if (next.height < 0) {
    next.y += next.height;
    next.height = -next.height;
  }
  if (!stack_.empty()) next = stack_.back().intersection(next);
  // The caller must not pop after false, as that would remove the enclosing scissor.
  if (next.width < 1 || next.height < 1) return false;
  stack_.push_back(next);
  if (applier_) applier_(&stack_.back());
  return true;
}

void ScissorStack::popScissors() {
  if (stack_.empty()) return;
  stack_.pop_back();
  if (applier_) applier_(stack_.empty() ? nullptr : &stack_.back());
}

Rectangle ScissorStack::calculateScissors(const OrthographicCamera& camera, float vx, float vy, float vw, float vh,
                                          const Matrix4& batchTransform, const Rectangle& area) {
  // Two opposite corners suffice while the transforms keep the area axis-aligned; the minimum and
  // absolute values below allow for a flipped axis.
  Vector3 a(area.x, area.y, 0);
  a.mul(batchTransform);
  camera.project(a, vx, vy, vw, vh);
  Vector3 b(area.x + area.width, area.y + area.height, 0);
  b.mul(batchTransform);
  camera.project(b, vx, vy, vw, vh);
  float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return Rectangle(x, y, std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

}  // namespace fw
