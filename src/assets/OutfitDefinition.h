#pragma once

#include <cstddef>
#include <vector>

#include "assets/NumberedViews.h"
#include "assets/OutfitAnimation.h"

namespace velmar {

// The animations of one outfit by animation number. The layers, frame
// slots and frame times of all its animations are kept in three arrays,
// which its animations view: an outfit is a handful of blocks, not a few
// per animation (a reload builds thousands). Immutable; moved, never
// copied, so the views stay on their arrays.
class OutfitDefinition {
 public:
  using Animation = NumberedViews<OutfitAnimation>::Entry;
  // One animation as built: its frames are slots [firstSlot, firstSlot +
  // frameCount) of the outfit's slots and times.
  struct AnimationFrames {
    int number = 0;
    size_t firstSlot = 0;
    size_t frameCount = 0;
  };

  // Animations in any order (of a number given twice the last counts); a slot naming layers
  // outside layers, or frames outside the slots, has no layers or frames.
  OutfitDefinition(int id, std::vector<OutfitAnimation::Layer> layers, std::vector<OutfitAnimation::Slot> slots,
                   std::vector<float> frameTimes, const std::vector<AnimationFrames>& animations);
  OutfitDefinition(OutfitDefinition&&) noexcept = default;
  OutfitDefinition& operator=(OutfitDefinition&&) noexcept = default;
  OutfitDefinition(const OutfitDefinition&) = delete;
  OutfitDefinition& operator=(const OutfitDefinition&) = delete;

  int getId() const { return id_; }
  // By increasing number.
  const std::vector<Animation>& animations() const { return animations_.entries(); }
  bool hasAnimation(int number) const { return getAnimation(number) != nullptr; }
  // nullptr when the outfit lacks the animation.
  const OutfitAnimation* getAnimation(int number) const { return animations_.find(number); }

 private:
  int id_;
  std::vector<OutfitAnimation::Layer> layers_;
  std::vector<OutfitAnimation::Slot> slots_;
  std::vector<float> frameTimes_;
  NumberedViews<OutfitAnimation> animations_;
};

}  // namespace velmar
