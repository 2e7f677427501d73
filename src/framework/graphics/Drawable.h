#pragma once

namespace fw {

class Batch;

// Something that draws itself into a rectangle and tells layouts how much
// room it needs. Drawables are shared (std::shared_ptr): a change to a
// shared drawable's sizes is seen by everyone using it.
class Drawable {
 public:
  virtual ~Drawable() = default;
  // (x, y) is the bottom-left corner in a y-up frame.
  virtual void draw(Batch& batch, float x, float y, float width, float height) = 0;

  virtual float getLeftWidth() const = 0;
  virtual void setLeftWidth(float leftWidth) = 0;
  virtual float getRightWidth() const = 0;
  virtual void setRightWidth(float rightWidth) = 0;
  virtual float getTopHeight() const = 0;
  virtual void setTopHeight(float topHeight) = 0;
  virtual float getBottomHeight() const = 0;
  virtual void setBottomHeight(float bottomHeight) = 0;
  virtual float getMinWidth() const = 0;
  virtual void setMinWidth(float minWidth) = 0;
  virtual float getMinHeight() const = 0;
  virtual void setMinHeight(float minHeight) = 0;
};

// A drawable that can also be drawn scaled and rotated.
class TransformDrawable {
 public:
  virtual ~TransformDrawable() = default;
  virtual void draw(Batch& batch, float x, float y, float originX, float originY, float width, float height,
                    float scaleX, float scaleY, float degrees) = 0;
};

}  // namespace fw
