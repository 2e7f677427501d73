#include "screens/ConnectingScreen.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/Application.h"
#include "framework/core/Keys.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/ChangeListener.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/InputListener.h"
#include "framework/scene/Label.h"
#include "framework/scene/ProgressBar.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "net/login/LoginClient.h"
#include "screens/BackKeyListener.h"
#include "screens/ChangeActionListener.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndWidgets.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

std::shared_ptr<ConnectingScreen> ConnectingScreen::create(FrontEndHost& host, LoginClient* loginClient,
                                                           std::string characterName, int worldNumber) {
  std::shared_ptr<ConnectingScreen> screen(
      new ConnectingScreen(host, loginClient, std::move(characterName), worldNumber));
  screen->build();
  return screen;
}

std::shared_ptr<ConnectingScreen> ConnectingScreen::showFor(FrontEndHost& host, std::string characterName,
                                                            int worldNumber) {
  LoginClient& login = host.getLoginClient();
  auto screen = create(host, &login, std::move(characterName), worldNumber);
  host.setLoadingScreen(screen);
  login.setProgressListener(screen.get());
  host.showScreen(screen);
  return screen;
}

ConnectingScreen::ConnectingScreen(FrontEndHost& host, LoginClient* loginClient, std::string characterName,
                                   int worldNumber)
    : FrontEndScreen(host, {FrontEndPanelFrame::connectingSize, fw::Interpolation::smooth, false}),
      loginClient_(loginClient),
      characterName_(std::move(characterName)),
      worldNumber_(worldNumber) {}

void ConnectingScreen::build() {
  startFrame();
  content_ = buildContent();
  panel_ = newPanel(content_);
  panel_->pad(16, 20, 16, 20);
  frame_.setPanel(panel_);
  frame_.layout(true);
  UiAssets::playUiSound(kSoundOpen);
  stage_->addListener(std::make_shared<BackKeyListener>([this] { leave(true); }));
}

void ConnectingScreen::show() {
  if (!disposed_) takeInput();
}

void ConnectingScreen::dispose() {
  disposedFlag_.store(true);
  FrontEndScreen::dispose();
}

void ConnectingScreen::post(std::function<void(ConnectingScreen&)> step) {
  if (disposedFlag_.load()) return;
  std::shared_ptr<FrontEndScreen> self = weak_from_this().lock();
  if (!self) return;
  auto apply = [self = std::static_pointer_cast<ConnectingScreen>(self), step = std::move(step)] {
    if (!self->disposedFlag_.load()) step(*self);
  };
  if (fw::Application::hasCurrent()) {
    fw::Application::current().postRunnable(std::move(apply));
  } else {
    apply();
  }
}

void ConnectingScreen::onStatus(const std::string& text) {
  post([text](ConnectingScreen& s) { s.showStatus(text); });
}

void ConnectingScreen::onProgress(float share) {
  post([share](ConnectingScreen& s) { s.showProgress(share); });
}

void ConnectingScreen::onMessageOfTheDay(int number, const std::string& text) {
  post([number, text](ConnectingScreen& s) { s.handleMessageOfTheDay(number, text); });
}

void ConnectingScreen::onError(int code, const std::string& text) {
  post([code, text](ConnectingScreen& s) { s.showError(code, text); });
}

ConnectingScreen::View ConnectingScreen::getView() const {
  if (messageShown_) return View::Message;
  if (errorShown_) return View::Error;
  return View::Progress;
}

void ConnectingScreen::showStatus(const std::string& text) {
  statusText_ = text;
  Assets::setLabelText(statusLabel_.get(), statusText_);
  if (!messageShown_ && !errorShown_) statusLabel_->setVisible(true);
}

void ConnectingScreen::showProgress(float share) {
  progress_ = share;
  progressBar_->setValue(share);
  if (!messageShown_ && !errorShown_) updateViews();
}

void ConnectingScreen::handleMessageOfTheDay(int number, const std::string& text) {
  messageNumber_ = number;
  if (ConfigManager::isNewsUnseen(number)) {
    messageText_ = text;
    Assets::setLabelText(messageLabel_.get(), messageText_);
    messageShown_ = true;
    errorShown_ = false;
    updateViews();
    return;
  }
  // Seen before: recorded, and the login goes on.
  ConfigManager::storeNews(&host_.getSettings(), number, text);
  if (loginClient_) loginClient_->continueAfterMessage();
}

void ConnectingScreen::acknowledgeMessage() {
  ConfigManager::storeNews(&host_.getSettings(), messageNumber_, messageLabel_->getText());
  messageShown_ = false;
  updateViews();
  if (loginClient_) loginClient_->continueAfterMessage();
}

void ConnectingScreen::showError(int code, const std::string& text) {
  if (disposed_) return;
  // A connection that closes after a real error reports code 1 as well;
  // the real error stays on screen and in the store.
  if (code == 1 && seriousErrorSeen_) return;
  if (code != 1) seriousErrorSeen_ = true;
  statusText_ = text;
  Assets::setLabelText(statusLabel_.get(), statusText_);
  messageShown_ = false;
  errorShown_ = true;
  updateViews();
  ConfigManager::storeLastError(code, text);
}

void ConnectingScreen::leave(bool withClickSound) {
  if (leaving_) return;
  leaving_ = true;
  if (withClickSound) UiAssets::playUiSound(kSoundClick);
  if (loginClient_) loginClient_->closeSilently();
  frame_.close([this] { showMainMenu(); });
}

void ConnectingScreen::updateViews() {
  const View view = getView();
  messageBox_->setVisible(view == View::Message);
  messageLabel_->setVisible(view == View::Message);
  okButton_->setVisible(view == View::Message);
  progressBar_->setVisible(view == View::Progress);
  cancelButton_->setVisible(view != View::Message);
  statusLabel_->setVisible(view != View::Message);
}

void ConnectingScreen::rebuildForOrientation() {
  panel_->setActor(nullptr);
  content_ = buildContent();
  panel_->setActor(content_);
  frame_.layout(false);
}

std::shared_ptr<fw::Table> ConnectingScreen::buildContent() {
  const bool portrait = isPortrait();
  auto content = std::make_shared<fw::Table>();
  content->top();

  const float side = portrait ? 49.0f : 36.0f;
  auto back = FrontEndWidgets::backButton(portrait);
  back->addListener(std::make_shared<ChangeActionListener>([this] { leave(true); }));
  auto header = std::make_shared<fw::Table>(UiStyles::headerBackground);
  header->add(back).size(side, side).left().padLeft(portrait ? 8 : -4);
  auto title = std::make_shared<fw::Label>(text("id_login"), UiStyles::goldTextStyle);
  title->setAlignment(fw::Align::center);
  if (portrait) title->setFontScale(1.4f);
  header->add(title).expandX().center();
  header->add().size(side, side);
  auto& headerCell = content->add(header).growX().height(portrait ? 70 : 36);
  if (portrait) headerCell.padBottom(12);
  content->row();

  auto name = std::make_shared<fw::Label>(characterName_, UiStyles::darkTextStyle);
  name->setAlignment(fw::Align::center);
  if (portrait) {
    name->setFontScale(1.3f);
    content->add(name).growX().center().padBottom(8);
  } else {
    auto nameRow = std::make_shared<fw::Table>();
    nameRow->pad(12, 8, 8, 8);
    nameRow->add(name).growX().center();
    content->add(nameRow).growX();
  }
  content->row();
  auto& dividerCell = content->add(FrontEndWidgets::divider()).growX().height(12);
  if (portrait) dividerCell.padBottom(12);
  content->row();

  auto inner = std::make_shared<fw::Table>();
  inner->top();
  inner->pad(portrait ? 16 : 12);
  statusLabel_ = std::make_shared<fw::Label>(statusText_, UiStyles::bodyTextStyle);
  statusLabel_->setName("status");
  statusLabel_->setWrap(true);
  statusLabel_->setAlignment(fw::Align::center);
  messageLabel_ = std::make_shared<fw::Label>(messageText_, UiStyles::bodyTextStyle);
  messageLabel_->setName("message");
  messageLabel_->setWrap(true);
  messageLabel_->setVisible(false);
  if (portrait) {
    statusLabel_->setFontScale(1.3f);
    messageLabel_->setFontScale(1.3f);
  }
  Assets::setLabelText(statusLabel_.get(), statusText_);
  Assets::setLabelText(messageLabel_.get(), messageText_);
  messageBox_ = std::make_shared<fw::Table>(UiStyles::messageBoxBackground);
  if (portrait) {
    messageBox_->pad(16, 20, 16, 20);
  } else {
    messageBox_->pad(14, 18, 14, 18);
  }
  messageBox_->add(messageLabel_).growX().left().top();
  auto stack = std::make_shared<fw::Stack>();
  stack->add(statusLabel_);
  stack->add(messageBox_);
  inner->add(stack).expandX().fillX();
  inner->row();
  progressBar_ = std::make_shared<fw::ProgressBar>(0.0f, 1.0f, 0.01f, UiStyles::progressBarStyle);
  progressBar_->setName("progress");
  progressBar_->setAnimateDuration(0.25f);
  progressBar_->setValue(progress_);
  if (portrait) {
    inner->add(progressBar_).expandX().fillX().height(24).pad(24, 20, 0, 20);
  } else {
    inner->add(progressBar_).expandX().fillX().height(18).pad(20, 16, 0, 16);
  }
  auto pane = std::make_shared<fw::ScrollPane>(inner);
  FrontEndWidgets::configureVerticalScroll(*pane);
  pane->setTouchable(fw::Touchable::enabled);
  content->add(pane).grow();
  content->row();

  cancelButton_ = UiStyles::newPrimaryButton(text("id_cancel"));
  cancelButton_->setName("cancel");
  cancelButton_->addListener(std::make_shared<ChangeActionListener>([this] { leave(false); }));
  okButton_ = UiStyles::newSecondaryButton(text("id_ok"));
  okButton_->setName("ok");
  okButton_->setVisible(false);
  okButton_->addListener(std::make_shared<ChangeActionListener>([this] {
    if (messageShown_) acknowledgeMessage();
  }));
  auto buttons = std::make_shared<fw::Table>();
  if (portrait) {
    buttons->pad(12);
    cancelButton_->getLabel().setFontScale(1.3f);
    okButton_->getLabel().setFontScale(1.3f);
    auto both = std::make_shared<fw::Stack>();
    both->add(cancelButton_);
    both->add(okButton_);
    buttons->add(both).growX().height(80);
  } else {
    buttons->pad(8);
    buttons->add(cancelButton_).height(36).left().minWidth(100);
    buttons->add().expandX();
    buttons->add(okButton_).height(36).right().minWidth(100);
  }
  content->add(buttons).growX();
  updateViews();
  return content;
}

}  // namespace velmar
