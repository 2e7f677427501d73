/*
 * Owns the timer bars in two structures that must agree: a map from key to bar, and a key list
 * that gives the stacking order. Each change to the bars or the anchor ends in place, which
 * recomputes the geometry of the group and its bars. Expired bars come back through
 * removeTimerBar, which sorts the keys, while putTimerBar and removeTimerBarNow keep their order.
 */
#include "hud/status/TimerBarColumn.h"

#include <algorithm>
#include <cmath>

#include "framework/scene/Group.h"
#include "framework/scene/Stage.h"
#include "hud/status/TimerBar.h"

namespace velmar {

TimerBarColumn::TimerBarColumn(fw::Stage& stage, std::shared_ptr<fw::Texture> whitePixel,
                               std::function<void()> changed)
    : whitePixel_(std::move(whitePixel)), changed_(std::move(changed)), group_(std::make_shared<fw::Group>()) {
  group_->setTouchable(fw::Touchable::disabled);
  group_->setVisible(false);
  stage.addActor(group_);
}

TimerBarColumn::~TimerBarColumn() {
  // The stage may act once more before it goes: no bar may reach back here.
  for (auto& [key, bar] : bars_) bar->forgetOwner();
}

// Lower numbers stand higher in the column: 10 for boosts, 50 for other keys, 100 for the mana
// cooldown.
int TimerBarColumn::getTimerBarPriority(const std::string& key) {
  if (key == "mana_cooldown") return 100;
  if (key.starts_with("boost_")) return 10;
  return 50;
}

bool TimerBarColumn::compareTimerKeys(const std::string& a, const std::string& b) {
  const int pa = getTimerBarPriority(a);
  const int pb = getTimerBarPriority(b);
  if (pa != pb) return pa < pb;
  // Equal priorities fall back to the key text, so the order does not depend on arrival.
  return a < b;
}

TimerBar* TimerBarColumn::find(const std::string& key) const {
  auto found = bars_.find(key);
  return found == bars_.end() ? nullptr : found->second.get();
}

void TimerBarColumn::putTimerBar(const std::string& key, float duration, float remaining,
                                 std::optional<fw::Color> colour, const fw::TextureRegion* icon) {
  if (key.empty()) return;
  // NaN counts as no time left too.
  if (!(remaining > 0) || !(duration > 0)) {
    removeTimerBarNow(key);
    return;
  }
  // The lookup creates an empty entry for a new key, and that null is what marks the bar as added.
  std::shared_ptr<TimerBar>& bar = bars_[key];
  const bool added = bar == nullptr;
  if (added) {
    bar = std::make_shared<TimerBar>(key, this);
    keys_.push_back(key);
    group_->addActor(bar);
  }
  bar->setTimes(remaining, duration, colour, icon);
  place();
  // Runs after place, so the callback sees the column's new size. An update of an existing bar
  // does not trigger it.
  if (added && changed_) changed_();
}

bool TimerBarColumn::take(const std::string& key) {
  keys_.erase(std::remove(keys_.begin(), keys_.end(), key), keys_.end());
  auto found = bars_.find(key);
  if (found == bars_.end()) return false;
  // The pointer leaves the map before the entry is erased, which keeps the bar alive for the two
  // calls that follow.
  std::shared_ptr<TimerBar> bar = std::move(found->second);
  bars_.erase(found);
  bar->forgetOwner();
  bar->remove();
  return true;
}

void TimerBarColumn::removeTimerBar(std::string key) {
  take(key);
  std::sort(keys_.begin(), keys_.end(), compareTimerKeys);
  place();
  if (changed_) changed_();
}

void TimerBarColumn::removeTimerBarNow(const std::string& key) {
  const bool removed = take(key);
  place();
  if (removed && changed_) changed_();
}

void TimerBarColumn::layoutTimerBars(const fw::Actor* portrait, float tileSize) {
  // The portrait is kept as a plain pointer and read by every later place, so it must stay alive
  // until another anchor replaces it.
  setAnchor(portrait, tileSize);
  std::sort(keys_.begin(), keys_.end(), compareTimerKeys);
  place();
}

void TimerBarColumn::layoutTimerBarsInPlace(const fw::Actor* portrait, float tileSize) {
  setAnchor(portrait, tileSize);
  place();
}

void TimerBarColumn::place() {
  // Before the first layout there is nothing to hang from: bars are stored, but the group stays
  // hidden.
  if (portrait_ == nullptr) return;
  if (keys_.empty()) {
    group_->setVisible(false);
    group_->setSize(0, 0);
    return;
  }
  group_->setVisible(true);
  // One bar with an icon is enough to give every row the taller height and the icon space.
  const bool anyIcon = std::any_of(keys_.begin(), keys_.end(), [this](const std::string& key) {
    const TimerBar* bar = find(key);
    return bar != nullptr && bar->hasIcon();
  });
  const float barWidth = std::max(8.0f, tileSize_);
  const float rowHeight = anyIcon ? kIconRowHeight : kPlainRowHeight;
  const float columnWidth = barWidth + (anyIcon ? kIconSpace : 0.0f);
  const float n = static_cast<float>(keys_.size());
  // One unit separates neighbouring rows: three plain rows need 3 * 10 + 2 = 32.
  const float columnHeight = n * rowHeight + (n - 1);
  // Subtracting the height keeps the column's top 50 below the portrait's y, so it grows
  // downwards.
  group_->setBounds(std::round(portrait_->getX()), std::round(portrait_->getY() - kBelowPortrait - columnHeight),
                    columnWidth, columnHeight);
  for (size_t j = 0; j < keys_.size(); ++j) {
    TimerBar* bar = find(keys_[j]);
    if (bar == nullptr) continue;
    bar->setIconLayout(anyIcon, kIconSize, kIconGap);
    // With y pointing up, the first key gets the largest offset: three plain rows sit at 22, 11
    // and 0.
    bar->setBounds(0, (n - 1 - static_cast<float>(j)) * (rowHeight + 1), columnWidth, rowHeight);
  }
  // Z indices are compared only within one parent, so the group is left alone when the portrait
  // sits elsewhere.
  if (portrait_->getParent() == group_->getParent()) group_->setZIndex(portrait_->getZIndex() + 2);
}

}  // namespace velmar
