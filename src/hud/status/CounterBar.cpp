/*
 * Builds a row of three icon-and-number frames, with the tier icon's frame between the first and
 * the second, and places it on the stage. The constructor creates the actors once; later calls
 * change only label texts, the tier drawable and the row's position and drawing order. Nothing
 * here follows the stage or the status background, so layout has to run again after either
 * changes.
 */
#include "hud/status/CounterBar.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/ClientUtils.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "ui/ClientUtilsUi.h"

namespace velmar {

namespace {

std::shared_ptr<fw::Drawable> frameBackground() {
  std::shared_ptr<fw::NinePatch> patch = Assets::getCurrencyStatusBackdrop();
  return patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
}

std::shared_ptr<fw::Image> symbolImage(int index) {
  auto image = std::make_shared<fw::Image>(std::shared_ptr<fw::Drawable>(), fw::Scaling::fit);
  const std::vector<fw::TextureRegion>& symbols = Assets::getSymbolIcons();
  // An index outside the sheet leaves the image without a drawable. The image is still returned,
  // so its cell keeps its place in the frame.
  if (index >= 0 && index < static_cast<int>(symbols.size())) {
    image->setDrawable(std::make_shared<fw::TextureRegionDrawable>(symbols[static_cast<size_t>(index)]));
  }
  return image;
}

}  // namespace

CounterBar::CounterBar(fw::Stage& stage) : table_(std::make_shared<fw::Table>()) {
  table_->setTouchable(fw::Touchable::disabled);
  table_->align(fw::Align::topLeft);

  std::array<std::shared_ptr<fw::Table>, 3> frames;
  for (size_t i = 0; i < frames.size(); ++i) {
    auto frame = std::make_shared<fw::Table>(frameBackground());
    frame->pad(3, 6, 3, 6);
    frame->setTransform(false);
    frame->add(symbolImage(kSymbolIcons[i])).size(kIconSize, kIconSize).padRight(6);
    labels_[i] = ClientUtilsUi::newLabel("0", fw::Color(1, 1, 1, 1), false, fw::Align::right);
    frame->add(labels_[i]).expandX().right();
    frame->setSize(kFrameWidth, kFrameHeight);
    frames[i] = std::move(frame);
  }
  auto tierFrame = std::make_shared<fw::Table>(frameBackground());
  tierFrame->pad(3);
  tierFrame->setTransform(false);
  tierIcon_ = std::make_shared<fw::Image>(std::shared_ptr<fw::Drawable>(), fw::Scaling::fit);
  tierIcon_->setVisible(false);
  tierFrame->add(tierIcon_).size(kIconSize, kIconSize);
  tierFrame->setSize(kFrameHeight, kFrameHeight);

  // The row's width comes to 3 * 60.75 for the counters, 19.44 for the square tier frame and 3 * 2
  // for the gaps: 207.69.
  table_->add(frames[0]).size(kFrameWidth, kFrameHeight).padRight(kGap);
  table_->add(tierFrame).size(kFrameHeight, kFrameHeight).padRight(kGap);
  table_->add(frames[1]).size(kFrameWidth, kFrameHeight).padRight(kGap);
  table_->add(frames[2]).size(kFrameWidth, kFrameHeight);
  stage.addActor(table_);
}

fw::Label* CounterBar::counterLabel(int index) const {
  // An index outside 0..2 gives null, which setCounter relies on to ignore such a counter.
  return index >= 0 && index < 3 ? labels_[static_cast<size_t>(index)].get() : nullptr;
}

void CounterBar::setCounter(int index, int64_t value) {
  if (fw::Label* label = counterLabel(index)) label->setText(ClientUtils::formatCompactNumber(value));
}

void CounterBar::setTierIcon(std::optional<int> iconIndex) {
  const std::vector<fw::TextureRegion>& icons = Assets::getStatusSymbolIcons();
  // The empty check comes first because the optional may be dereferenced only when it holds a
  // value.
  if (!iconIndex || *iconIndex < 0 || *iconIndex >= static_cast<int>(icons.size())) {
    tierIcon_->setDrawable(nullptr);
    tierIcon_->setVisible(false);
    return;
  }
  tierIcon_->setDrawable(std::make_shared<fw::TextureRegionDrawable>(icons[static_cast<size_t>(*iconIndex)]));
  tierIcon_->setVisible(true);
}

void CounterBar::layout(float stageWidth, float stageHeight, const fw::Actor* statusBackground) {
  // Packing first brings the width and height read below up to date.
  table_->pack();
  const float width = table_->getWidth();
  const float height = table_->getHeight();
  const float y = statusBackground != nullptr ? statusBackground->getTop() - height - 2 : stageHeight - height - 10;
  // The outer max wins on a narrow stage. At 800 wide the 207.69 bar gets 296.155, rounded to 296;
  // at 200 wide both inner values are negative, so x is 10 and the bar runs over the right edge.
  const float x = std::max(10.0f, std::min((stageWidth - width) / 2, stageWidth - 10 - width));
  table_->setPosition(std::round(x), std::round(y));
  // Z indices count within one parent, so the row is moved next to the background only when the
  // two are siblings.
  if (statusBackground != nullptr && statusBackground->getParent() == table_->getParent()) {
    table_->setZIndex(statusBackground->getZIndex() + 1);
  }
}

}  // namespace velmar
