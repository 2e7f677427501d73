/*
 * Places a screen's backdrop and panel on its stage and animates them in and out. The owner adds
 * the backdrop, sets a panel and calls layout, which asks the size rule for the measures and
 * centres the result. Later layouts follow viewport changes without sliding again, because shown_
 * remembers the first slide. Closing runs as stage actions, so it advances only while the stage is
 * acting.
 */
#include "screens/FrontEndPanelFrame.h"

#include <algorithm>

#include "core/ClientSettings.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

FrontEndPanelFrame::FrontEndPanelFrame(fw::Stage& stage, Options options)
    : stage_(stage), options_(std::move(options)) {
  portrait_ = isPortrait(stage_.getViewport().getWorldWidth(), stage_.getViewport().getWorldHeight());
}

bool FrontEndPanelFrame::updateOrientation() {
  // The new orientation is stored before the comparison is returned, so a change is reported once;
  // a second call with the same viewport gives false.
  const bool was = portrait_;
  portrait_ = isPortrait(stage_.getViewport().getWorldWidth(), stage_.getViewport().getWorldHeight());
  return was != portrait_;
}

void FrontEndPanelFrame::addBackdrop() {
  backdrop_ = std::make_shared<fw::Image>(UiStyles::dimBackdrop);
  backdrop_->setBounds(0, 0, stage_.getViewport().getWorldWidth(), stage_.getViewport().getWorldHeight());
  backdrop_->setTouchable(options_.backdropTouchable ? fw::Touchable::enabled : fw::Touchable::disabled);
  // Starts invisible, so that the action below fades it from 0 to kBackdropAlpha.
  backdrop_->getColor().a = 0;
  backdrop_->addAction(fw::Actions::alpha(kBackdropAlpha, kBackdropFadeInSeconds));
  stage_.addActor(backdrop_);
  backdrop_->toBack();
}

// Takes the old panel off the stage first; null leaves the frame without one. shown_ is not reset,
// so a replacement panel appears in place instead of sliding in.
void FrontEndPanelFrame::setPanel(std::shared_ptr<fw::Actor> panel) {
  if (panel_) panel_->remove();
  panel_ = std::move(panel);
  if (panel_) stage_.addActor(panel_);
}

PanelSize FrontEndPanelFrame::panelSize() const {
  const float w = stage_.getViewport().getWorldWidth();
  const float h = stage_.getViewport().getWorldHeight();
  // Calling an empty std::function would throw, so an unset rule falls back to the standard size.
  return options_.size ? options_.size(w, h, portrait_) : standardSize(w, h, portrait_);
}

void FrontEndPanelFrame::layout(bool animate) {
  const float w = stage_.getViewport().getWorldWidth();
  const float h = stage_.getViewport().getWorldHeight();
  if (backdrop_) backdrop_->setBounds(0, 0, w, h);
  if (!panel_) return;
  const PanelSize size = panelSize();
  const float x = (w - size.width) / 2;
  const float y = (h - size.height) / 2;
  // A slide still running would carry the panel on to the position computed for the old viewport.
  panel_->clearActions();
  panel_->setSize(size.width, size.height);
  if (animate && !shown_) {
    // With its left edge at x = w the panel starts just outside the right edge. In a world 800
    // wide, a panel of 400 then slides from 800 to 200.
    panel_->setPosition(w, y);
    panel_->addAction(fw::Actions::moveTo(x, y, kSlideSeconds, options_.slide));
    shown_ = true;
  } else {
    panel_->setPosition(x, y);
  }
}

void FrontEndPanelFrame::close(std::function<void()> then) {
  if (!panel_) {
    if (then) then();
    return;
  }
  if (backdrop_) backdrop_->addAction(fw::Actions::alpha(0, kBackdropFadeOutSeconds));
  UiAssets::playUiSound(kSoundClose);
  // The sequence runs the callback only after the move has ended, 0.3 s later; by then the
  // backdrop, which takes 0.2 s, has faded. The panel keeps its height on the way out.
  panel_->addAction(fw::Actions::sequence(
      fw::Actions::moveTo(stage_.getViewport().getWorldWidth(), panel_->getY(), kSlideSeconds, options_.slide),
      fw::Actions::run([then = std::move(then)] {
        if (then) then();
      })));
}

void FrontEndPanelFrame::drawBackground(fw::Batch& batch) {
  const fw::Color& clear = UiStyles::clearColor;
  // Without a current GL context the clear is skipped.
  if (fw::GlContext::isCurrent()) fw::GlContext::clear(clear.r, clear.g, clear.b, 1);
  fw::Viewport& viewport = stage_.getViewport();
  viewport.apply();
  batch.setProjectionMatrix(viewport.getCamera()->combined);
  // White leaves the texture's own colours unchanged, whatever tint the batch had before.
  batch.setColor(1, 1, 1, 1);
  batch.begin();
  if (UiStyles::screenBackground) {
    batch.draw(*UiStyles::screenBackground, 0, 0, viewport.getWorldWidth(), viewport.getWorldHeight());
  }
  batch.end();
}

// Portrait takes plain shares: 400 x 800 gives 380 x 720. In landscape the lower bound is applied
// first and the upper limits after it, so the limits win: a world 300 wide gives at most 285, not
// 320.
PanelSize FrontEndPanelFrame::standardSize(float w, float h, bool portrait) {
  if (portrait) return {0.95f * w, 0.9f * h};
  return {std::min({std::max(ClientSettings::frontPanelWidthFraction * w, 320.0f), 0.95f * w,
                    ClientSettings::frontPanelMaxWidth}),
          std::min({std::max(ClientSettings::frontPanelHeightFraction * h, 220.0f), 0.95f * h,
                    ClientSettings::frontPanelMaxHeight})};
}

// With no fixed cap, the panel keeps growing with a large viewport, up to 0.95 of it at most.
PanelSize FrontEndPanelFrame::formSize(float w, float h, bool portrait) {
  if (portrait) return {0.95f * w, 0.9f * h};
  return {std::min(std::max(ClientSettings::frontPanelWidthFraction * w, 360.0f), 0.95f * w),
          std::min(std::max(ClientSettings::frontPanelHeightFraction * h, 260.0f), 0.95f * h)};
}

PanelSize FrontEndPanelFrame::connectingSize(float w, float h, bool portrait) {
  if (portrait) return {0.95f * w, 0.85f * h};
  return {std::min({std::max(ClientSettings::frontPanelWidthFraction * w, 320.0f), 0.9f * w,
                    ClientSettings::frontPanelMaxWidth}),
          std::min({std::max(ClientSettings::frontPanelHeightFraction * h, 200.0f), 0.85f * h,
                    ClientSettings::frontPanelMaxHeight})};
}

// Content of 200 x 100 in a landscape world of 800 x 600 gives 400 x 130: twice the width, below
// the limit of 480, and 30 added to the height. Portrait ignores the content's width.
PanelSize FrontEndPanelFrame::dialogSize(float w, float h, bool portrait, float contentWidth, float contentHeight) {
  const float height = std::min(contentHeight + 30, 0.85f * h);
  if (portrait) return {0.9f * w, height};
  return {std::min(2 * contentWidth, 0.6f * w), height};
}

}  // namespace velmar
