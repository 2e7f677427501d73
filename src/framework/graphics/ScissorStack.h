#pragma once

#include <functional>
#include <vector>

#include "framework/graphics/Matrix4.h"
#include "framework/graphics/Rectangle.h"

namespace fw {

class OrthographicCamera;

// Nested clip rectangles in window pixels (y up). Each push intersects with
// the rectangle below it; the top of the stack is the active GL scissor.
// One stack per GL context (a Stage holds one); render thread only.
class ScissorStack {
 public:
  // Receives the scissor to apply, or nullptr when clipping ends.
  using Applier = std::function<void(const Rectangle* scissor)>;

  // The default applier sets glScissor and the scissor test.
  ScissorStack();
  explicit ScissorStack(Applier applier);

  // Pushes the rectangle (rounded to whole pixels) intersected with the
  // current one. False, and nothing pushed, when the result is empty.
  bool pushScissors(const Rectangle& scissor);
  // Pops the top; clipping ends after the last pop.
  void popScissors();
  const Rectangle* peekScissors() const { return stack_.empty() ? nullptr : &stack_.back(); }
  size_t depth() const { return stack_.size(); }

  // The window rectangle (y up) that `area`, drawn through the camera and
  // the batch transform, covers in the viewport rectangle.
  static Rectangle calculateScissors(const OrthographicCamera& camera, float viewportX, float viewportY,
                                     float viewportWidth, float viewportHeight, const Matrix4& batchTransform,
                                     const Rectangle& area);

 private:
  Applier applier_;
  std::vector<Rectangle> stack_;
};

}  // namespace fw
