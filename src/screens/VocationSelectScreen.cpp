/*
 * Lets the player pick a vocation picture, then signs in and opens character creation for that
 * choice. confirm() stores the choice in the settings and starts a worker that connects, logs in
 * and requests the game server; the outcome is posted back to the render thread. There it takes
 * effect only if the screen still waits for that attempt, which attempt_ identifies. One index
 * serves both entries_ and entryButtons_, since the strip is built in the order of the entries.
 */
#include "screens/VocationSelectScreen.h"

#include <exception>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "net/login/LoginClient.h"
#include "screens/BackKeyListener.h"
#include "screens/ChangeActionListener.h"
#include "screens/CreateCharacterScreen.h"
#include "screens/FrontEndHost.h"
#include "screens/FrontEndWidgets.h"
#include "screens/LoginStart.h"
#include "screens/LoginWorkers.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/UiAssets.h"
#include "ui/UiStyles.h"

namespace velmar {

namespace {

constexpr const char* kTag = "Vocation";

// The idle background's width is the unit the strip is scaled from; 30 stands in when the picture
// is missing, so the cells keep a size.
float idleCellWidth() {
  auto patch = Assets::getVocationBackgroundIdle();
  return patch ? patch->getTotalWidth() : 30.0f;
}

// The patch's drawable; an empty one where the picture is missing, so the
// two states stay apart.
std::shared_ptr<fw::Drawable> background(const std::shared_ptr<fw::NinePatch>& patch) {
  if (patch) return std::make_shared<fw::NinePatchDrawable>(patch);
  return std::make_shared<fw::BaseDrawable>();
}

// Up and down get the same drawable, so pressing a button does not change its background. Working
// on a copy of the current style keeps the button's picture.
void setBackground(fw::ImageButton& button, const std::shared_ptr<fw::Drawable>& drawable) {
  fw::ImageButtonStyle style = button.getStyle();
  style.up = drawable;
  style.down = drawable;
  button.setStyle(style);
}

void postToRenderThread(std::function<void()> task) {
  // Without a current application the task is dropped.
  if (fw::Application::hasCurrent()) fw::Application::current().postRunnable(std::move(task));
}

}  // namespace

std::shared_ptr<VocationSelectScreen> VocationSelectScreen::create(FrontEndHost& host) {
  std::shared_ptr<VocationSelectScreen> screen(new VocationSelectScreen(host));
  screen->build();
  return screen;
}

VocationSelectScreen::VocationSelectScreen(FrontEndHost& host)
    : FrontEndScreen(host, {FrontEndPanelFrame::standardSize, fw::Interpolation::smooth, false}) {}

void VocationSelectScreen::build() {
  // Both backgrounds are made before the content: the strip puts them on its buttons, and
  // isHighlighted() later compares against these same objects.
  idleBackground_ = background(Assets::getVocationBackgroundIdle());
  activeBackground_ = background(Assets::getVocationBackgroundActive());
  startFrame();
  // buildContent() reads the entries for the strip and for the first description, so they must
  // exist by then.
  createEntries();
  content_ = buildContent();
  panel_ = newPanel(content_);
  panel_->pad(16, 20, 16, 20);
  panel_->setClip(true);
  frame_.setPanel(panel_);
  frame_.layout(true);
  UiAssets::playUiSound(kSoundOpen);
  stage_->addListener(std::make_shared<BackKeyListener>([this] { goBack(); }));
}

// The order here is the order of the strip, and the first entry is the initial choice. Clearing
// first keeps a repeated call from doubling the list.
void VocationSelectScreen::createEntries() {
  entries_.clear();
  entries_.emplace_back(1, 1, Assets::getSpriteBackdrop0(), "id_warrior_description");
  entries_.emplace_back(1, 2, Assets::getSpriteBackdrop1(), "id_warrior_description");
  entries_.emplace_back(2, 1, Assets::getSpriteBackdrop2(), "id_wizard_description");
  entries_.emplace_back(2, 2, Assets::getSpriteBackdrop3(), "id_wizard_description");
}

void VocationSelectScreen::rebuildForOrientation() {
  panel_->setActor(nullptr);
  // The new strip starts again with its first entry selected. A sign-in already running goes on,
  // since its flags and attempt are left alone.
  content_ = buildContent();
  panel_->setActor(content_);
  panel_->setClip(true);
}

std::shared_ptr<fw::Table> VocationSelectScreen::buildHeader(bool large) {
  auto back = FrontEndWidgets::backButton(false);
  back->addListener(std::make_shared<ChangeActionListener>([this] { goBack(); }));
  return FrontEndWidgets::formHeader(text("id_new_game_vocation"), large ? 56.0f : 36.0f, large ? 1.4f : 1.0f, large,
                                     back);
}

std::shared_ptr<fw::Actor> VocationSelectScreen::buildVocationStrip(float scale) {
  entryButtons_.clear();
  // With the fallback width of 30 and the landscape scale of 3.2, a cell is 96 wide and high and g
  // is 9.6; at the portrait scale of 4.8 they are 144 and 14.4.
  const float s = idleCellWidth() * scale;
  const float g = 0.1f * s;
  auto row = std::make_shared<fw::Table>();
  row->defaults().size(s, s).pad(g);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const VocationEntry& entry = entries_[i];
    fw::ImageButtonStyle style;
    style.up = idleBackground_;
    style.down = idleBackground_;
    // An entry without a picture still gets a button, with its background alone, so the indexes of
    // buttons and entries stay equal.
    if (entry.getPicture()) {
      auto picture = std::make_shared<fw::TextureRegionDrawable>(*entry.getPicture());
      style.imageUp = picture;
      style.imageDown = picture;
    }
    auto button = std::make_shared<fw::ImageButton>(style);
    button->setName("vocation" + std::to_string(i));
    button->getImage().setScaling(fw::Scaling::fit);
    button->getImageCell().pad(g);
    const int index = static_cast<int>(i);
    button->addListener(std::make_shared<ChangeActionListener>([this, index] { select(index); }));
    entryButtons_.push_back(button);
    row->add(button);
  }
  if (!entryButtons_.empty()) {
    // Marked directly and not through select(), which would play the click sound and write to the
    // description label, which buildContent() creates after the strip.
    setBackground(*entryButtons_.front(), activeBackground_);
    selectedIndex_ = 0;
  }
  auto wrapper = std::make_shared<fw::Table>();
  // This empty cell and the one after the row share the spare width, which centres the strip.
  wrapper->add().expandX();
  wrapper->add(row);
  wrapper->add().expandX();
  auto pane = std::make_shared<fw::ScrollPane>(wrapper);
  pane->setScrollingDisabled(false, true);
  pane->setFadeScrollBars(false);
  pane->setOverscroll(false, false);
  pane->setFlickScroll(true);
  pane->setTouchable(fw::Touchable::enabled);
  return pane;
}

std::shared_ptr<fw::Table> VocationSelectScreen::buildContent() {
  const bool portrait = isPortrait();
  const float stripScale = portrait ? 4.8f : 3.2f;
  auto root = std::make_shared<fw::Table>();
  root->top().left();
  auto& headerCell = root->add(buildHeader(portrait)).growX().height(portrait ? 80.0f : 36.0f);
  if (portrait) headerCell.padBottom(12);
  root->row();

  auto list = std::make_shared<fw::Table>();
  list->top().left();
  list->defaults().pad(portrait ? 10.0f : 8.0f).space(portrait ? 10.0f : 0.0f).growX();
  // With the fallback width this gives 96 + 16 = 112 in landscape and 144 + 20 = 164 in portrait.
  list->add(buildVocationStrip(stripScale)).growX().height(idleCellWidth() * stripScale + (portrait ? 20.0f : 16.0f));
  list->row();
  auto box = std::make_shared<fw::Table>(UiStyles::messageBoxBackground);
  // The text belongs to entry 0, the one the new strip has selected.
  const std::string first = entries_.empty() ? std::string() : text(entries_.front().getDescriptionKey());
  descriptionLabel_ = std::make_shared<fw::Label>(first, UiStyles::bodyTextStyle);
  descriptionLabel_->setName("description");
  descriptionLabel_->setWrap(true);
  if (portrait) descriptionLabel_->setFontScale(1.3f);
  box->add(descriptionLabel_).growX().pad(portrait ? 15.0f : 10.0f).minHeight(portrait ? 100.0f : 72.0f);
  list->add(box);
  auto scroll = std::make_shared<fw::ScrollPane>(list);
  FrontEndWidgets::configureVerticalScroll(*scroll);
  root->add(scroll).grow();
  root->row();

  okButton_ = UiStyles::newSecondaryButton(text("id_ok"));
  okButton_->setName("ok");
  okButton_->addListener(std::make_shared<ChangeActionListener>([this] { confirm(); }));
  auto buttons = std::make_shared<fw::Table>();
  if (portrait) {
    buttons->defaults().growX().height(80);
    okButton_->getLabel().setFontScale(1.3f);
    buttons->add(okButton_).pad(10);
    root->add(buttons).growX().padBottom(10);
  } else {
    buttons->defaults().growX();
    buttons->add().expandX().height(36);
    buttons->add(okButton_).height(36).width(160).right();
    root->add(buttons).growX();
  }
  return root;
}

void VocationSelectScreen::highlight(int index) {
  // Resetting every button first leaves at most one highlighted; an index out of range leaves
  // none.
  for (const auto& button : entryButtons_) setBackground(*button, idleBackground_);
  if (index >= 0 && index < static_cast<int>(entryButtons_.size())) {
    setBackground(*entryButtons_[static_cast<size_t>(index)], activeBackground_);
  }
}

void VocationSelectScreen::select(int index) {
  // An index without an entry changes nothing: no sound, and the earlier selection stays.
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  highlight(index);
  selectedIndex_ = index;
  UiAssets::playUiSound(kSoundClick);
  Assets::setLabelText(descriptionLabel_.get(), text(entries_[static_cast<size_t>(index)].getDescriptionKey()));
}

void VocationSelectScreen::confirm() {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(entries_.size())) {
    PopupMessageOverlay::show(*stage_, text("id_select_vocation_first"));
    return;
  }
  // While a sign-in runs, another press of OK must not begin a second attempt; while the screen is
  // leaving, none may begin at all.
  if (signingIn_ || leaving_) return;
  UiAssets::playUiSound(kSoundClick);
  const VocationEntry& entry = entries_[static_cast<size_t>(selectedIndex_)];
  ClientSettings& settings = host_.getSettings();
  settings.setCreatingCharacter(true);
  settings.setVocationId(entry.getVocationId());
  settings.setGenderId(entry.getGenderId());

  signingIn_ = true;
  LoginWorkers& workers = host_.getLoginWorkers();
  const LoginWorkers::Attempt attempt = workers.beginAttempt();
  // Kept so that results can be matched to this attempt and goBack() can end it.
  attempt_ = attempt;
  // The worker reads nothing of the settings: what it sends is copied here.
  struct Request {
    std::string host;
    int port;
    int protocol;
    std::string language;
    std::string clientName;
    int revision;
    int world;
  };
  // The values fill the struct by position, so their order must follow its members; swapping two
  // strings, such as language and client name, would still compile.
  const Request request{settings.getLoginHost(),     settings.getLoginPort(),  settings.getProtocolVersion(),
                        settings.getLanguage(),      settings.getClientName(), settings.getClientRevision(),
                        settings.getDefaultWorldNumber()};
  // The worker refers to the host itself and holds the screen weakly, so the screen may go while
  // it runs, but the host and its workers must outlive it.
  FrontEndHost& host = host_;
  std::weak_ptr<FrontEndScreen> weak = weak_from_this();
  workers.start([&host, &workers, weak, attempt, request] {
    LoginClient& login = host.getLoginClient();
    // Each step only while this is the latest attempt: once the screen was
    // left or another login began, the connection is no longer this
    // worker's, and it sends, closes and reports nothing.
    const auto connect = [&] { login.connect(request.host, request.port, LoginStart::kConnectTimeoutMs); };
    const auto signIn = [&] {
      login.sendLogin(request.protocol, request.language, request.clientName, request.revision);
    };
    const auto askForWorld = [&] { login.requestGameServer(request.world); };
    bool signedIn = false;
    try {
      // The chain stops at the first step that returns false, and signedIn is true only if all
      // three went through. A step refused because the attempt is outdated also ends as not signed
      // in; isStillWaitingFor() then keeps the failure message from showing.
      signedIn = workers.step(attempt, connect) && workers.step(attempt, signIn) && workers.step(attempt, askForWorld);
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "Sign-in for a new character failed", failure);
      // Run as a step too, so a failure in an outdated attempt does not close a connection that a
      // newer one is using.
      workers.step(attempt, [&] { login.disconnect(); });
    }
    postToRenderThread([weak, attempt, signedIn] {
      // Locked on the render thread; if the screen is gone, the result is dropped.
      auto screen = std::static_pointer_cast<VocationSelectScreen>(weak.lock());
      if (!screen) return;
      if (signedIn) {
        screen->openCreateCharacter(attempt);
      } else {
        screen->signInFailed(attempt);
      }
    });
  });
}

bool VocationSelectScreen::isHighlighted(int index) const {
  if (index < 0 || index >= static_cast<int>(entryButtons_.size())) return false;
  // Compares the drawable's identity, not its look: the buttons share the two objects made in
  // build().
  return entryButtons_[static_cast<size_t>(index)]->getStyle().up == activeBackground_;
}

// The first test rejects results of this screen's earlier attempts, isLatest() those overtaken by
// a login begun elsewhere. The others cover a screen that is closing, disposed or no longer shown.
bool VocationSelectScreen::isStillWaitingFor(uint64_t attempt) const {
  return attempt == attempt_ && host_.getLoginWorkers().isLatest(attempt) && !leaving_ && !disposed_ &&
         host_.currentScreen() == this;
}

void VocationSelectScreen::openCreateCharacter(uint64_t attempt) {
  // Cleared before the check below, so OK works again even when the result is discarded. The
  // result of an older attempt leaves the flag to the newer one.
  if (attempt == attempt_) signingIn_ = false;
  if (!isStillWaitingFor(attempt)) return;
  ClientSettings& settings = host_.getSettings();
  // The choice comes from the settings, where confirm() put it; selectedIndex_ may have changed
  // since, by another click or a rebuilt layout.
  host_.showScreen(CreateCharacterScreen::create(host_, settings.getVocationId(), settings.getGenderId()));
}

void VocationSelectScreen::signInFailed(uint64_t attempt) {
  // As on success, the flag is released first, so the player can press OK again after the message.
  if (attempt == attempt_) signingIn_ = false;
  if (!isStillWaitingFor(attempt)) return;
  PopupMessageOverlay::show(*stage_, text(kFailureKey));
}

void VocationSelectScreen::goBack() {
  if (leaving_) return;
  // Set before the closing begins, so a second back press is ignored and a sign-in result arriving
  // during the animation is rejected by isStillWaitingFor().
  leaving_ = true;
  // A sign-in still running ends unseen and takes no further step.
  host_.getLoginWorkers().endAttempt(attempt_);
  UiAssets::playUiSound(kSoundClick);
  // The main menu is handed over as the follow-up to closing the frame, not shown directly here.
  closeAnimated([this] { showMainMenu(); });
}

void VocationSelectScreen::closeAnimated(std::function<void()> then) { frame_.close(std::move(then)); }

}  // namespace velmar
