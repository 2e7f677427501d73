/*
 * Builds the clips of a set as views into the frame array the set owns.
 */
#include "assets/OutfitAnimationSet.h"

#include <algorithm>
#include <span>

namespace velmar {

OutfitAnimationSet::OutfitAnimationSet(int id, std::vector<SpriteAnimation::Frame> frames,
                                       const std::vector<ClipFrames>& clips)
    : id_(id), frames_(std::move(frames)) {
  // Taken from the member, not the parameter, which the move has already emptied.
  std::span<const SpriteAnimation::Frame> all(frames_);
  std::vector<Clip> views;
  views.reserve(clips.size());
  for (const ClipFrames& clip : clips) {
    // With 5 frames, a clip of 3 starting at 4 keeps one; starting at 9 it keeps none.
    size_t first = std::min(clip.firstFrame, all.size());
    size_t count = std::min(clip.frameCount, all.size() - first);
    views.emplace_back(clip.number,
                       SpriteAnimation(all.subspan(first, count), clip.loop, clip.lightSourceId, clip.lightColor));
  }
  clips_ = NumberedViews<SpriteAnimation>(std::move(views));
}

}  // namespace velmar
