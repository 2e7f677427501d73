#include "assets/OutfitDefinition.h"

#include <algorithm>
#include <span>

namespace velmar {

OutfitDefinition::OutfitDefinition(int id, std::vector<OutfitAnimation::Layer> layers,
                                   std::vector<OutfitAnimation::Slot> slots, std::vector<float> frameTimes,
                                   const std::vector<AnimationFrames>& animations)
    : id_(id), layers_(std::move(layers)), slots_(std::move(slots)), frameTimes_(std::move(frameTimes)) {
  slots_.resize(frameTimes_.size());
  for (OutfitAnimation::Slot& slot : slots_) {
    if (slot.begin > layers_.size() || slot.count > layers_.size() - slot.begin) slot = {};
  }
  animations_.reserve(animations.size());
  std::span<const OutfitAnimation::Slot> allSlots(slots_);
  std::span<const float> allTimes(frameTimes_);
  for (const AnimationFrames& animation : animations) {
    size_t first = std::min(animation.firstSlot, allTimes.size());
    size_t count = std::min(animation.frameCount, allTimes.size() - first);
    animations_.emplace_back(animation.number, OutfitAnimation(layers_, allSlots.subspan(first, count),
                                                               allTimes.subspan(first, count)));
  }
  // Of a number given twice the last counts, as with every other record.
  std::stable_sort(animations_.begin(), animations_.end(),
                   [](const Animation& a, const Animation& b) { return a.first < b.first; });
  auto last = std::unique(animations_.rbegin(), animations_.rend(),
                          [](const Animation& a, const Animation& b) { return a.first == b.first; });
  animations_.erase(animations_.begin(), last.base());
}

const OutfitAnimation* OutfitDefinition::getAnimation(int number) const {
  auto it = std::lower_bound(animations_.begin(), animations_.end(), number,
                             [](const Animation& animation, int wanted) { return animation.first < wanted; });
  return it != animations_.end() && it->first == number ? &it->second : nullptr;
}

}  // namespace velmar
