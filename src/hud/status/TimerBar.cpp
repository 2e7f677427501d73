/*
 * Counts a timer down in act and paints what is left in draw. setTimes starts or restarts the
 * count; once it reaches zero the bar reports to its owner a single time and stays expired until
 * new times arrive. The owner also lends the white pixel for drawing, so a bar without an owner
 * still counts but paints nothing.
 */
#include "hud/status/TimerBar.h"

#include <algorithm>

#include "framework/graphics/Batch.h"
#include "framework/graphics/Texture.h"
#include "hud/status/TimerBarOwner.h"

namespace velmar {

namespace {

// Keeps the duration above zero, since draw divides by it.
constexpr float kShortestTime = 0.001f;

fw::Color faded(const fw::Color& colour, float alpha) { return colour.withAlpha(colour.a * alpha); }

}  // namespace

TimerBar::TimerBar(std::string key, TimerBarOwner* owner) : key_(std::move(key)), owner_(owner) {
  setTouchable(fw::Touchable::disabled);
}

void TimerBar::setIconLayout(bool showIconColumn, float iconSize, float iconGap) {
  showIconColumn_ = showIconColumn;
  iconSize_ = iconSize;
  iconGap_ = iconGap;
}

void TimerBar::setTimes(float remaining, float duration, std::optional<fw::Color> fill,
                        const fw::TextureRegion* icon) {
  duration_ = std::max(kShortestTime, duration);
  // The duration is settled first because it caps the remaining time: 8 seconds left of 5 becomes
  // 5, a full bar.
  remaining_ = std::min(std::max(kShortestTime, remaining), duration_);
  if (fill) fill_ = *fill;
  if (icon != nullptr) {
    icon_ = *icon;
  } else {
    icon_.reset();
  }
  expired_ = false;
}

void TimerBar::act(float delta) {
  fw::Actor::act(delta);
  // Stops a bar that has run out from asking for its removal again on later acts.
  if (expired_) return;
  remaining_ -= delta;
  if (remaining_ > 0) return;
  expired_ = true;
  // The owner drops this bar: the key goes by value, and the group acting
  // over its snapshot keeps the bar alive until this act returns.
  if (owner_ != nullptr) owner_->removeTimerBar(std::string(key_));
}

void TimerBar::draw(fw::Batch& batch, float parentAlpha) {
  const fw::Texture* pixel = owner_ != nullptr ? owner_->whitePixel() : nullptr;
  if (pixel == nullptr) return;
  // The batch colour is shared with whatever draws next, so it is put back at the end.
  const fw::Color before = batch.getColor();
  const float x = getX();
  const float y = getY();
  const float w = getWidth();
  const float h = getHeight();
  const float fraction = std::clamp(remaining_ / duration_, 0.0f, 1.0f);
  // The icon column is reserved even when this bar has no icon, so that all bars in the column
  // start at the same x.
  const float column = showIconColumn_ ? iconSize_ + iconGap_ : 0.0f;

  if (icon_) {
    batch.setColor(fw::Color(1, 1, 1, parentAlpha));
    batch.draw(*icon_, x, y + (h - iconSize_) / 2, iconSize_, iconSize_);
  }
  const float barX = x + column;
  const float barW = std::max(1.0f, w - column);
  const float barY = y + (h - kBarHeight) / 2;
  batch.setColor(faded(kBackground, parentAlpha));
  batch.draw(*pixel, barX, barY, barW, kBarHeight);
  batch.setColor(faded(kOutline, parentAlpha));
  batch.draw(*pixel, barX, barY, barW, 1);
  batch.draw(*pixel, barX, barY + kBarHeight - 1, barW, 1);
  batch.setColor(faded(fill_, parentAlpha));
  // The fill sits one unit inside the frame: a bar 60 wide at half time fills (60 - 2) * 0.5 = 29.
  // The floor of 0 covers bars narrower than the frame.
  batch.draw(*pixel, barX + 1, barY + 1, std::max(0.0f, barW - 2) * fraction, kBarHeight - 2);
  batch.setColor(before);
}

}  // namespace velmar
