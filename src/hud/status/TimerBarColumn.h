#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "hud/status/TimerBarOwner.h"

namespace fw {
class Actor;
class Group;
class Stage;
class Texture;
class TextureRegion;
}  // namespace fw

namespace velmar {

class TimerBar;

// The column of keyed timer bars below the portrait: one bar per key,
// stacked top to bottom in key-list order; sorted (boosts first, the mana
// cooldown last) whenever the HUD lays out or a bar runs out, left in
// arrival order while bars are only added or updated.
class TimerBarColumn : public TimerBarOwner {
 public:
  static constexpr float kPlainRowHeight = 10;
  static constexpr float kIconRowHeight = 20;
  static constexpr float kIconSpace = 21;
  static constexpr float kIconSize = 20;
  static constexpr float kIconGap = 1;
  static constexpr float kBelowPortrait = 50;

  // Adds the (hidden, untouchable) column group to the stage. changed runs
  // after a bar is added or removed (the status info follows the column).
  TimerBarColumn(fw::Stage& stage, std::shared_ptr<fw::Texture> whitePixel, std::function<void()> changed);
  ~TimerBarColumn() override;
  TimerBarColumn(const TimerBarColumn&) = delete;
  TimerBarColumn& operator=(const TimerBarColumn&) = delete;

  // Adds or updates the key's bar; a non-positive time removes it.
  void putTimerBar(const std::string& key, float duration, float remaining, std::optional<fw::Color> colour,
                   const fw::TextureRegion* icon);
  void removeTimerBar(std::string key) override;
  void removeTimerBarNow(const std::string& key);
  // Sorted / present order; both need the portrait the column hangs from.
  void layoutTimerBars(const fw::Actor* portrait, float tileSize);
  void layoutTimerBarsInPlace(const fw::Actor* portrait, float tileSize);

  static int getTimerBarPriority(const std::string& key);
  // True when a goes above b.
  static bool compareTimerKeys(const std::string& a, const std::string& b);

  const fw::Texture* whitePixel() const override { return whitePixel_.get(); }
  fw::Group* group() const { return group_.get(); }
  const std::vector<std::string>& keys() const { return keys_; }
  TimerBar* find(const std::string& key) const;

  // What the column hangs from, kept by the last layout so the bars can lay
  // the column out again on their own.
  void setAnchor(const fw::Actor* portrait, float tileSize) {
    portrait_ = portrait;
    tileSize_ = tileSize;
  }

 private:
  void place();
  bool take(const std::string& key);

  std::shared_ptr<fw::Texture> whitePixel_;
  std::function<void()> changed_;
  std::shared_ptr<fw::Group> group_;
  std::map<std::string, std::shared_ptr<TimerBar>> bars_;
  std::vector<std::string> keys_;
  const fw::Actor* portrait_ = nullptr;
  float tileSize_ = 0;
};

}  // namespace velmar
