/*
 * Draws the cooldown bar from one white pixel stretched and tinted, and runs the clock of the
 * timed kinds. Subclasses supply the fraction that draw turns into a width; act advances the time
 * that fraction is computed from.
 */
#include "hud/slots/CooldownOverlay.h"

#include <algorithm>

#include "framework/graphics/Batch.h"
#include "framework/graphics/Texture.h"

namespace velmar {

const fw::Color CooldownOverlay::kTrack{0.5f, 0.5f, 0.5f, 1};

CooldownOverlay::CooldownOverlay(std::shared_ptr<fw::Texture> pixel, const fw::Color& fill)
    : pixel_(std::move(pixel)), fill_(fill) {
  // Touches pass through the bar to the skill button beneath.
  setTouchable(fw::Touchable::disabled);
}

void CooldownOverlay::draw(fw::Batch& batch, float parentAlpha) {
  if (!pixel_) return;
  const float x = getX(), y = getY(), w = getWidth(), h = getHeight();
  batch.setColor(fw::Color(0, 0, 0, 1));
  batch.draw(*pixel_, x - 1, y - 1, w + 2, 1);
  batch.draw(*pixel_, x - 1, y + h, w + 2, 1);
  batch.draw(*pixel_, x - 1, y, 1, h);
  batch.draw(*pixel_, x + w, y, 1, h);
  batch.setColor(fw::Color(kTrack.r, kTrack.g, kTrack.b, parentAlpha));
  batch.draw(*pixel_, x, y, w, h);
  batch.setColor(fw::Color(fill_.r, fill_.g, fill_.b, parentAlpha));
  batch.draw(*pixel_, x, y, w * std::clamp(fraction(), 0.0f, 1.0f), h);
  // The batch colour outlives this call, so white is restored for whatever draws next.
  batch.setColor(fw::Color(1, 1, 1, 1));
}

TimedCooldownOverlay::TimedCooldownOverlay(std::shared_ptr<fw::Texture> pixel, const fw::Color& fill,
                                           float durationSeconds, std::function<void(TimedCooldownOverlay&)> onDone)
    : CooldownOverlay(std::move(pixel), fill), duration_(durationSeconds), onDone_(std::move(onDone)) {}

void TimedCooldownOverlay::act(float delta) {
  CooldownOverlay::act(delta);
  // The base act may run an action that takes the overlay off the stage; time then stops and the
  // end is not reported.
  if (!getStage()) return;
  elapsed_ = std::min(elapsed_ + delta, duration_);
  if (elapsed_ >= duration_) {
    // The owner drops its reference; keep this alive to the end of act.
    auto keep = shared_from_this();
    // Leaving the button first means the owner's callback finds the overlay already detached.
    remove();
    if (onDone_) onDone_(*this);
  }
}

}  // namespace velmar
