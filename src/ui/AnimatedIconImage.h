#pragma once

#include <memory>

#include "framework/graphics/TextureRegion.h"
#include "framework/scene/Image.h"
#include "ui/AnimationFrameSource.h"

namespace fw {
class TextureRegionDrawable;
}

namespace velmar {

// An image that follows a catalogue animation from the moment it is made:
// each act moves its clock on and shows the frame of that time. Not
// touchable. A frame source that gives nothing leaves the last frame shown.
class AnimatedIconImage : public fw::Image {
 public:
  // Without a first frame the image starts as a white pixel.
  AnimatedIconImage(AnimationFrameSource frameSource, const fw::TextureRegion* firstFrame);

  void act(float delta) override;

  float getElapsed() const { return elapsed_; }
  const fw::TextureRegion* getShownFrame() const { return shownFrame_; }
  const std::shared_ptr<fw::TextureRegionDrawable>& getFrameDrawable() const { return frameDrawable_; }

 private:
  AnimationFrameSource frameSource_;
  std::shared_ptr<fw::TextureRegionDrawable> frameDrawable_;
  // The catalogue's region now shown (or the white pixel's copy).
  const fw::TextureRegion* shownFrame_ = nullptr;
  fw::TextureRegion whitePixel_;
  float elapsed_ = 0;
};

}  // namespace velmar
