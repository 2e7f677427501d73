/*
 * Stacks a framed background under a scrollable, wrapping label and puts the result on the stage.
 * Taps go to a listener on the padded container around the scroll pane, while setText swaps the
 * font when needed and scrolls back to the top.
 */
#include "hud/frame/InfoTextBox.h"

#include "assets/Assets.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Stage.h"
#include "hud/frame/InfoTextClickListener.h"
#include "ui/ClientUtilsUi.h"

namespace velmar {

InfoTextBox::InfoTextBox(GameUI& hud, fw::Stage& stage) {
  fw::ImageButtonStyle style;
  if (auto patch = Assets::getQuestLogBackdrop()) style.up = std::make_shared<fw::NinePatchDrawable>(patch);
  // Both states share one drawable, so a press does not change the frame. Without the patch both
  // stay empty.
  style.down = style.up;
  background_ = std::make_shared<fw::ImageButton>(style);

  label_ = ClientUtilsUi::newLabel("", fw::Color(0, 0, 0, 1), true, fw::Align::center);
  pane_ = std::make_shared<fw::ScrollPane>(label_, fw::ScrollPaneStyle{});
  // Sideways scrolling is off so that the label wraps to the pane's width; long text scrolls
  // vertically.
  pane_->setScrollingDisabled(true, false);
  pane_->setOverscroll(false, false);

  container_ = std::make_shared<fw::Container>(pane_);
  container_->pad(4).fill();
  container_->addListener(std::make_shared<InfoTextClickListener>(hud));

  box_ = std::make_shared<fw::Stack>();
  box_->add(background_);
  box_->add(container_);
  stage.addActor(box_);
}

InfoTextBox::~InfoTextBox() = default;

void InfoTextBox::setText(const std::string& text) {
  auto font = Assets::fontFor(text);
  if (label_->getStyle().font != font) {
    fw::LabelStyle style = label_->getStyle();
    style.font = font;
    style.fontColor = fw::Color(0, 0, 0, 1);
    label_->setStyle(style);
  }
  label_->setText(text);
  // The order matters: the pane has to be laid out with the new text before the scroll position is
  // set, because the scroll range comes from that layout.
  label_->invalidateHierarchy();
  pane_->invalidateHierarchy();
  pane_->layout();
  pane_->setScrollPercentY(0);
}

}  // namespace velmar
