#include "assets/OutfitAnimationSet.h"

#include <algorithm>
#include <span>

namespace velmar {

OutfitAnimationSet::OutfitAnimationSet(int id, std::vector<SpriteAnimation::Frame> frames,
                                       const std::vector<ClipFrames>& clips)
    : id_(id), frames_(std::move(frames)) {
  std::span<const SpriteAnimation::Frame> all(frames_);
  clips_.reserve(clips.size());
  for (const ClipFrames& clip : clips) {
    size_t first = std::min(clip.firstFrame, all.size());
    size_t count = std::min(clip.frameCount, all.size() - first);
    clips_.emplace_back(clip.number,
                        SpriteAnimation(all.subspan(first, count), clip.loop, clip.lightSourceId, clip.lightColor));
  }
  // Stable, so equal numbers stay in the order given and the last is kept.
  std::stable_sort(clips_.begin(), clips_.end(), [](const Clip& a, const Clip& b) { return a.first < b.first; });
  auto last = std::unique(clips_.rbegin(), clips_.rend(), [](const Clip& a, const Clip& b) { return a.first == b.first; });
  clips_.erase(clips_.begin(), last.base());
}

const SpriteAnimation* OutfitAnimationSet::animation(int number) const {
  auto it = std::lower_bound(clips_.begin(), clips_.end(), number,
                             [](const Clip& clip, int wanted) { return clip.first < wanted; });
  return it != clips_.end() && it->first == number ? &it->second : nullptr;
}

}  // namespace velmar
