#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "framework/graphics/Rectangle.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/WidgetGroup.h"

namespace fw {

class InputListener;

// Shows part of one child actor and scrolls it: by dragging (flick
// scrolling, which keeps moving after a quick release), by the scroll bars
// and by the mouse wheel while the pane has the stage's scroll focus. The
// child is laid out at the pane's size or its preferred size, whichever is
// larger, on each axis that scrolls; on an axis whose scrolling is
// disabled it gets the pane's size. Scroll amounts count from the left and
// from the top.
class ScrollPane : public WidgetGroup {
 public:
  explicit ScrollPane(std::shared_ptr<Actor> actor, ScrollPaneStyle style = {});
  ~ScrollPane() override;

  void act(float delta) override;
  void layout() override;
  void draw(Batch& batch, float parentAlpha) override;
  Actor* hit(float x, float y, bool touchable) override;

  float getPrefWidth() override;
  float getPrefHeight() override;
  float getMinWidth() override { return 0; }
  float getMinHeight() override { return 0; }

  void setActor(std::shared_ptr<Actor> actor);
  Actor* getActor() const { return actor_.get(); }
  void setStyle(ScrollPaneStyle style);
  const ScrollPaneStyle& getStyle() const { return style_; }

  void setScrollingDisabled(bool x, bool y);
  bool isScrollingDisabledX() const { return disableX_; }
  bool isScrollingDisabledY() const { return disableY_; }
  // Scroll bars that fade out a moment after scrolling stops, drawn over
  // the child.
  void setFadeScrollBars(bool fade);
  void setupFadeScrollBars(float fadeAlphaSeconds, float fadeDelaySeconds);
  // Dragging past the ends moves on a little and springs back.
  void setOverscroll(bool x, bool y);
  void setupOverscroll(float distance, float speedMin, float speedMax);
  void setScrollBarPositions(bool bottom, bool right);
  void setFlickScroll(bool flick);
  bool getFlickScroll() const { return flickScroll_; }
  // Half the size of the square the pointer may move in before a press
  // becomes a drag.
  void setFlickScrollTapSquareSize(float halfTapSquareSize) { tapSquareSize_ = halfTapSquareSize; }
  float getFlickScrollTapSquareSize() const { return tapSquareSize_; }
  // Scroll positions set by code and the wheel glide there.
  void setSmoothScrolling(bool smooth) { smoothScrolling_ = smooth; }
  // Scroll bars shown (and scrolling possible) even when the child fits.
  void setForceScroll(bool x, bool y);
  // Scroll bars drawn over the child instead of taking room beside it.
  void setScrollbarsOnTop(bool onTop);
  // When on, a drag that starts scrolling takes the touch from the
  // children (a button under the finger is then not clicked).
  void setCancelTouchFocus(bool cancel) { cancelTouchFocus_ = cancel; }
  bool getCancelTouchFocus() const { return cancelTouchFocus_; }
  void setVariableSizeKnobs(bool variable) { variableSizeKnobs_ = variable; }

  float getScrollX() const { return amountX_; }
  float getScrollY() const { return amountY_; }
  void setScrollX(float pixels);
  void setScrollY(float pixels);
  float getVisualScrollX() const { return visualX_; }
  float getVisualScrollY() const { return visualY_; }
  float getMaxX() const { return maxX_; }
  float getMaxY() const { return maxY_; }
  // 0..1 of the scroll range (0 when nothing scrolls).
  float getScrollPercentX() const;
  float getScrollPercentY() const;
  void setScrollPercentX(float percent);
  void setScrollPercentY(float percent);
  // Scrolls so the rectangle (in the child's coordinates) is in view.
  void scrollTo(float x, float y, float width, float height, bool centerHorizontal = false,
                bool centerVertical = false);
  // To the bottom (and the right end).
  void scrollToEnd();
  // The shown position jumps to the scroll position.
  void updateVisualScroll();
  // Whether the axis scrolls after the last layout.
  bool isScrollX() const { return scrollX_; }
  bool isScrollY() const { return scrollY_; }
  float getScrollWidth() const { return area_.width; }
  float getScrollHeight() const { return area_.height; }
  bool isPanning() const { return panning_; }
  bool isFlinging() const { return flingTimer_ > 0; }
  bool isDragging() const { return barDragPointer_ != -1; }
  // Stops flinging and any drag in progress.
  void cancel();
  // Starts a fling with velocities in scroll pixels per second.
  void fling(float seconds, float velocityX, float velocityY);

  // Where the last layout put the child's area and the bars.
  const Rectangle& getWidgetArea() const { return area_; }
  const Rectangle& getVScrollKnobBounds() const { return vKnob_; }
  const Rectangle& getHScrollKnobBounds() const { return hKnob_; }
  const Rectangle& getVScrollBounds() const { return vBar_; }
  const Rectangle& getHScrollBounds() const { return hBar_; }

 protected:
  void childrenChanged() override;

 private:
  class FlickListener;
  class BarListener;
  class WheelListener;
  friend class FlickListener;
  friend class BarListener;
  friend class WheelListener;

  float barWidth() const;
  float barHeight() const;
  float childPrefWidth() const;
  float childPrefHeight() const;
  void clampAmounts();
  void resetFade();
  void updateKnobs();
  void placeChild();
  float wheelStepY() const;
  float wheelStepX() const;
  bool reservesBarSpace() const { return !fadeScrollBars_ && !scrollbarsOnTop_; }

  ScrollPaneStyle style_;
  std::shared_ptr<Actor> actor_;
  std::shared_ptr<FlickListener> flickListener_;
  std::shared_ptr<BarListener> barListener_;

  Rectangle area_, vBar_, hBar_, vKnob_, hKnob_;
  float amountX_ = 0, amountY_ = 0, visualX_ = 0, visualY_ = 0, maxX_ = 0, maxY_ = 0;
  bool scrollX_ = false, scrollY_ = false;
  bool disableX_ = false, disableY_ = false;
  bool forceScrollX_ = false, forceScrollY_ = false;
  bool barBottom_ = true, barRight_ = true;
  bool fadeScrollBars_ = true, scrollbarsOnTop_ = false;
  bool smoothScrolling_ = true;
  bool flickScroll_ = true;
  bool cancelTouchFocus_ = true;
  bool variableSizeKnobs_ = true;
  bool overscrollX_ = true, overscrollY_ = true;
  float overscrollDistance_ = 50, overscrollSpeedMin_ = 30, overscrollSpeedMax_ = 200;
  float fadeAlphaSeconds_ = 1, fadeDelaySeconds_ = 1, fadeAlpha_ = 1, fadeDelay_ = 0;
  float tapSquareSize_ = 8;
  float flingTime_ = 1, flingTimer_ = 0, velocityX_ = 0, velocityY_ = 0;
  bool panning_ = false;
  int barDragPointer_ = -1;
};

}  // namespace fw
