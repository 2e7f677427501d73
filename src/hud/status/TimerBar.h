#pragma once

#include <optional>
#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/scene/Actor.h"

namespace velmar {

class TimerBarOwner;

// One keyed count-down bar of the timer column: an optional icon on the
// left, then a thin framed bar whose fill shrinks with the time left. Runs
// down on the stage's act and asks its owner to remove it when it is out.
class TimerBar : public fw::Actor {
 public:
  static constexpr float kBarHeight = 10;

  TimerBar(std::string key, TimerBarOwner* owner);

  void act(float delta) override;
  void draw(fw::Batch& batch, float parentAlpha) override;

  virtual bool hasIcon() const { return icon_.has_value(); }
  virtual void setIconLayout(bool showIconColumn, float iconSize, float iconGap);
  // Times in seconds (raised to 0.001, remaining cut to the duration); no
  // colour keeps the fill colour; no icon clears it. Restarts the count.
  virtual void setTimes(float remaining, float duration, std::optional<fw::Color> fill,
                        const fw::TextureRegion* icon);

  // The column going away: the bar no longer reports to it.
  void forgetOwner() { owner_ = nullptr; }

  const std::string& key() const { return key_; }
  float remaining() const { return remaining_; }
  float duration() const { return duration_; }
  bool isExpired() const { return expired_; }
  const fw::Color& fillColor() const { return fill_; }

  static constexpr fw::Color kBackground{0, 0, 0, 0.55f};
  static constexpr fw::Color kOutline{1, 1, 1, 0.25f};

 private:
  const std::string key_;
  TimerBarOwner* owner_;
  fw::Color fill_{1, 1, 1, 1};
  std::optional<fw::TextureRegion> icon_;
  float duration_ = 1;
  float remaining_ = 1;
  float iconSize_ = 0;
  float iconGap_ = 0;
  bool expired_ = false;
  bool showIconColumn_ = false;
};

}  // namespace velmar
