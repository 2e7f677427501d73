/*
 * Keeps two scroll positions per axis: the amount, which input and code change, and the visual
 * amount, which the child and the knobs are placed from. layout decides which axes scroll and sets
 * the view area, the bars and the largest amounts, so the other steps depend on its results. Three
 * listeners turn drags, bar presses and the wheel into new amounts. act then runs flings, glides
 * the visual amount to its target, springs back from overscroll and fades the bars, and draw clips
 * the child to the view area.
 */
#include "framework/scene/ScrollPane.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Clock.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/Drawable.h"
#include "framework/scene/InputEvent.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/Layout.h"
#include "framework/scene/Slider.h"
#include "framework/scene/Stage.h"

namespace fw {

// Drags anywhere over the pane (they bubble up from the children) scroll
// it once they leave the tap square; a quick release keeps it moving.
class ScrollPane::FlickListener : public InputListener {
 public:
  // The listener holds a plain reference, so it can be used only as long as the pane lives.
  explicit FlickListener(ScrollPane& pane) : pane_(pane) {}

  bool touchDown(InputEvent& event, float x, float y, int pointer, int button) override {
    // Only the first pointer with the first button can flick, and a press already being tracked is
    // not replaced by a second one.
    if (!pane_.flickScroll_ || pointer != 0 || button != 0 || tracking_) return false;
    // A slider under the finger keeps its drag.
    if (Actor* target = event.getTarget()) {
      if (auto* slider = target->firstAscendant<Slider>(); slider && slider->isDescendantOf(&pane_)) return false;
    }
    tracking_ = true;
    downX_ = lastX_ = x;
    downY_ = lastY_ = y;
    samples_.clear();
    downTime_ = Time::nanoTime();
    // A press stops a running fling, so the content can be caught under the finger.
    pane_.flingTimer_ = 0;
    return true;
  }

  void touchDragged(InputEvent& event, float x, float y, int pointer) override {
    if (!tracking_ || pointer != 0) return;
    if (!pane_.panning_) {
      // Leaving the square on one axis is enough. lastX_ and lastY_ stay at the press point until
      // then, so the first scroll covers the whole way: with a tap size of 8, a move of 10 scrolls
      // by 10 and not by 2.
      if (std::abs(x - downX_) <= pane_.tapSquareSize_ && std::abs(y - downY_) <= pane_.tapSquareSize_) return;
      pane_.panning_ = true;
      if (pane_.cancelTouchFocus_) {
        // The pane's own listener is exempt, since it has to keep receiving this drag.
        if (Stage* stage = pane_.getStage()) stage->cancelTouchFocusExcept(this, &pane_);
      }
    }
    float dx = x - lastX_, dy = y - lastY_;
    lastX_ = x;
    lastY_ = y;
    pane_.resetFade();
    // The signs differ because amounts count from the left and from the top while y grows upwards.
    // A finger moving left or up raises the amount.
    if (pane_.scrollX_) pane_.amountX_ -= dx;
    if (pane_.scrollY_) pane_.amountY_ += dy;
    pane_.clampAmounts();
    pane_.visualX_ = pane_.amountX_;
    pane_.visualY_ = pane_.amountY_;
    // The child follows the finger at once, so the listeners of the next
    // drag event see it where it is shown.
    pane_.updateKnobs();
    pane_.placeChild();
    // Samples are stored with the signs of the amounts, so touchUp can use their sums as scroll
    // velocities directly.
    samples_.push_back({Time::nanoTime(), -dx, dy});
    while (samples_.size() > 20) samples_.pop_front();
  }

  void touchUp(InputEvent& event, float x, float y, int pointer, int button) override {
    if (!tracking_ || pointer != 0) return;
    tracking_ = false;
    bool wasPanning = pane_.panning_;
    pane_.panning_ = false;
    if (!wasPanning || !event.isTouchFocus()) return;
    // The speed over the last tenth of a second of the drag (or over the
    // whole drag when it was shorter).
    int64_t now = Time::nanoTime();
    float sumX = 0, sumY = 0;
    for (auto& s : samples_) {
      if (now - s.time > 100'000'000) continue;
      sumX += s.dx;
      sumY += s.dy;
    }
    // A drag of 0.05 seconds that scrolled 30 pixels gives 600 pixels per second. The lower bound
    // of one sixtieth keeps a very short drag from dividing by almost nothing.
    float seconds = std::clamp(static_cast<float>(now - downTime_) / 1e9f, 1.0f / 60, 0.1f);
    float vx = pane_.scrollX_ ? sumX / seconds : 0;
    float vy = pane_.scrollY_ ? sumY / seconds : 0;
    if (std::abs(vx) > 150 || std::abs(vy) > 150) {
      // Each axis must pass 150 pixels per second by itself, so a fast vertical flick does not
      // also drift slowly sideways.
      pane_.fling(pane_.flingTime_, std::abs(vx) > 150 ? vx : 0, std::abs(vy) > 150 ? vy : 0);
    }
  }

  // Forgets the press without starting a fling: a later touchUp finds tracking_ false and returns
  // early.
  void stop() {
    tracking_ = false;
    samples_.clear();
  }

 private:
  struct Sample {
    int64_t time;
    float dx, dy;
  };
  ScrollPane& pane_;
  bool tracking_ = false;
  float downX_ = 0, downY_ = 0, lastX_ = 0, lastY_ = 0;
  int64_t downTime_ = 0;
  std::deque<Sample> samples_;
};

// Presses on the scroll bars (seen before the children): the knob is
// dragged, the track pages by one view.
class ScrollPane::BarListener : public InputListener {
 public:
  explicit BarListener(ScrollPane& pane) : pane_(pane) {}

  bool touchDown(InputEvent& event, float x, float y, int pointer, int button) override {
    // barDragPointer_ is -1 when no knob is held. While one is held, a second pointer cannot take
    // over the bars.
    if (pane_.barDragPointer_ != -1 || (pointer == 0 && button != 0)) return false;
    // Comes before the bar tests, so a press elsewhere over the pane also makes the wheel scroll
    // it.
    if (Stage* stage = pane_.getStage()) stage->setScrollFocus(&pane_);
    // Bars that have faded out completely take no presses, which lets the press go on to the child
    // beneath them.
    if (pane_.fadeScrollBars_ && pane_.fadeAlpha_ <= 0) return false;
    if (pane_.scrollY_ && pane_.vBar_.contains(x, y)) {
      // Stopping the event here, in the capture step, keeps the press from the children and from
      // the flick listener.
      event.stop();
      pane_.resetFade();
      if (pane_.vKnob_.contains(x, y)) {
        // The grab offset is where the pointer sits within the knob. Keeping it stops the knob
        // from jumping to the pointer on the first drag.
        startDrag(pointer, y - pane_.vKnob_.y, true);
      } else {
        // y grows upwards, so a press below the knob pages towards the bottom by raising the
        // amount. setScrollY limits the result to the range.
        pane_.setScrollY(pane_.amountY_ + pane_.area_.height * (y < pane_.vKnob_.y ? 1 : -1));
      }
      return true;
    }
    if (pane_.scrollX_ && pane_.hBar_.contains(x, y)) {
      event.stop();
      pane_.resetFade();
      if (pane_.hKnob_.contains(x, y)) {
        startDrag(pointer, x - pane_.hKnob_.x, false);
      } else {
        pane_.setScrollX(pane_.amountX_ + pane_.area_.width * (x < pane_.hKnob_.x ? -1 : 1));
      }
      return true;
    }
    return false;
  }

  void touchDragged(InputEvent& event, float x, float y, int pointer) override {
    if (pointer != pane_.barDragPointer_) return;
    pane_.resetFade();
    if (vertical_) {
      float room = pane_.vBar_.height - pane_.vKnob_.height;
      float knobY = std::clamp(y - grab_, pane_.vBar_.y, pane_.vBar_.y + room);
      // The inverse of the placing in updateKnobs: with 80 of room and the knob 60 above the bar's
      // bottom, the scroll fraction is 1 - 0.75 = 0.25. Without room the knob cannot move and the
      // division is skipped.
      if (room > 0) pane_.setScrollPercentY(1 - (knobY - pane_.vBar_.y) / room);
    } else {
      float room = pane_.hBar_.width - pane_.hKnob_.width;
      float knobX = std::clamp(x - grab_, pane_.hBar_.x, pane_.hBar_.x + room);
      if (room > 0) pane_.setScrollPercentX((knobX - pane_.hBar_.x) / room);
    }
    // Skips the glide of smooth scrolling, so the knob stays with the pointer.
    pane_.updateVisualScroll();
  }

  void touchUp(InputEvent& event, float x, float y, int pointer, int button) override {
    if (pointer == pane_.barDragPointer_) pane_.barDragPointer_ = -1;
  }

 private:
  void startDrag(int pointer, float grab, bool vertical) {
    pane_.barDragPointer_ = pointer;
    grab_ = grab;
    vertical_ = vertical;
  }

  ScrollPane& pane_;
  float grab_ = 0;
  bool vertical_ = true;
};

// Changes only the target amounts; with smooth scrolling on, act glides the view there. A pane
// that scrolls on neither axis returns false and does not stop the event.
class ScrollPane::WheelListener : public InputListener {
 public:
  explicit WheelListener(ScrollPane& pane) : pane_(pane) {}
  bool scrolled(InputEvent& event, float x, float y, float amountX, float amountY) override {
    pane_.resetFade();
    if (pane_.scrollY_) {
      pane_.setScrollY(pane_.amountY_ + pane_.wheelStepY() * amountY);
      if (amountX != 0 && pane_.scrollX_) pane_.setScrollX(pane_.amountX_ + pane_.wheelStepX() * amountX);
    } else if (pane_.scrollX_) {
      // When only the x axis scrolls, an ordinary vertical wheel moves it as well.
      pane_.setScrollX(pane_.amountX_ + pane_.wheelStepX() * (amountX != 0 ? amountX : amountY));
    } else {
      return false;
    }
    // An outer pane does not scroll as well.
    event.stop();
    return true;
  }

 private:
  ScrollPane& pane_;
};

ScrollPane::ScrollPane(std::shared_ptr<Actor> actor, ScrollPaneStyle style) : style_(std::move(style)) {
  setTransform(false);
  // Kept in a field besides being added, because setFlickScroll and cancel need to call its stop.
  flickListener_ = std::make_shared<FlickListener>(*this);
  barListener_ = std::make_shared<BarListener>(*this);
  addListener(flickListener_);
  // A capture listener, so that bar presses are handled ahead of the children and the flick
  // listener.
  addCaptureListener(barListener_);
  addListener(std::make_shared<WheelListener>(*this));
  setActor(std::move(actor));
  setSize(150, 150);
}

ScrollPane::~ScrollPane() = default;

void ScrollPane::setActor(std::shared_ptr<Actor> actor) {
  if (actor_ == actor) return;
  if (actor_) removeActor(actor_.get());
  actor_ = std::move(actor);
  if (actor_) addActor(actor_);
}

void ScrollPane::childrenChanged() {
  // Children other than the scrolled actor are not the pane's business.
  if (actor_ && !findChild(actor_.get())) actor_.reset();
  WidgetGroup::childrenChanged();
}

void ScrollPane::setStyle(ScrollPaneStyle style) {
  style_ = std::move(style);
  invalidateHierarchy();
}

void ScrollPane::setScrollingDisabled(bool x, bool y) {
  if (disableX_ == x && disableY_ == y) return;
  disableX_ = x;
  disableY_ = y;
  invalidate();
}

void ScrollPane::setFadeScrollBars(bool fade) {
  if (fadeScrollBars_ == fade) return;
  fadeScrollBars_ = fade;
  // Bars that had partly faded come back at full strength. The layout is also redone, because bars
  // that do not fade may take room from the child.
  if (!fade) fadeAlpha_ = fadeAlphaSeconds_;
  invalidate();
}

void ScrollPane::setupFadeScrollBars(float fadeAlphaSeconds, float fadeDelaySeconds) {
  fadeAlphaSeconds_ = fadeAlphaSeconds;
  fadeDelaySeconds_ = fadeDelaySeconds;
}

void ScrollPane::setOverscroll(bool x, bool y) {
  overscrollX_ = x;
  overscrollY_ = y;
}

void ScrollPane::setupOverscroll(float distance, float speedMin, float speedMax) {
  overscrollDistance_ = distance;
  overscrollSpeedMin_ = speedMin;
  overscrollSpeedMax_ = speedMax;
}

void ScrollPane::setScrollBarPositions(bool bottom, bool right) {
  barBottom_ = bottom;
  barRight_ = right;
  invalidate();
}

void ScrollPane::setFlickScroll(bool flick) {
  if (flickScroll_ == flick) return;
  flickScroll_ = flick;
  // A drag in progress ends here; otherwise panning_ would stay set with no touchUp handled to
  // clear it.
  if (!flick) {
    flickListener_->stop();
    panning_ = false;
  }
  invalidate();
}

void ScrollPane::setForceScroll(bool x, bool y) {
  forceScrollX_ = x;
  forceScrollY_ = y;
  invalidate();
}

void ScrollPane::setScrollbarsOnTop(bool onTop) {
  scrollbarsOnTop_ = onTop;
  invalidate();
}

// The wider of knob and track decides the width; with neither drawable it is 0 and the bar takes
// no room.
float ScrollPane::barWidth() const {
  float width = 0;
  if (style_.vScrollKnob) width = style_.vScrollKnob->getMinWidth();
  if (style_.vScroll) width = std::max(width, style_.vScroll->getMinWidth());
  return width;
}

float ScrollPane::barHeight() const {
  float height = 0;
  if (style_.hScrollKnob) height = style_.hScrollKnob->getMinHeight();
  if (style_.hScroll) height = std::max(height, style_.hScroll->getMinHeight());
  return height;
}

float ScrollPane::childPrefWidth() const {
  if (!actor_) return 0;
  // A child with a layout is asked what it would like; a plain actor counts with its present size.
  if (Layout* layout = actor_ ? actor_->asLayout() : nullptr) return layout->getPrefWidth();
  return actor_->getWidth();
}

float ScrollPane::childPrefHeight() const {
  if (!actor_) return 0;
  if (Layout* layout = actor_ ? actor_->asLayout() : nullptr) return layout->getPrefHeight();
  return actor_->getHeight();
}

float ScrollPane::getPrefWidth() {
  float width = childPrefWidth();
  if (const auto& bg = style_.background) width += bg->getLeftWidth() + bg->getRightWidth();
  // Room for the vertical bar is counted only when that bar is forced. Otherwise layout alone
  // finds out whether it is needed.
  if (forceScrollY_ && reservesBarSpace()) width += barWidth();
  return width;
}

float ScrollPane::getPrefHeight() {
  float height = childPrefHeight();
  if (const auto& bg = style_.background) height += bg->getTopHeight() + bg->getBottomHeight();
  if (forceScrollX_ && reservesBarSpace()) height += barHeight();
  return height;
}

void ScrollPane::layout() {
  float left = 0, right = 0, top = 0, bottom = 0;
  if (const auto& bg = style_.background) {
    left = bg->getLeftWidth();
    right = bg->getRightWidth();
    top = bg->getTopHeight();
    bottom = bg->getBottomHeight();
  }
  // A pane smaller than its background's insets gets an empty area rather than a negative one.
  float areaW = std::max(0.0f, getWidth() - left - right);
  float areaH = std::max(0.0f, getHeight() - top - bottom);
  float prefW = childPrefWidth();
  float prefH = childPrefHeight();
  float barW = barWidth(), barH = barHeight();

  // Forcing wins over disabling: the bar then shows, but the child gets the area's size and the
  // largest amount stays 0.
  scrollX_ = forceScrollX_ || (prefW > areaW && !disableX_);
  scrollY_ = forceScrollY_ || (prefH > areaH && !disableY_);
  if (reservesBarSpace()) {
    // A bar on one axis can make the other axis need one too.
    if (scrollY_) {
      // For example, with an area 100 wide, a child preferring 95 and a bar of 10, the vertical
      // bar leaves 90, so the horizontal axis has to scroll too.
      areaW -= barW;
      if (!scrollX_ && prefW > areaW && !disableX_) scrollX_ = true;
    }
    if (scrollX_) {
      areaH -= barH;
      if (!scrollY_ && prefH > areaH && !disableY_) {
        scrollY_ = true;
        // The vertical bar turned up only now, so its width has not been taken off yet. No further
        // check is needed, as both axes already scroll.
        areaW -= barW;
      }
    }
    areaW = std::max(0.0f, areaW);
    areaH = std::max(0.0f, areaH);
  }
  // The origin is at the bottom left, so only a bar on the left or at the bottom moves the area;
  // one on the right or at the top just shrinks it.
  float areaX = left, areaY = bottom;
  if (reservesBarSpace()) {
    if (scrollY_ && !barRight_) areaX += barW;
    if (scrollX_ && barBottom_) areaY += barH;
  }
  area_.set(areaX, areaY, areaW, areaH);

  float childW = disableX_ ? areaW : std::max(areaW, prefW);
  float childH = disableY_ ? areaH : std::max(areaH, prefH);
  // The largest amount is the part of the child that does not fit: a child 400 high in an area of
  // 100 gives 300.
  maxX_ = std::max(0.0f, childW - areaW);
  maxY_ = std::max(0.0f, childH - areaH);
  if (!scrollX_) maxX_ = 0;
  if (!scrollY_) maxY_ = 0;

  float vBarX = barRight_ ? getWidth() - right - barW : left;
  float hBarY = barBottom_ ? bottom : getHeight() - top - barH;
  vBar_.set(vBarX, areaY, barW, areaH);
  hBar_.set(areaX, hBarY, areaW, barH);

  if (actor_) {
    actor_->setSize(childW, childH);
    // The child is laid out at its new size right away, before the pane places it.
    if (Layout* layout = actor_ ? actor_->asLayout() : nullptr) layout->validate();
  }
  // The range may have shrunk, so the amounts are limited again, and the visual amounts after
  // them, before knobs and child are placed from them.
  clampAmounts();
  if (!smoothScrolling_) updateVisualScroll();
  visualX_ = std::clamp(visualX_, overscrollX_ ? -overscrollDistance_ : 0, maxX_ + (overscrollX_ ? overscrollDistance_ : 0));
  visualY_ = std::clamp(visualY_, overscrollY_ ? -overscrollDistance_ : 0, maxY_ + (overscrollY_ ? overscrollDistance_ : 0));
  updateKnobs();
  placeChild();
}

void ScrollPane::updateKnobs() {
  float knobMinH = style_.vScrollKnob ? style_.vScrollKnob->getMinHeight() : 0;
  float knobMinW = style_.hScrollKnob ? style_.hScrollKnob->getMinWidth() : 0;
  float childH = area_.height + maxY_, childW = area_.width + maxX_;
  // The knob takes the share of the bar that the view takes of the child: with an area of 100 and
  // a child of 400, floor(100 * 100 / 400) = 25. The drawable's minimum height still applies.
  float knobH = variableSizeKnobs_ && childH > 0 ? std::max(knobMinH, std::floor(area_.height * area_.height / childH))
                                                 : knobMinH;
  float knobW = variableSizeKnobs_ && childW > 0 ? std::max(knobMinW, std::floor(area_.width * area_.width / childW))
                                                 : knobMinW;
  // A short bar limits the knob even below its minimum, which keeps the room for movement from
  // turning negative.
  knobH = std::min(knobH, vBar_.height);
  knobW = std::min(knobW, hBar_.width);
  // Clamped because the visual amount can lie in the overscroll room; the knob then rests at the
  // end of its track.
  float py = maxY_ > 0 ? std::clamp(visualY_ / maxY_, 0.0f, 1.0f) : 0;
  float px = maxX_ > 0 ? std::clamp(visualX_ / maxX_, 0.0f, 1.0f) : 0;
  vKnob_.set(vBar_.x, std::round(vBar_.y + (vBar_.height - knobH) * (1 - py)), vBar_.width, knobH);
  hKnob_.set(std::round(hBar_.x + (hBar_.width - knobW) * px), hBar_.y, knobW, hBar_.height);
}

void ScrollPane::placeChild() {
  if (!actor_) return;
  float childH = actor_->getHeight();
  float x = area_.x - std::round(scrollX_ ? visualX_ : 0);
  // At amount 0 the child's top meets the area's top. With an area of 100 at y 0 and a child of
  // 400, y is -300, and at the largest amount of 300 it is 0. Rounding keeps the offset in whole
  // units.
  float y = area_.y + area_.height - childH + std::round(scrollY_ ? visualY_ : 0);
  actor_->setPosition(x, y);
}

// Unlike setScrollX and setScrollY, this leaves room past the ends when overscroll is on. Drags
// and flings go through here, so they can pass the ends while positions set by code cannot.
void ScrollPane::clampAmounts() {
  if (overscrollX_) {
    amountX_ = std::clamp(amountX_, -overscrollDistance_, maxX_ + overscrollDistance_);
  } else {
    amountX_ = std::clamp(amountX_, 0.0f, maxX_);
  }
  if (overscrollY_) {
    amountY_ = std::clamp(amountY_, -overscrollDistance_, maxY_ + overscrollDistance_);
  } else {
    amountY_ = std::clamp(amountY_, 0.0f, maxY_);
  }
}

void ScrollPane::resetFade() {
  fadeAlpha_ = fadeAlphaSeconds_;
  fadeDelay_ = fadeDelaySeconds_;
}

void ScrollPane::setScrollX(float pixels) {
  if (!std::isnan(pixels)) amountX_ = std::clamp(pixels, 0.0f, maxX_);
}
void ScrollPane::setScrollY(float pixels) {
  if (!std::isnan(pixels)) amountY_ = std::clamp(pixels, 0.0f, maxY_);
}

float ScrollPane::getScrollPercentX() const { return maxX_ > 0 ? std::clamp(amountX_ / maxX_, 0.0f, 1.0f) : 0; }
float ScrollPane::getScrollPercentY() const { return maxY_ > 0 ? std::clamp(amountY_ / maxY_, 0.0f, 1.0f) : 0; }
void ScrollPane::setScrollPercentX(float percent) {
  if (!std::isnan(percent)) setScrollX(maxX_ * std::clamp(percent, 0.0f, 1.0f));
}
void ScrollPane::setScrollPercentY(float percent) {
  if (!std::isnan(percent)) setScrollY(maxY_ * std::clamp(percent, 0.0f, 1.0f));
}

void ScrollPane::scrollTo(float x, float y, float width, float height, bool centerHorizontal, bool centerVertical) {
  // The area and the largest amounts must be current before the target is worked out.
  validate();
  float ax = amountX_;
  if (centerHorizontal) {
    ax = x + (width - area_.width) / 2;
  } else {
    // Moves no further than needed: the first line brings the left edge into view, the second the
    // right edge. When the rectangle is wider than the view, the second wins and the right edge
    // shows.
    ax = std::min(ax, x);
    ax = std::max(ax, x + width - area_.width);
  }
  setScrollX(ax);
  // y counts from the child's bottom; the amount from its top.
  float childH = actor_ ? actor_->getHeight() : 0;
  // In a child 500 high, a rectangle at y 100 with height 50 has its top 350 from the child's top.
  // A view of 200 at amount 0 then scrolls to 350 + 50 - 200 = 200.
  float top = childH - (y + height);
  float ay = amountY_;
  if (centerVertical) {
    ay = top + (height - area_.height) / 2;
  } else {
    ay = std::min(ay, top);
    ay = std::max(ay, top + height - area_.height);
  }
  setScrollY(ay);
}

void ScrollPane::scrollToEnd() {
  validate();
  setScrollY(maxY_);
}

void ScrollPane::updateVisualScroll() {
  visualX_ = amountX_;
  visualY_ = amountY_;
  updateKnobs();
  placeChild();
}

void ScrollPane::cancel() {
  // The drag state is cleared before the touch focus is cancelled, so a touchUp arriving because
  // of that cannot start a new fling.
  flickListener_->stop();
  panning_ = false;
  barDragPointer_ = -1;
  flingTimer_ = 0;
  if (Stage* stage = getStage()) stage->cancelTouchFocus(this);
}

void ScrollPane::fling(float seconds, float velocityX, float velocityY) {
  flingTimer_ = seconds;
  // act divides by flingTime_, so a duration of zero or less leaves the former one in place. A
  // positive duration also becomes the one later flicks use.
  flingTime_ = seconds > 0 ? seconds : flingTime_;
  velocityX_ = velocityX;
  velocityY_ = velocityY;
}

float ScrollPane::wheelStepY() const {
  // A view of 200 with a range of 300 steps by max(180, 30) / 4 = 45. Long content steps further,
  // but by no more than one view.
  return std::min(area_.height, std::max(area_.height * 0.9f, maxY_ * 0.1f) / 4);
}
float ScrollPane::wheelStepX() const { return std::min(area_.width, std::max(area_.width * 0.9f, maxX_ * 0.1f) / 4); }

void ScrollPane::act(float delta) {
  WidgetGroup::act(delta);
  bool panning = panning_;

  if (flingTimer_ > 0) {
    resetFade();
    // The speed falls evenly to zero over the fling, so 1000 pixels per second for one second
    // covers about 500 pixels.
    float alpha = flingTimer_ / flingTime_;
    amountX_ += velocityX_ * alpha * delta;
    amountY_ += velocityY_ * alpha * delta;
    clampAmounts();
    // Stop at an end, at the end of the overscroll room.
    if (amountX_ == -overscrollDistance_ || amountX_ == maxX_ + overscrollDistance_ ||
        (!overscrollX_ && (amountX_ == 0 || amountX_ == maxX_))) {
      velocityX_ = 0;
    }
    if (amountY_ == -overscrollDistance_ || amountY_ == maxY_ + overscrollDistance_ ||
        (!overscrollY_ && (amountY_ == 0 || amountY_ == maxY_))) {
      velocityY_ = 0;
    }
    flingTimer_ -= delta;
    if (flingTimer_ <= 0 || (velocityX_ == 0 && velocityY_ == 0)) {
      flingTimer_ = 0;
      velocityX_ = velocityY_ = 0;
    }
    // A fling counts as panning for the rest of this step: the view follows without gliding, and
    // neither the spring nor the fade runs.
    panning = true;
  }

  if (smoothScrolling_ && flingTimer_ <= 0 && !panning) {
    auto glide = [delta](float visual, float target) {
      if (visual == target) return visual;
      // Covers seven times the remaining distance per second but at least 200 pixels per second,
      // so the end is reached rather than only approached. With 100 to go and a delta of 0.01 the
      // step is 7.
      float step = std::max(200 * delta, std::abs(target - visual) * 7 * delta);
      return visual < target ? std::min(target, visual + step) : std::max(target, visual - step);
    };
    visualX_ = glide(visualX_, amountX_);
    visualY_ = glide(visualY_, amountY_);
  } else {
    visualX_ = amountX_;
    visualY_ = amountY_;
  }

  if (!panning) {
    // Spring back from the overscroll room.
    auto spring = [&](float& amount, float max, bool on) {
      if (!on) return;
      if (amount < 0) {
        resetFade();
        // The pull grows with the distance past the end: 25 into a room of 50, with speeds 30 and
        // 200, gives 30 + 170 * 0.5 = 115 pixels per second. Passing the end stops exactly on it.
        amount += (overscrollSpeedMin_ + (overscrollSpeedMax_ - overscrollSpeedMin_) * -amount / overscrollDistance_) *
                  delta;
        if (amount > 0) amount = 0;
      } else if (amount > max) {
        resetFade();
        amount -= (overscrollSpeedMin_ +
                   (overscrollSpeedMax_ - overscrollSpeedMin_) * -(max - amount) / overscrollDistance_) *
                  delta;
        if (amount < max) amount = max;
      }
    };
    spring(amountX_, maxX_, overscrollX_ && scrollX_);
    spring(amountY_, maxY_, overscrollY_ && scrollY_);
    // While still past an end the view follows the spring directly, so the glide does not lag
    // behind it.
    if (amountX_ < 0 || amountX_ > maxX_ || amountY_ < 0 || amountY_ > maxY_) {
      visualX_ = amountX_;
      visualY_ = amountY_;
    }
  }

  if (fadeScrollBars_ && flickScroll_ && !panning && barDragPointer_ == -1) {
    // The delay runs out first, then fadeAlpha_ falls by one per second. A held knob or any
    // panning holds both back.
    fadeDelay_ -= delta;
    if (fadeDelay_ <= 0) fadeAlpha_ = std::max(0.0f, fadeAlpha_ - delta);
  }
  updateKnobs();
  placeChild();
}

Actor* ScrollPane::hit(float x, float y, bool touchable) {
  if (x < 0 || x >= getWidth() || y < 0 || y >= getHeight()) return nullptr;
  if (touchable && getTouchable() == Touchable::disabled) return nullptr;
  if (!isVisible()) return nullptr;
  // Visible bars are hit before the child, which may lie beneath them. The fade test matches the
  // one in BarListener, so a faded bar gives way to the child.
  if (touchable && getTouchable() == Touchable::enabled && (!fadeScrollBars_ || fadeAlpha_ > 0)) {
    if (scrollX_ && hBar_.contains(x, y)) return this;
    if (scrollY_ && vBar_.contains(x, y)) return this;
  }
  // Parts of the child scrolled out of view cannot be touched.
  if (!area_.contains(x, y)) return Actor::hit(x, y, touchable);
  return WidgetGroup::hit(x, y, touchable);
}

void ScrollPane::draw(Batch& batch, float parentAlpha) {
  validate();
  placeChild();
  const Color& color = getColor();
  float alpha = color.a * parentAlpha;
  bool transformed = drawsTransformed();
  if (transformed) applyTransform(batch, computeTransform());
  // Once the transform is applied the pane's own corner is the origin; otherwise its position must
  // be added to each part.
  float ox = transformed ? 0 : getX(), oy = transformed ? 0 : getY();
  Color saved = batch.getColor();
  if (style_.background) {
    batch.setColor(Color(color.r, color.g, color.b, alpha));
    style_.background->draw(batch, ox, oy, getWidth(), getHeight());
    batch.setColor(saved);
  }
  if (clipBegin(ox + area_.x, oy + area_.y, area_.width, area_.height)) {
    drawChildren(batch, parentAlpha);
    // The batch must be emptied while the clip is still set, or children waiting in it would be
    // drawn unclipped.
    batch.flush();
    clipEnd();
  }
  float barAlpha = alpha;
  // fadeAlpha_ counts seconds, so it is divided by the full fade time: 0.5 left of 2 seconds draws
  // the bars at a quarter of the pane's alpha.
  if (fadeScrollBars_) barAlpha *= fadeAlphaSeconds_ > 0 ? std::clamp(fadeAlpha_ / fadeAlphaSeconds_, 0.0f, 1.0f) : 0;
  if (barAlpha > 0) {
    batch.setColor(Color(color.r, color.g, color.b, barAlpha));
    auto drawRect = [&](const std::shared_ptr<Drawable>& d, const Rectangle& r) {
      if (d && r.width > 0 && r.height > 0) d->draw(batch, ox + r.x, oy + r.y, r.width, r.height);
    };
    if (scrollX_) {
      drawRect(style_.hScroll, hBar_);
      drawRect(style_.hScrollKnob, hKnob_);
    }
    if (scrollY_) {
      drawRect(style_.vScroll, vBar_);
      drawRect(style_.vScrollKnob, vKnob_);
    }
    batch.setColor(saved);
  }
  if (transformed) resetTransform(batch);
}

}  // namespace fw
