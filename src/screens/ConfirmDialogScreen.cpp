#include "screens/ConfirmDialogScreen.h"

#include "core/KeyboardAutoHide.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/Container.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "screens/ChangeActionListener.h"
#include "screens/FrontEndWidgets.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

std::shared_ptr<ConfirmDialogScreen> ConfirmDialogScreen::create(FrontEndHost& host, std::optional<std::string> title,
                                                                 std::optional<std::string> message,
                                                                 std::function<void()> okAction,
                                                                 std::function<void()> cancelAction, bool showCancel) {
  std::shared_ptr<ConfirmDialogScreen> screen(new ConfirmDialogScreen(
      host, std::move(title), std::move(message), std::move(okAction), std::move(cancelAction), showCancel));
  screen->build();
  return screen;
}

ConfirmDialogScreen::ConfirmDialogScreen(FrontEndHost& host, std::optional<std::string> title,
                                         std::optional<std::string> message, std::function<void()> okAction,
                                         std::function<void()> cancelAction, bool showCancel)
    : FrontEndScreen(host, {nullptr, fw::Interpolation::smooth, false}),
      title_(title.value_or("")),
      message_(message.value_or("")),
      okAction_(std::move(okAction)),
      cancelAction_(std::move(cancelAction)),
      showCancel_(showCancel) {}

PanelSize ConfirmDialogScreen::sizeFor(float width, float height, bool portrait) {
  if (!content_) return {};
  content_->pack();
  return FrontEndPanelFrame::dialogSize(width, height, portrait, content_->getPrefWidth(), content_->getPrefHeight());
}

void ConfirmDialogScreen::build() {
  frame_.setSizeRule([this](float w, float h, bool portrait) { return sizeFor(w, h, portrait); });
  KeyboardAutoHide::install(stage_.get());
  startFrame();
  content_ = buildContent();
  panel_ = newPanel(content_);
  frame_.setPanel(panel_);
  frame_.layout(true);
  UiAssets::playUiSound(kSoundOpen);
}

void ConfirmDialogScreen::rebuildForOrientation() {
  content_ = buildContent();
  panel_->setActor(content_);
}

std::shared_ptr<fw::Table> ConfirmDialogScreen::buildContent() {
  const bool portrait = isPortrait();
  auto content = std::make_shared<fw::Table>();
  content->align(fw::Align::topLeft);
  content->pad(portrait ? 10 : 8);

  auto titleBar = std::make_shared<fw::Table>(UiStyles::headerBackground);
  if (portrait) {
    titleBar->pad(10, 16, 10, 16);
  } else {
    titleBar->pad(6, 12, 6, 12);
  }
  auto title = std::make_shared<fw::Label>(title_, UiStyles::goldTextStyle);
  title->setAlignment(fw::Align::center);
  if (portrait) title->setFontScale(1.4f);
  titleBar->add(title).expandX().center();
  content->add(titleBar).growX();
  content->row();

  const float gap = portrait ? 8.0f : 6.0f;
  content->add(FrontEndWidgets::divider()).growX().height(12).pad(gap, 0, gap, 0);
  content->row();

  auto box = std::make_shared<fw::Table>(UiStyles::messageBoxBackground);
  if (portrait) {
    box->pad(16, 20, 16, 20);
  } else {
    box->pad(12, 16, 12, 16);
  }
  auto message = std::make_shared<fw::Label>(message_, UiStyles::bodyTextStyle);
  message->setName("message");
  message->setWrap(true);
  message->setAlignment(fw::Align::center);
  if (portrait) message->setFontScale(1.3f);
  auto pane = std::make_shared<fw::ScrollPane>(message);
  pane->setFadeScrollBars(false);
  pane->setScrollingDisabled(true, false);
  box->add(pane).grow();
  auto& boxCell = content->add(box).grow();
  if (portrait) boxCell.minHeight(120);
  content->row();

  content->add(FrontEndWidgets::divider()).growX().height(12).pad(gap, 0, gap, 0);
  content->row();

  const bool offerCancel = showCancel_ && cancelAction_;
  okButton_.reset();
  cancelButton_.reset();
  if (offerCancel) {
    cancelButton_ = UiStyles::newPrimaryButton(textOr("id_cancel", "Cancel"));
    cancelButton_->setName("cancel");
    cancelButton_->addListener(std::make_shared<ChangeActionListener>([this] { pressCancel(); }));
  }
  if (okAction_) {
    okButton_ = UiStyles::newSecondaryButton(textOr("id_ok", "OK"));
    okButton_->setName("ok");
    okButton_->addListener(std::make_shared<ChangeActionListener>([this] { pressOk(); }));
  }
  if (okButton_ || cancelButton_) {
    auto buttons = std::make_shared<fw::Table>();
    if (portrait) {
      buttons->defaults().pad(6);
      for (const auto& button : {cancelButton_, okButton_}) {
        if (!button) continue;
        button->getLabel().setFontScale(1.3f);
        buttons->add(button).growX().uniformX().height(70);
      }
    } else {
      buttons->defaults().pad(4);
      if (cancelButton_) buttons->add(cancelButton_).height(36).minWidth(120);
      buttons->add().expandX();
      if (okButton_) buttons->add(okButton_).height(36).minWidth(120);
    }
    content->add(buttons).growX();
  }
  return content;
}

void ConfirmDialogScreen::pressOk() {
  UiAssets::playUiSound(kSoundClick);
  closeAndRun(okAction_);
}

void ConfirmDialogScreen::pressCancel() {
  UiAssets::playUiSound(kSoundClick);
  closeAndRun(cancelAction_);
}

void ConfirmDialogScreen::closeAndRun(std::function<void()> task) {
  if (!task || closing_) return;
  closing_ = true;
  frame_.close(std::move(task));
}

}  // namespace velmar
