/*
 * Shows a looping clock's worth of animation by swapping regions inside one drawable. The
 * constructor installs the first frame or a white pixel; act then asks the frame source for later
 * ones.
 */
#include "ui/AnimatedIconImage.h"

#include "framework/graphics/TextureRegionDrawable.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

AnimatedIconImage::AnimatedIconImage(AnimationFrameSource frameSource, const fw::TextureRegion* firstFrame)
    : frameSource_(std::move(frameSource)) {
  if (!firstFrame) {
    whitePixel_ = GameMenuOverlay::regionOf(nullptr);
    firstFrame = &whitePixel_;
  }
  frameDrawable_ = std::make_shared<fw::TextureRegionDrawable>(*firstFrame);
  setDrawable(frameDrawable_);
  setScaling(fw::Scaling::none);
  setTouchable(fw::Touchable::disabled);
  shownFrame_ = firstFrame;
}

void AnimatedIconImage::act(float delta) {
  fw::Image::act(delta);
  if (!frameSource_) return;
  elapsed_ += delta;
  const fw::TextureRegion* frame = frameSource_(elapsed_);
  // Pointers are compared, not regions, so the drawable changes only when the source returns
  // another region object.
  if (frame && frame != shownFrame_) {
    frameDrawable_->setRegion(*frame);
    shownFrame_ = frame;
  }
}

}  // namespace velmar
