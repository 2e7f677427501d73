/*
 * Takes over the three arrays of an outfit, makes their ranges valid, and only then builds the
 * animations as views into them.
 */
#include "assets/OutfitDefinition.h"

#include <algorithm>
#include <span>

namespace velmar {

OutfitDefinition::OutfitDefinition(int id, std::vector<OutfitAnimation::Layer> layers,
                                   std::vector<OutfitAnimation::Slot> slots, std::vector<float> frameTimes,
                                   const std::vector<AnimationFrames>& animations)
    : id_(id), layers_(std::move(layers)), slots_(std::move(slots)), frameTimes_(std::move(frameTimes)) {
  // The times decide the number of frames; slots added here are empty, and surplus ones are
  // dropped.
  slots_.resize(frameTimes_.size());
  for (OutfitAnimation::Slot& slot : slots_) {
    // Comparing with the remaining length avoids adding begin and count, whose 32-bit sum could
    // wrap past the test.
    if (slot.begin > layers_.size() || slot.count > layers_.size() - slot.begin) slot = {};
  }
  std::vector<Animation> views;
  views.reserve(animations.size());
  std::span<const OutfitAnimation::Slot> allSlots(slots_);
  std::span<const float> allTimes(frameTimes_);
  for (const AnimationFrames& animation : animations) {
    // first is clamped before the subtraction, which therefore cannot go below zero.
    size_t first = std::min(animation.firstSlot, allTimes.size());
    size_t count = std::min(animation.frameCount, allTimes.size() - first);
    views.emplace_back(animation.number,
                       OutfitAnimation(layers_, allSlots.subspan(first, count), allTimes.subspan(first, count)));
  }
  animations_ = NumberedViews<OutfitAnimation>(std::move(views));
}

}  // namespace velmar
