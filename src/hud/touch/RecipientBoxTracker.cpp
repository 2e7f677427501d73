/*
 * Keeps the box aligned by polling instead of reacting to layout changes. start() hangs an endless
 * delay-then-run action on the chat bar; each run calls track(), which restyles the box, derives
 * its place from the input stack and writes the bounds only when they have moved. The action
 * captures this tracker, so the destructor has to take it off the bar.
 */
#include "hud/touch/RecipientBoxTracker.h"

#include <algorithm>
#include <cmath>

#include "core/ClientSettings.h"
#include "framework/graphics/Align.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stack.h"
#include "hud/chat/ChatPanel.h"

namespace velmar {

RecipientBoxTracker::RecipientBoxTracker(ChatPanel& chat, const ClientSettings& settings)
    : chat_(chat), settings_(settings) {}

RecipientBoxTracker::~RecipientBoxTracker() {
  // The bar may outlive this tracker for a moment: it must not step into it.
  if (action_ && chat_.chatBar() != nullptr) chat_.chatBar()->removeAction(action_.get());
}

bool RecipientBoxTracker::start() {
  if (action_) return true;
  fw::Group* bar = chat_.chatBar();
  // action_ is still null here, so a later call can try again once the bar exists.
  if (bar == nullptr) return false;
  action_ = fw::Actions::forever(
      fw::Actions::sequence(fw::Actions::delay(kIntervalSeconds), fw::Actions::run([this] { track(); })));
  bar->addAction(action_);
  return true;
}

void RecipientBoxTracker::styleBox(fw::Container& box) {
  box.setTransform(false);
  box.setScale(1);
  if (auto* label = dynamic_cast<fw::Label*>(box.getActor())) {
    label->setFontScale(kFontScale);
    label->setWrap(false);
    label->setAlignment(fw::Align::left);
  }
  box.invalidate();
}

void RecipientBoxTracker::track() {
  fw::Container* box = chat_.recipientBox();
  fw::Stack* input = chat_.inputStack();
  if (!chat_.isChatBarVisible() || box == nullptr || input == nullptr || !box->isVisible() || !input->isVisible()) {
    return;
  }
  styleBox(*box);
  // The box is unscaled but the input is not, so its drawn size counts: 20 high at scale 1.8 gives
  // 36.
  const float height = input->getHeight() * input->getScaleY();
  if (height <= kSettled) return;
  const float unit = static_cast<float>(settings_.getTileSize()) * settings_.getZoomFactor();
  // The preferred width, not a packed one: packing would undo the widening
  // every step and the box would never count as settled.
  const float width = std::max(box->getPrefWidth(), kMinWidthTiles * unit);
  // An input at x 70, 200 wide at scale 2, ends at 470; a box 120 wide then starts at 350.
  const float x = input->getX() + input->getWidth() * input->getScaleX() - width;
  const float y = input->getY() + height + kGap;
  if (std::abs(box->getWidth() - width) > kSettled || std::abs(box->getX() - x) > kSettled ||
      std::abs(box->getY() - y) > kSettled) {
    box->setBounds(x, y, width, height);
    box->toFront();
  }
}

}  // namespace velmar
