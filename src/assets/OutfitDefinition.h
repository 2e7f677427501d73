#pragma once

#include <map>

#include "assets/OutfitAnimation.h"

namespace velmar {

// The animations of one outfit by animation number. Immutable.
class OutfitDefinition {
 public:
  OutfitDefinition(int id, std::map<int, OutfitAnimation> animations)
      : id_(id), animations_(std::move(animations)) {}

  int getId() const { return id_; }
  const std::map<int, OutfitAnimation>& animations() const { return animations_; }
  bool hasAnimation(int number) const { return animations_.count(number) != 0; }
  // nullptr when the outfit lacks the animation.
  const OutfitAnimation* getAnimation(int number) const {
    auto it = animations_.find(number);
    return it == animations_.end() ? nullptr : &it->second;
  }

 private:
  int id_;
  std::map<int, OutfitAnimation> animations_;
};

}  // namespace velmar
