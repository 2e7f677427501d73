/*
 * Holds a value within a range and draws it as a track, two fills and a knob. setValue clamps the
 * value, offers it to listeners and, once it is accepted, starts a countdown that act runs down.
 * getVisualValue turns what is left of the countdown into the eased value, and draw places the
 * parts from that. The stored value thus changes at once while the picture catches up.
 */
#include "framework/scene/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/graphics/Batch.h"
#include "framework/graphics/Drawable.h"
#include "framework/scene/ChangeListener.h"

namespace fw {

ProgressBar::ProgressBar(float min, float max, float stepSize, ProgressBarStyle style)
    : min_(min), max_(max), stepSize_(stepSize), value_(min) {
  // Written as a negated comparison so that a bound that is not a number is rejected too.
  if (!(min <= max)) throw std::invalid_argument("progress bar max must be >= min");
  if (!(stepSize > 0)) throw std::invalid_argument("progress bar step must be > 0");
  // The style goes in before the size, since the preferred height is read from its drawables.
  setStyle(std::move(style));
  setSize(getPrefWidth(), getPrefHeight());
}

void ProgressBar::setStyle(ProgressBarStyle style) {
  style_ = std::move(style);
  invalidateHierarchy();
}

float ProgressBar::snap(float value, float min, float max, float stepSize) {
  if (std::isnan(value)) return min;
  // With a range of 0 to 10 and a step of 4, the value 10 is 2.5 steps, rounds to 3 steps, or 12,
  // and is clamped back to 10.
  float snapped = std::round((value - min) / stepSize) * stepSize + min;
  return std::clamp(snapped, min, max);
}

bool ProgressBar::setValue(float value) { return setValue(value, programmaticChangeEvents_); }

float ProgressBar::clampToRange(float value) const { return std::isnan(value) ? min_ : std::clamp(value, min_, max_); }

bool ProgressBar::setValue(float value, bool fireEvent) {
  value = clampToRange(value);
  if (value == value_) return false;
  // Read before value_ changes, because a running animation eases towards value_. The next
  // animation can then start from what is on screen.
  float oldVisual = getVisualValue();
  float oldValue = value_;
  value_ = value;
  if (fireEvent) {
    ChangeEvent event;
    // Listeners already see the new value through getValue; a cancel puts the old one back and
    // starts no animation.
    if (fire(event)) {
      value_ = oldValue;
      return false;
    }
  }
  if (animateDuration_ > 0) {
    animateFromValue_ = oldVisual;
    animateTime_ = animateDuration_;
  }
  return true;
}

float ProgressBar::getVisualValue() const {
  if (animateTime_ > 0 && animateDuration_ > 0) {
    // With 0.5 of 2 seconds left the progress is 0.75, so a linear move from 0 to 100 shows 75.
    return animateInterpolation_.apply(animateFromValue_, value_, 1 - animateTime_ / animateDuration_);
  }
  return value_;
}

float ProgressBar::getPercent() const { return min_ == max_ ? 0 : (value_ - min_) / (max_ - min_); }

float ProgressBar::getVisualPercent() const {
  return min_ == max_ ? 0 : std::clamp((getVisualValue() - min_) / (max_ - min_), 0.0f, 1.0f);
}

void ProgressBar::setRange(float min, float max) {
  if (!(min <= max)) throw std::invalid_argument("progress bar max must be >= min");
  min_ = min;
  max_ = max;
  value_ = clampToRange(value_);
  animateTime_ = 0;
}

void ProgressBar::setStepSize(float stepSize) {
  if (!(stepSize > 0)) throw std::invalid_argument("progress bar step must be > 0");
  stepSize_ = stepSize;
}

void ProgressBar::act(float delta) {
  Widget::act(delta);
  if (animateTime_ > 0) animateTime_ = std::max(0.0f, animateTime_ - delta);
}

float ProgressBar::knobWidth() const { return style_.knob ? style_.knob->getMinWidth() : 0; }

float ProgressBar::getPrefHeight() {
  float height = 0;
  if (style_.knob) height = style_.knob->getMinHeight();
  if (style_.background) height = std::max(height, style_.background->getMinHeight());
  return height;
}

void ProgressBar::draw(Batch& batch, float parentAlpha) {
  validate();
  const Color& color = getColor();
  Color saved = batch.getColor();
  batch.setColor(Color(color.r, color.g, color.b, color.a * parentAlpha));
  float x = getX(), y = getY(), width = getWidth(), height = getHeight();
  float left = 0, right = 0;
  if (const auto& bg = style_.background) {
    float bgHeight = bg->getMinHeight();
    bg->draw(batch, x, std::round(y + (height - bgHeight) / 2), width, bgHeight);
    left = bg->getLeftWidth();
    right = bg->getRightWidth();
  }
  float knobW = knobWidth();
  float track = width - left - right;
  // In a width of 100 with insets of 5 and a knob of 10, the track is 90 and half way gives
  // position 40.
  position_ = (track - knobW) * getVisualPercent();
  position_ = std::clamp(position_, 0.0f, std::max(0.0f, track - knobW));
  float knobCentre = x + left + position_ + knobW / 2;
  if (const auto& before = style_.knobBefore) {
    float h = before->getMinHeight() > 0 ? before->getMinHeight() : height;
    // The fill ends under the middle of the knob; without a knob width it ends at the shown
    // fraction of the track.
    float w = knobW > 0 ? knobCentre - (x + left) : track * getVisualPercent();
    if (w > 0) before->draw(batch, x + left, std::round(y + (height - h) / 2), w, h);
  }
  if (const auto& after = style_.knobAfter) {
    float h = after->getMinHeight() > 0 ? after->getMinHeight() : height;
    float start = knobW > 0 ? knobCentre : x + left + track * getVisualPercent();
    float w = x + left + track - start;
    if (w > 0) after->draw(batch, start, std::round(y + (height - h) / 2), w, h);
  }
  if (const auto& knob = style_.knob) {
    float h = knob->getMinHeight();
    knob->draw(batch, std::round(x + left + position_), std::round(y + (height - h) / 2), knobW, h);
  }
  batch.setColor(saved);
}

}  // namespace fw
