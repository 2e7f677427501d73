#pragma once

#include "assets/FrameSequence.h"

namespace velmar {

// A spell or tile effect: at least one frame, looping over the sum of its
// frame times. Immutable.
class EffectAnimation {
 public:
  EffectAnimation(int id, FrameSequence frames) : id_(id), frames_(std::move(frames)) {}

  int getId() const { return id_; }
  bool isAnimated() const { return frames_.isAnimated(); }
  const fw::TextureRegion* getFrameAt(float age) const { return frames_.frameAt(age); }
  fw::Vector2 getOffsetAt(float age) const { return frames_.offsetAt(age); }
  // The sum of the frame times: the tile-effect player's length of the effect.
  float getTotalDuration() const { return frames_.totalDuration(); }
  const FrameSequence& frames() const { return frames_; }

 private:
  int id_;
  FrameSequence frames_;
};

}  // namespace velmar
