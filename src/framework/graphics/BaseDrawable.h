/*
 * Stores a drawable's border widths, minimum size and name as plain values, so that a subclass has
 * only its drawing to add. The values are neither checked nor used here.
 */
#pragma once

#include <string>

#include "framework/graphics/Drawable.h"

namespace fw {

// Holds the six measures and draws nothing: the base of custom drawables.
class BaseDrawable : public Drawable {
 public:
  BaseDrawable() = default;
  void draw(Batch&, float, float, float, float) override {}

  float getLeftWidth() const override { return leftWidth_; }
  void setLeftWidth(float v) override { leftWidth_ = v; }
  float getRightWidth() const override { return rightWidth_; }
  void setRightWidth(float v) override { rightWidth_ = v; }
  float getTopHeight() const override { return topHeight_; }
  void setTopHeight(float v) override { topHeight_ = v; }
  float getBottomHeight() const override { return bottomHeight_; }
  void setBottomHeight(float v) override { bottomHeight_ = v; }
  float getMinWidth() const override { return minWidth_; }
  void setMinWidth(float v) override { minWidth_ = v; }
  float getMinHeight() const override { return minHeight_; }
  void setMinHeight(float v) override { minHeight_ = v; }

  // The order is top, left, bottom, right, unlike the order of the fields. The fields are written
  // directly, so a subclass that overrides the single setters does not see this call.
  void setPadding(float top, float left, float bottom, float right) {
    topHeight_ = top;
    leftWidth_ = left;
    bottomHeight_ = bottom;
    rightWidth_ = right;
  }
  // Bypasses setMinWidth and setMinHeight in the same way.
  void setMinSize(float width, float height) {
    minWidth_ = width;
    minHeight_ = height;
  }
  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 protected:
  // Copies the measures of another drawable.
  void copyMeasures(const Drawable& other) {
    // Read through the interface's getters, so any Drawable can be the source. The name is not
    // part of the interface and stays as it was.
    leftWidth_ = other.getLeftWidth();
    rightWidth_ = other.getRightWidth();
    topHeight_ = other.getTopHeight();
    bottomHeight_ = other.getBottomHeight();
    minWidth_ = other.getMinWidth();
    minHeight_ = other.getMinHeight();
  }

 private:
  std::string name_;
  float leftWidth_ = 0, rightWidth_ = 0, topHeight_ = 0, bottomHeight_ = 0;
  float minWidth_ = 0, minHeight_ = 0;
};

}  // namespace fw
