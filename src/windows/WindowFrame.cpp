/*
 * Dresses a window with stage actions: the backdrop's fade and the panel's slides are queued on
 * the actors and progress only while a stage acts them. The panel needs its final size before it
 * slides in, because its start height and its target are computed from that size. Closing is
 * guarded by a flag the caller owns, which ties the slide and the finishing step into one run.
 */
#include "windows/WindowFrame.h"

#include "framework/graphics/Interpolation.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/Table.h"
#include "render/WhitePixel.h"
#include "ui/BackdropTouchBlocker.h"

namespace velmar {

std::shared_ptr<fw::Image> WindowFrame::addBackdrop(fw::Group& root, float width, float height) {
  auto backdrop = std::make_shared<fw::Image>(WhitePixel::region());
  backdrop->setSize(width, height);
  backdrop->setColor(0, 0, 0, 0);
  backdrop->setTouchable(fw::Touchable::enabled);
  backdrop->addListener(std::make_shared<BackdropTouchBlocker>());
  backdrop->addAction(fw::Actions::color(fw::Color(0, 0, 0, kBackdropAlpha), kFadeSeconds, fw::Interpolation::smooth));
  root.addActor(backdrop);
  return backdrop;
}

void WindowFrame::slideIn(fw::Table& panel, float stageWidth, float stageHeight) {
  const float y = (stageHeight - panel.getHeight()) / 2;
  panel.setPosition(stageWidth, y);
  // On a stage 800 wide, a panel 400 wide starts at x 800 and stops at (800 - 400) / 2 = 200.
  panel.addAction(
      fw::Actions::moveTo((stageWidth - panel.getWidth()) / 2, y, kSlideInSeconds, fw::Interpolation::smooth));
}

void WindowFrame::slideOut(fw::Table& panel, std::function<void()> then) {
  panel.clearActions();
  panel.addAction(fw::Actions::sequence(
      fw::Actions::moveTo(-panel.getWidth(), panel.getY(), kSlideOutSeconds, fw::Interpolation::smooth),
      fw::Actions::run(std::move(then))));
}

void WindowFrame::close(const fw::Group* root, fw::Table* panel, bool& closing, const std::function<void()>& finish) {
  if (closing || root == nullptr) return;
  // Set before anything runs, so a finish that calls close again returns at once. It stays set
  // after a failure, so the closing is not retried.
  closing = true;
  try {
    // Off a stage nothing would ever act the slide, and its last step holds the window.
    if (panel != nullptr && root->getStage() != nullptr) {
      // The slide gets its own copy of finish, so the caller's function object need not outlive
      // it.
      slideOut(*panel, finish);
    } else {
      finish();
    }
  } catch (...) {
  }
}

std::shared_ptr<fw::ScrollPane> WindowFrame::scrollPane(std::shared_ptr<fw::Actor> content, bool bothAxes) {
  fw::ScrollPaneStyle style;
  const fw::TextureRegionDrawable white(WhitePixel::region());
  style.vScroll = white.tint(fw::Color(0, 0, 0, 0.3f));
  style.vScrollKnob = white.tint(fw::Color(1, 1, 1, 0.5f));
  style.vScroll->setMinWidth(6);
  style.vScrollKnob->setMinWidth(6);
  style.vScrollKnob->setMinHeight(20);
  auto pane = std::make_shared<fw::ScrollPane>(std::move(content), style);
  // The first argument is the horizontal axis; the vertical one can be scrolled in both modes.
  pane->setScrollingDisabled(!bothAxes, false);
  pane->setFadeScrollBars(false);
  pane->setForceScroll(false, true);
  pane->setOverscroll(false, true);
  pane->setCancelTouchFocus(false);
  return pane;
}

}  // namespace velmar
