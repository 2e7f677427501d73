#pragma once

#include "assets/FrameSequence.h"

namespace velmar {

// An animated glow drawn with a lit sprite. Immutable.
class LightSource {
 public:
  LightSource(int id, FrameSequence frames) : id_(id), frames_(std::move(frames)) {}

  int getId() const { return id_; }
  bool isAnimated() const { return frames_.isAnimated(); }
  // nullptr for a light source without frames.
  const fw::TextureRegion* getFrameAt(float t) const { return frames_.frameAt(t); }
  fw::Vector2 getOffsetAt(float t) const { return frames_.offsetAt(t); }
  const FrameSequence& frames() const { return frames_; }

 private:
  int id_;
  FrameSequence frames_;
};

}  // namespace velmar
