#include "assets/OutfitAnimationSet.h"

#include <algorithm>

namespace velmar {

OutfitAnimationSet::OutfitAnimationSet(int id, std::vector<Clip> clips) : id_(id) {
  // Stable, so equal numbers stay in the order given and the last is kept.
  std::stable_sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.first < b.first; });
  clips_.reserve(clips.size());
  for (size_t i = 0; i < clips.size(); ++i) {
    if (i + 1 < clips.size() && clips[i + 1].first == clips[i].first) continue;
    clips_.push_back(std::move(clips[i]));
  }
}

const SpriteAnimation* OutfitAnimationSet::animation(int number) const {
  auto it = std::lower_bound(clips_.begin(), clips_.end(), number,
                             [](const Clip& clip, int wanted) { return clip.first < wanted; });
  return it != clips_.end() && it->first == number ? &it->second : nullptr;
}

}  // namespace velmar
