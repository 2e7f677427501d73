#pragma once

#include <functional>
#include <memory>

#include "framework/graphics/Color.h"
#include "framework/scene/Actor.h"

namespace fw {
class Texture;
}

namespace velmar {

// A thin bar inside a skill button while the skill cools down: a black
// frame, a grey track and the filled part in the fill colour. The kinds
// differ only in the filled fraction and in whether time runs.
class CooldownOverlay : public fw::Actor {
 public:
  static const fw::Color kTrack;

  CooldownOverlay(std::shared_ptr<fw::Texture> pixel, const fw::Color& fill);

  void draw(fw::Batch& batch, float parentAlpha) override;
  // 0..1, the share of the bar drawn in the fill colour.
  virtual float fraction() const = 0;
  // Timed overlays hold the skill button disabled while they run.
  virtual bool isTimed() const = 0;
  const fw::Color& fillColor() const { return fill_; }

 private:
  std::shared_ptr<fw::Texture> pixel_;
  fw::Color fill_;
};

// A timed overlay: elapsed runs with the stage's frame time up to the
// duration, then the overlay tells its owner and leaves its button.
class TimedCooldownOverlay : public CooldownOverlay {
 public:
  TimedCooldownOverlay(std::shared_ptr<fw::Texture> pixel, const fw::Color& fill, float durationSeconds,
                       std::function<void(TimedCooldownOverlay&)> onDone);
  void act(float delta) override;
  bool isTimed() const override { return true; }
  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }

 private:
  float duration_;
  float elapsed_ = 0;
  std::function<void(TimedCooldownOverlay&)> onDone_;
};

}  // namespace velmar
