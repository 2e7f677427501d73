#pragma once

#include <utility>
#include <vector>

#include "assets/SpriteAnimation.h"

namespace velmar {

// The clips of one creature sprite by animation number (2-5 standing,
// 6-9 walking, 10-13 actions, 1 the fallback). Immutable.
class OutfitAnimationSet {
 public:
  using Clip = std::pair<int, SpriteAnimation>;

  // Clips in any order; of a number given twice the last counts. Kept in
  // one array by number: a creature has a dozen clips.
  OutfitAnimationSet(int id, std::vector<Clip> clips);

  int getId() const { return id_; }
  // By increasing number.
  const std::vector<Clip>& animations() const { return clips_; }
  // nullptr when the set has no such clip.
  const SpriteAnimation* animation(int number) const;
  bool hasAnimation(int number) const { return animation(number) != nullptr; }
  // nullptr when the set has no such clip or the clip no frames.
  const fw::TextureRegion* getFrameAt(int number, float t) const {
    const SpriteAnimation* clip = animation(number);
    return clip == nullptr ? nullptr : clip->getFrameAt(t);
  }
  fw::Vector2 getOffsetAt(int number, float t) const {
    const SpriteAnimation* clip = animation(number);
    return clip == nullptr ? fw::Vector2() : clip->getOffsetAt(t);
  }

 private:
  int id_;
  std::vector<Clip> clips_;
};

}  // namespace velmar
