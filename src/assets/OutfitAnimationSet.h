#pragma once

#include <map>

#include "assets/SpriteAnimation.h"

namespace velmar {

// The clips of one creature sprite by animation number (2-5 standing,
// 6-9 walking, 10-13 actions, 1 the fallback). Immutable.
class OutfitAnimationSet {
 public:
  OutfitAnimationSet(int id, std::map<int, SpriteAnimation> animations)
      : id_(id), animations_(std::move(animations)) {}

  int getId() const { return id_; }
  const std::map<int, SpriteAnimation>& animations() const { return animations_; }
  bool hasAnimation(int number) const { return animations_.count(number) != 0; }
  // nullptr when the set has no such clip or the clip no frames.
  const fw::TextureRegion* getFrameAt(int number, float t) const {
    auto it = animations_.find(number);
    return it == animations_.end() ? nullptr : it->second.getFrameAt(t);
  }
  fw::Vector2 getOffsetAt(int number, float t) const {
    auto it = animations_.find(number);
    return it == animations_.end() ? fw::Vector2() : it->second.getOffsetAt(t);
  }

 private:
  int id_;
  std::map<int, SpriteAnimation> animations_;
};

}  // namespace velmar
