/*
 * Shows a creature's name with a bar cut to its health fraction, and hides both after a delay.
 * show sets the text, lets layoutStretched fit the backdrop to it, cuts the fill and restarts the
 * timer. Until setPlacement is called the backdrop keeps its texture size and place positions the
 * parts; afterwards show stretches the layout for each new name. setPlacement itself moves nothing
 * until show or layoutStretched runs.
 */
#include "hud/status/CreatureBar.h"

#include <algorithm>

#include "assets/Assets.h"
#include "framework/core/Numbers.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "hud/status/TextureSize.h"
#include "ui/ClientUtilsUi.h"

namespace velmar {

CreatureBar::CreatureBar(fw::Stage& stage) : fillTexture_(Assets::getStatusBarMonster()) {
  std::shared_ptr<fw::Texture> backdrop = Assets::getMonsterStatusBackdrop();
  backdropWidth_ = TextureSize::width(backdrop);
  backdropHeight_ = TextureSize::height(backdrop);
  fillWidth_ = TextureSize::width(fillTexture_);
  fillHeight_ = TextureSize::height(fillTexture_);

  group_ = std::make_shared<fw::Group>();
  group_->setVisible(false);
  backdrop_ = std::make_shared<fw::Image>(backdrop);
  backdrop_->setSize(backdropWidth_, backdropHeight_);
  group_->addActor(backdrop_);
  fill_ = std::make_shared<fw::Image>(fillTexture_);
  fill_->setSize(fillWidth_, fillHeight_);
  group_->addActor(fill_);
  name_ = ClientUtilsUi::newLabel("", fw::Color(1, 1, 1, 1), false, fw::Align::center);
  group_->addActor(name_);
  group_->setSize(backdropWidth_, backdropHeight_);
  stage.addActor(group_);
}

void CreatureBar::show(const std::string& name, float fraction) {
  // The text must be set before the layout, which measures the name's preferred width.
  Assets::setLabelText(name_.get(), name);
  layoutStretched();
  // NaN shows an empty bar.
  const float shown = fraction > 0 ? std::min(fraction, 1.0f) : 0.0f;
  // A fill 100 wide at fraction 0.25 gives 25. The region and the actor both get that width, so
  // the texture is cropped, not squeezed.
  const int width = fw::Numbers::roundHalfUp(static_cast<double>(shown) * fillWidth_);
  if (fillTexture_) {
    fill_->setDrawable(std::make_shared<fw::TextureRegionDrawable>(
        fw::TextureRegion(fillTexture_, 0, 0, width, static_cast<int>(fillHeight_))));
  }
  fill_->setSize(static_cast<float>(width), fillHeight_);
  // Drops the hide still pending from an earlier report, which would otherwise end this one too
  // soon.
  group_->clearActions();
  group_->setVisible(true);
  group_->addAction(fw::Actions::sequence(fw::Actions::delay(kShowSeconds), fw::Actions::visible(false)));
}

void CreatureBar::hide() {
  group_->clearActions();
  group_->setVisible(false);
}

void CreatureBar::place(float x, float y) {
  group_->setPosition(x, y);
  fill_->setPosition(kFillX, kFillY);
  layoutLabel(backdrop_->getWidth(), fill_->getHeight() + 18);
}

void CreatureBar::layoutLabel(float width, float labelY) {
  if (placementSet_) {
    float height = name_->getPrefHeight();
    // The label takes the height left above labelY less a margin of 4, or its preferred height
    // when nothing is left. A backdrop 60 high with labelY 30 gives 26.
    if (backdropHeight_ - labelY - 4 > 0) height = backdropHeight_ - labelY - 4;
    name_->setSize(width * kLabelWidthShare, height);
    name_->setPosition(width * kLabelLeftShare, labelY);
    name_->setAlignment(fw::Align::center);
    fitLabel();
    return;
  }
  // Without a placement the name keeps its full font size and labelY is not used.
  name_->setFontScale(1);
  name_->setSize(width, backdropHeight_ * 0.3709677f);
  name_->setPosition(0, backdropHeight_ * 0.5f);
  name_->setAlignment(fw::Align::center);
}

float CreatureBar::fitScale(float width, float prefWidth) {
  return prefWidth > 0 && width < prefWidth ? width / prefWidth : 1.0f;
}

void CreatureBar::fitLabel() {
  if (name_->getWidth() <= 0) return;
  // The preferred width depends on the font scale, so it is measured at 1; otherwise an earlier
  // reduction would distort the new one.
  name_->setFontScale(1);
  name_->setFontScale(fitScale(name_->getWidth(), name_->getPrefWidth()));
}

float CreatureBar::stretchFor(float labelPrefWidth, float backdropWidth, float maxStretch) {
  if (backdropWidth <= 0) return 1;
  // Aims for a name filling 70% of the label. A backdrop 200 wide has a label about 134.5 wide; a
  // name 141.3 wide asks for 141.3 / 0.7 = 201.9, a stretch of about 1.5 if maxStretch allows it.
  // The inner max keeps the clamp's bounds in order when maxStretch is below 1.
  return std::clamp(labelPrefWidth / 0.7f / (backdropWidth * kLabelWidthShare), 1.0f, std::max(1.0f, maxStretch));
}

void CreatureBar::setPlacement(const Placement& placement) {
  placement_ = placement;
  placementSet_ = true;
}

void CreatureBar::layoutStretched() {
  if (!placementSet_ || backdropWidth_ <= 0) return;
  name_->setFontScale(1);
  const float stretch = stretchFor(name_->getPrefWidth(), backdropWidth_, placement_.maxStretch);
  const float width = stretch * backdropWidth_;
  backdrop_->setSize(width, backdropHeight_);
  fill_->setOrigin(0, 0);
  // The fill keeps its cut size and is scaled from its left edge. Its x offset grows by the same
  // factor, so it stays over the same part of the backdrop.
  fill_->setScaleX(stretch);
  fill_->setPosition(kFillX * stretch, kFillY);
  group_->setSize(width, backdropHeight_);
  layoutLabel(width, placement_.frameHeight);
  // Keeps the right edge fixed while the width varies with the name: anchor 500, scale 2 and width
  // 200 put x at 100.
  if (placement_.rightAnchor >= 0) group_->setX(placement_.rightAnchor - placement_.scale * group_->getWidth());
}

}  // namespace velmar
