/*
 * Builds, wires and tears down the in-game screen and carries its work to the render thread. The
 * constructor makes the world state; build then creates cameras, movement, stage, HUD, menus and
 * input chain, in an order where later parts use earlier ones. The client's listener slots are
 * taken midway through build and given back in dispose or, failing that, in the destructor.
 * Ordinary tasks are dropped once the screen is disposed, while holding tasks keep it alive until
 * they have run.
 */
#include "game/GameScreen.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/KeyboardAutoHide.h"
#include "core/ViewWindow.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/GroupingBatch.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/graphics/SpriteBatch.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "game/GameLeaveHost.h"
#include "game/MapTouchInput.h"
#include "game/Movement.h"
#include "game/TileMenu.h"
#include "framework/core/InputMultiplexer.h"
#include "net/game/GameClient.h"
#include "net/menus/GameMenuPresenter.h"
#include "hud/frame/ItemDiscoveredPopup.h"
#include "ui/GameMenuOverlay.h"
#include "render/CreaturePass.h"
#include "render/FloatingTextLayer.h"
#include "render/GlowTexture.h"
#include "render/PlayerAvatar.h"
#include "render/ScreenOverlays.h"
#include "render/WorldPass.h"
#include "ui/ClientUtilsUi.h"
#include "ui/StageMenuPresenter.h"
#include "world/Creature.h"
#include "world/GameClientRequests.h"
#include "world/GameUiPort.h"
#include "world/WorldMapUpdater.h"
#include "world/WorldState.h"
#include "windows/GameWindowFactory.h"

namespace velmar {

namespace {

// The status table fills the stage, so these paddings place its label: 95 down and 16 in from the
// top right on mobile, 60 down and 10 in from the top left on desktop.
constexpr int kMobileStatusTopInset = 95;
constexpr int kMobileStatusRightInset = 16;
constexpr int kDesktopStatusTopInset = 60;
constexpr int kDesktopStatusLeftInset = 10;
constexpr float kMobileFpsFontScale = 2.2f;
// The direction pad's source of held directions.
constexpr int kPadSource = 900;

std::shared_ptr<fw::Texture> makeWhiteTexture() {
  fw::Pixmap pixmap(1, 1);
  pixmap.setColor(1, 1, 1, 1);
  pixmap.fill();
  return std::make_shared<fw::Texture>(pixmap);
}

}  // namespace

// ---------------------------------------------------------------- construction

std::shared_ptr<GameScreen> GameScreen::create(GameLeaveHost& leaveHost, GameClient& client, ClientSettings& settings,
                                               Options options) {
  // Two steps, because weak_from_this gives an empty pointer until a shared_ptr owns the screen:
  // tasks posted from inside the constructor would be lost.
  auto screen = std::make_shared<GameScreen>(Key{}, leaveHost, client, settings, std::move(options));
  screen->build();
  return screen;
}

// Members initialise in the order the class declares them. options_ must stay ahead of requests_
// and world_, which read it after the argument was moved from, and world_ ahead of mapUpdater_,
// which is built on it.
GameScreen::GameScreen(Key, GameLeaveHost& leaveHost, GameClient& client, ClientSettings& settings, Options options)
    : leaveHost_(leaveHost),
      client_(client),
      settings_(settings),
      options_(std::move(options)),
      app_(&fw::Application::current()),
      requests_(options_.requests),
      world_(std::make_unique<WorldState>(options_.animations)),
      mapUpdater_(std::make_unique<WorldMapUpdater>(*world_)),
      random_(std::random_device{}()) {
  // Requests from the options stay the caller's and must outlive the screen; otherwise the screen
  // owns a set of its own.
  if (requests_ == nullptr) {
    ownRequests_ = std::make_unique<GameClientRequests>(client_);
    requests_ = ownRequests_.get();
  }
}

void GameScreen::build() {
  batch_ = options_.batch ? options_.batch : std::make_shared<fw::SpriteBatch>(fw::SpriteBatch::kMaxSprites);
  whiteTexture_ = makeWhiteTexture();
  glowTexture_ = GlowTexture::create();

  mobileMode_ = app_->isMobile();
  const int graphicsWidth = app_->getWidth(), graphicsHeight = app_->getHeight();
  // Runs before the cameras are made, since they are sized from the settings. A size of 0 leaves
  // the stored one in place.
  if (!mobileMode_ && graphicsWidth > 0 && graphicsHeight > 0) {
    settings_.setWindowWidth(graphicsWidth);
    settings_.setWindowHeight(graphicsHeight);
  }
  avatar_ = std::make_unique<PlayerAvatar>(settings_, options_.animations);

  // On mobile the two sizes can differ: the world camera and both viewports start from the
  // settings' window size, the screen camera from the real one.
  const float windowWidth = static_cast<float>(settings_.getWindowWidth());
  const float windowHeight = static_cast<float>(settings_.getWindowHeight());
  worldCamera_ = std::make_shared<fw::OrthographicCamera>();
  worldCamera_->setToOrtho(true, windowWidth, windowHeight);
  worldViewport_ = std::make_shared<fw::ScalingViewport>(fw::Scaling::none, windowWidth, windowHeight, worldCamera_);
  worldViewport_->update(graphicsWidth, graphicsHeight, false);
  screenCamera_ = std::make_shared<fw::OrthographicCamera>();
  screenCamera_->setToOrtho(false, static_cast<float>(graphicsWidth), static_cast<float>(graphicsHeight));
  makeMovement();
  makeWorldPasses();

  // From here the connection's reader may call in. build occupies the render thread, so the tasks
  // those calls post wait until the HUD and menus below exist.
  registerListeners();

  stageViewport_ = std::make_shared<fw::ScalingViewport>(fw::Scaling::none, windowWidth, windowHeight);
  stage_ = std::make_unique<fw::Stage>(stageViewport_, options_.batch);
  KeyboardAutoHide::install(stage_.get());

  if (mobileMode_) {
    applyMobileLayout(graphicsWidth, graphicsHeight);
  } else {
    // The figure gets the opposite of the camera's horizontal offset: camera -2, figure +2.
    cameraOffsetX_ = kDesktopCameraOffsetX;
    cameraOffsetY_ = 0.0f;
    avatar_->setScreenOffsetX(-kDesktopCameraOffsetX);
    avatar_->setScreenOffsetY(0.0f);
    applyDesktopViewScale();
  }
  // Without a factory hud_ stays null, hence the checks on it further down.
  if (options_.hud) {
    windowFactory_ = std::make_unique<GameWindowFactory>();
    // The context dies with this block. A HUD may keep the objects it refers to, but not a
    // reference to the context itself.
    GameHudContext context{*stage_, client_, *requests_, settings_, *world_, *avatar_, mobileMode_,
                           windowFactory_.get()};
    hud_ = options_.hud(context);
  }
  menus_ = options_.menus ? options_.menus(*stage_) : std::make_unique<StageMenuPresenter>(*stage_, &settings_);
  // A pinned item card stays above any menu the server opens.
  GameMenuOverlay::setPinnedPopupHook(&ItemDiscoveredPopup::bringPinnedToFront);

  const int tileSize = settings_.getTileSize();
  std::shared_ptr<fw::NinePatch> frame = Assets::getTargetFrameWhite();
  // Without the patch the image has no drawable, but npcTalkFrame_ is set either way.
  npcTalkFrame_ = std::make_shared<fw::Image>(frame ? std::make_shared<fw::NinePatchDrawable>(frame) : nullptr);
  npcTalkFrame_->setSize(static_cast<float>(tileSize), static_cast<float>(tileSize));
  npcTalkFrame_->setVisible(false);
  // Not touchable: a tap on the NPC under the frame reaches the map.
  npcTalkFrame_->setTouchable(fw::Touchable::disabled);
  stage_->addActor(npcTalkFrame_);

  fpsLabel_ = ClientUtilsUi::newLabel("", fw::Color(1, 1, 1, 1), false, fw::Align::left);
  if (mobileMode_) {
    fpsLabel_->setFontScale(kMobileFpsFontScale);
    fpsLabel_->setAlignment(fw::Align::right);
  }
  fpsLabel_->setVisible(settings_.isShowFps());
  statusTable_ = std::make_shared<fw::Table>();
  statusTable_->setFillParent(true);
  if (mobileMode_) {
    statusTable_->align(fw::Align::topRight);
    statusTable_->padTop(kMobileStatusTopInset);
    statusTable_->padRight(kMobileStatusRightInset);
  } else {
    statusTable_->align(fw::Align::topLeft);
    statusTable_->padTop(kDesktopStatusTopInset);
    statusTable_->padLeft(kDesktopStatusLeftInset);
  }
  statusTable_->add(fpsLabel_);
  stage_->addActor(statusTable_);
  if (hud_) hud_->setStatusInfoTable(statusTable_);

  // The HUD sees every pointer event first, the map second.
  TileMenu::Actions actions;
  // These callbacks, like the HUD's below, hold a plain this, so they must not run after the
  // screen is gone.
  actions.take = [this](const TilePosition& tile) { movement_->takeItemAt(tile); };
  actions.go = [this](const TilePosition& tile) { movement_->goTo(tile); };
  actions.look = [this](const TilePosition& tile) { movement_->lookAt(tile); };
  actions.talk = [this](int creatureId) {
    // Looked up by id at the tap, as the creature may have left while the menu was open. The name
    // is copied because the task runs later, when the pointer may be stale.
    const Creature* creature = world_->findCreature(creatureId);
    if (creature == nullptr) return;
    std::string name = creature->getName();
    post([name](GameScreen& s) {
      if (s.hud_) s.hud_->openPrivateChat(name);
    });
  };
  tileMenu_ = std::make_unique<TileMenu>(*stage_, std::move(actions));
  mapInput_ = std::make_unique<MapTouchInput>(settings_, *this);
  inputs_ = std::make_unique<fw::InputMultiplexer>();
  inputs_->addProcessor(stage_.get());
  inputs_->addProcessor(mapInput_.get());
  app_->getInput().setInputProcessor(inputs_.get());

  if (hud_) {
    hud_->setWorldMapTileConsumer([this](const TilePosition& tile) { movement_->walkToChosenTile(tile); });
    hud_->setDirectionPadActions([this](int code) { movement_->startHeldDirection(kPadSource, code); },
                                 [this] { movement_->stopHeldDirection(kPadSource); });
    hud_->setLeaveWorldAction([this] { leaveAfterLogout(); });
  }
}

GameScreen::~GameScreen() {
  // A screen dropped without leaving must not stay registered.
  unregisterListeners();
  // Nor may a window caught mid-slide, which holds itself until its slide
  // ends, outlive it.
  if (!disposed_ && stage_) {
    // The deep clear works down from the root, so it has to come before the actors are removed
    // from it.
    stage_->getRoot()->clearActionsDeep();
    stage_->clear();
  }
}

// A slot of the client holds one listener, so registering displaces an earlier screen.
void GameScreen::registerListeners() {
  client_.setDisconnectListener(this);
  client_.setWorldEventListener(this);
  client_.setInventoryListener(this);
  client_.setEffectTimerListener(this);
  client_.setPlayerEventListener(this);
  registered_ = true;
}

void GameScreen::unregisterListeners() {
  // dispose and the destructor both come here; the second call finds the flag down.
  if (!registered_) return;
  registered_ = false;
  // A newer screen may have registered itself meanwhile: only our own go.
  if (client_.worldListener() == this) client_.setWorldEventListener(nullptr);
  if (client_.inventoryListener() == this) client_.setInventoryListener(nullptr);
  if (client_.effectListener() == this) client_.setEffectTimerListener(nullptr);
  if (client_.playerListener() == this) client_.setPlayerEventListener(nullptr);
  if (client_.disconnectListener() == this) client_.setDisconnectListener(nullptr);
}

void GameScreen::dispose() {
  if (disposed_) return;
  // Set before the teardown, so a nested call returns at once and tasks already posted skip their
  // work.
  disposed_ = true;
  if (hud_) {
    // A failed save must not stop the teardown: the listeners, the input and the stage still have
    // to go. The HUD does the saving, so this precedes its reset.
    try {
      hud_->saveMinimapNow();
    } catch (...) {
    }
  }
  unregisterListeners();
  fw::InputProcessor* current = app_->getInput().getInputProcessor();
  // The next screen may already have installed its own input processor, which has to stay.
  if (current == stage_.get() || current == inputs_.get()) app_->getInput().setInputProcessor(nullptr);
  // Menus and HUD were built on the stage, so they go while it is still whole.
  if (menus_) menus_->dismiss();
  menus_.reset();
  ItemDiscoveredPopup::forgetStage(stage_.get());
  hud_.reset();
  if (stage_) {
    // Nothing acts on a disposed screen, and some actions hold their actors'
    // owners: a window sliding out holds itself until its slide ends.
    stage_->getRoot()->clearActionsDeep();
    stage_->clear();
    // The stage object itself is kept, so getStage still has something to refer to, though a
    // disposed one.
    stage_->dispose();
  }
  // The world pass lives on until the destructor, so it lets go of the glow texture before the
  // screen drops its own reference.
  if (worldPass_) worldPass_->setGlowTexture(nullptr);
  whiteTexture_.reset();
  glowTexture_.reset();
}

// The captured pointer keeps the screen alive even if its other owners let go first. disposed_ is
// not checked, so the task may meet a disposed screen. shared_from_this throws when no shared_ptr
// owns the screen, which rules out the constructor and the destructor.
void GameScreen::postHolding(Task task) {
  std::shared_ptr<GameScreen> self = shared_from_this();
  app_->postRunnable([self, task = std::move(task)] { task(*self); });
}

// Callable from the reader thread: disposed_ is read inside the task, on the render thread. The
// locked pointer also keeps the screen whole while the task runs, even if the task drops the last
// other owner.
void GameScreen::post(Task task) {
  std::weak_ptr<GameScreen> weak = weak_from_this();
  app_->postRunnable([weak, task = std::move(task)] {
    std::shared_ptr<GameScreen> self = weak.lock();
    if (!self || self->disposed_) return;
    task(*self);
  });
}

// The division drops fractions: 1,999,999 ns gives 1 ms.
int64_t GameScreen::monotonicMillis() { return fw::Time::nanoTime() / 1'000'000; }

ViewWindow GameScreen::view() const { return ViewWindow::fromSettings(settings_); }

// The window is read anew at each call, so the same index can mean another tile after the view
// moves. Resolve an index once and pass the position on.
TilePosition GameScreen::cellOf(int viewIndex) const { return view().viewIndexToPosition(viewIndex); }

// The patch and the texture may both be missing: the button then lacks that drawable but still has
// its size. Frame and image are each used for two states of the style.
std::shared_ptr<fw::ImageButton> GameScreen::makeIconButton(float size, std::shared_ptr<fw::Texture> texture) {
  std::shared_ptr<fw::NinePatch> patch = Assets::getContextMenuButtonBackdrop();
  std::shared_ptr<fw::Drawable> frame = patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
  std::shared_ptr<fw::Drawable> image = texture ? std::make_shared<fw::TextureRegionDrawable>(texture) : nullptr;
  fw::ImageButtonStyle style(frame, frame, nullptr, image, image, nullptr);
  auto button = std::make_shared<fw::ImageButton>(style);
  button->setSize(size, size);
  return button;
}

}  // namespace velmar
