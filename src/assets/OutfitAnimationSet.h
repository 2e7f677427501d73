#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "assets/NumberedViews.h"
#include "assets/SpriteAnimation.h"

namespace velmar {

// The clips of one creature sprite by animation number (2-5 standing,
// 6-9 walking, 10-13 actions, 1 the fallback). The frames of all its clips
// are kept in one array, which its clips view: a set is a few blocks, not
// one per clip (a reload builds thousands). Immutable; moved, never copied,
// so the views stay on the array.
class OutfitAnimationSet {
 public:
  using Clip = NumberedViews<SpriteAnimation>::Entry;
  // One clip as built: frames [firstFrame, firstFrame + frameCount) of the
  // set's frames.
  struct ClipFrames {
    int number = 0;
    size_t firstFrame = 0;
    size_t frameCount = 0;
    bool loop = true;
    int lightSourceId = 0;
    std::optional<fw::Color> lightColor;
  };

  // Clips in any order; of a number given twice the last counts. A clip
  // naming frames outside frames keeps those within.
  OutfitAnimationSet(int id, std::vector<SpriteAnimation::Frame> frames, const std::vector<ClipFrames>& clips);
  OutfitAnimationSet(OutfitAnimationSet&&) noexcept = default;
  OutfitAnimationSet& operator=(OutfitAnimationSet&&) noexcept = default;
  OutfitAnimationSet(const OutfitAnimationSet&) = delete;
  OutfitAnimationSet& operator=(const OutfitAnimationSet&) = delete;

  int getId() const { return id_; }
  // By increasing number.
  const std::vector<Clip>& animations() const { return clips_.entries(); }
  // nullptr when the set has no such clip.
  const SpriteAnimation* animation(int number) const { return clips_.find(number); }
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
  std::vector<SpriteAnimation::Frame> frames_;
  NumberedViews<SpriteAnimation> clips_;
};

}  // namespace velmar
