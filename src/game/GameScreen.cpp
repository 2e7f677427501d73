#include "game/GameScreen.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <stdexcept>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/Directions.h"
#include "core/AudioManager.h"
#include "core/KeyBindings.h"
#include "core/KeyboardAutoHide.h"
#include "core/NameCase.h"
#include "core/ViewWindow.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/GlContext.h"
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
#include "framework/scene/TextField.h"
#include "game/GameLeaveHost.h"
#include "game/MapTouchInput.h"
#include "game/Movement.h"
#include "game/NavigationGuide.h"
#include "game/TargetFollower.h"
#include "game/TileMenu.h"
#include "framework/core/InputMultiplexer.h"
#include "net/GameClient.h"
#include "net/GameMenuBuilder.h"
#include "net/GameMenuPresenter.h"
#include "hud/ItemDiscoveredPopup.h"
#include "ui/GameMenuOverlay.h"
#include "render/CreaturePass.h"
#include "render/FloatingTextLayer.h"
#include "render/GlowTexture.h"
#include "render/FrameLights.h"
#include "render/PlayerAvatar.h"
#include "render/ScreenOverlays.h"
#include "render/WorldPass.h"
#include "ui/ClientUtilsUi.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"
#include "ui/StageMenuPresenter.h"
#include "world/Creature.h"
#include "world/GameClientRequests.h"
#include "world/GameUiPort.h"
#include "world/WorldMapUpdater.h"
#include "world/WorldState.h"
#include "net/OutfitShopOffer.h"
#include "windows/GameWindowFactory.h"
#include "windows/NpcDialogWindow.h"
#include "windows/OutfitShopWindow.h"

namespace velmar {

namespace {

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

// Text after the first n bytes (the prefixes are ASCII).
std::string after(const std::string& text, size_t n) { return text.size() > n ? text.substr(n) : std::string(); }

}  // namespace

// ---------------------------------------------------------------- construction

std::shared_ptr<GameScreen> GameScreen::create(GameLeaveHost& leaveHost, GameClient& client, ClientSettings& settings,
                                               Options options) {
  auto screen = std::make_shared<GameScreen>(Key{}, leaveHost, client, settings, std::move(options));
  screen->build();
  return screen;
}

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
  if (!mobileMode_ && graphicsWidth > 0 && graphicsHeight > 0) {
    settings_.setWindowWidth(graphicsWidth);
    settings_.setWindowHeight(graphicsHeight);
  }
  avatar_ = std::make_unique<PlayerAvatar>(settings_, options_.animations);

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

  registerListeners();

  stageViewport_ = std::make_shared<fw::ScalingViewport>(fw::Scaling::none, windowWidth, windowHeight);
  stage_ = std::make_unique<fw::Stage>(stageViewport_, options_.batch);
  KeyboardAutoHide::install(stage_.get());

  if (mobileMode_) {
    applyMobileLayout(graphicsWidth, graphicsHeight);
  } else {
    cameraOffsetX_ = kDesktopCameraOffsetX;
    cameraOffsetY_ = 0.0f;
    avatar_->setScreenOffsetX(-kDesktopCameraOffsetX);
    avatar_->setScreenOffsetY(0.0f);
    applyDesktopViewScale();
  }
  if (options_.hud) {
    windowFactory_ = std::make_unique<GameWindowFactory>();
    GameHudContext context{*stage_, client_, *requests_, settings_, *world_, *avatar_, mobileMode_,
                           windowFactory_.get()};
    hud_ = options_.hud(context);
  }
  menus_ = options_.menus ? options_.menus(*stage_) : std::make_unique<StageMenuPresenter>(*stage_, &settings_);
  // A pinned item card stays above any menu the server opens.
  GameMenuOverlay::setPinnedPopupHook(&ItemDiscoveredPopup::bringPinnedToFront);

  const int tileSize = settings_.getTileSize();
  std::shared_ptr<fw::NinePatch> frame = Assets::getTargetFrameWhite();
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
  actions.take = [this](const TilePosition& tile) { movement_->takeItemAt(tile); };
  actions.go = [this](const TilePosition& tile) { movement_->goTo(tile); };
  actions.look = [this](const TilePosition& tile) { movement_->lookAt(tile); };
  actions.talk = [this](int creatureId) {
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
    stage_->getRoot()->clearActionsDeep();
    stage_->clear();
  }
}

void GameScreen::registerListeners() {
  client_.setDisconnectListener(this);
  client_.setWorldEventListener(this);
  client_.setInventoryListener(this);
  client_.setEffectTimerListener(this);
  client_.setPlayerEventListener(this);
  registered_ = true;
}

void GameScreen::unregisterListeners() {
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
  disposed_ = true;
  if (hud_) {
    try {
      hud_->saveMinimapNow();
    } catch (...) {
    }
  }
  unregisterListeners();
  fw::InputProcessor* current = app_->getInput().getInputProcessor();
  if (current == stage_.get() || current == inputs_.get()) app_->getInput().setInputProcessor(nullptr);
  if (menus_) menus_->dismiss();
  menus_.reset();
  ItemDiscoveredPopup::forgetStage(stage_.get());
  hud_.reset();
  if (stage_) {
    // Nothing acts on a disposed screen, and some actions hold their actors'
    // owners: a window sliding out holds itself until its slide ends.
    stage_->getRoot()->clearActionsDeep();
    stage_->clear();
    stage_->dispose();
  }
  if (worldPass_) worldPass_->setGlowTexture(nullptr);
  whiteTexture_.reset();
  glowTexture_.reset();
}

void GameScreen::postHolding(Task task) {
  std::shared_ptr<GameScreen> self = shared_from_this();
  app_->postRunnable([self, task = std::move(task)] { task(*self); });
}

void GameScreen::post(Task task) {
  std::weak_ptr<GameScreen> weak = weak_from_this();
  app_->postRunnable([weak, task = std::move(task)] {
    std::shared_ptr<GameScreen> self = weak.lock();
    if (!self || self->disposed_) return;
    task(*self);
  });
}

int64_t GameScreen::monotonicMillis() { return fw::Time::nanoTime() / 1'000'000; }

ViewWindow GameScreen::view() const { return ViewWindow::fromSettings(settings_); }

TilePosition GameScreen::cellOf(int viewIndex) const { return view().viewIndexToPosition(viewIndex); }

std::shared_ptr<fw::ImageButton> GameScreen::makeIconButton(float size, std::shared_ptr<fw::Texture> texture) {
  std::shared_ptr<fw::NinePatch> patch = Assets::getContextMenuButtonBackdrop();
  std::shared_ptr<fw::Drawable> frame = patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
  std::shared_ptr<fw::Drawable> image = texture ? std::make_shared<fw::TextureRegionDrawable>(texture) : nullptr;
  fw::ImageButtonStyle style(frame, frame, nullptr, image, image, nullptr);
  auto button = std::make_shared<fw::ImageButton>(style);
  button->setSize(size, size);
  return button;
}

// ---------------------------------------------------------------- frame and layout

void GameScreen::render(float delta) {
  clockSeconds_ += delta;
  if (disposed_) return;
  logHitch();
  if (!warmedUp_ && clockSeconds_ > kWarmUpSeconds && !walk().gliding && !walk().stepLocked) {
    warmedUp_ = true;
    avatar_->warmUpWalkAnimations();
#if defined(__GLIBC__)
    // The start-up's garbage goes back to the system now, not mid-walk.
    malloc_trim(0);
#endif
  }
  movement_->coolDown(delta);
  updateOutfitRetry(delta);
  movement_->guide().updateNavigationPath();
  // Last frame's figure lights go back to the pool before the world pass.
  FrameLights::recycle();
  AudioManager::updateMusic(delta);
  const bool textFocused = stage_ && dynamic_cast<fw::TextField*>(stage_->getKeyboardFocus()) != nullptr;
  KeyBindings::ensureLoaded();
  stepWorldLogic(delta, textFocused);

  if (fw::GlContext::isCurrent()) fw::GlContext::clear(0, 0, 0, 1);
  checkStageSize();
  if (mobileMode_) {
    drawWorldMobile(delta);
  } else {
    drawWorldDesktop(delta);
  }
  // Screen pixels: the touch layout's world viewport is measured in tiles.
  overlays_->draw(world_->screenEffects(), delta, worldBatch(), whiteTexture_.get(),
                  static_cast<float>(app_->getWidth()), static_cast<float>(app_->getHeight()), worldCamera_->combined);
  updateFpsLabel(delta);
  drawHud(delta);
}

CreaturePass::PlayerMotion GameScreen::playerMotion() {
  return {walk().gliding, walk().stepCooldown, walk().playerStepDestination};
}

// The world pass was built for the screen's layout; both entry points run it.
void GameScreen::drawWorld(float delta) {
  worldPass_->draw(worldBatch(), delta, clockSeconds_, playerMotion(), isInputBlocked());
}

void GameScreen::drawWorldDesktop(float delta) { drawWorld(delta); }

void GameScreen::drawWorldMobile(float delta) { drawWorld(delta); }

void GameScreen::drawCreatures(float delta) { creaturePass_->draw(worldBatch(), *worldCamera_, delta, playerMotion()); }

void GameScreen::logHitch() {
  const int64_t now = fw::Time::nanoTime();
  if (lastFrameNanos_ != 0 && clockSeconds_ < kHitchWindowSeconds) {
    const float millis = static_cast<float>(now - lastFrameNanos_) / 1'000'000.0f;
    if (millis > kHitchMillis) {
      char seconds[32];
      std::snprintf(seconds, sizeof(seconds), "%.2f", static_cast<double>(clockSeconds_));
      fw::Log::info("HITCH", "frame=" + std::to_string(static_cast<int64_t>(millis)) + "ms t=" + seconds +
                                 " moving=" + (walk().gliding ? "true" : "false") +
                                 " warmed=" + (warmedUp_ ? "true" : "false"));
    }
  }
  lastFrameNanos_ = now;
}

void GameScreen::drawHud(float delta) {
  if (!stage_) return;
  stage_->getViewport().apply();
  if (statusTable_) statusTable_->toFront();
  stage_->act(delta);
  if (GameMenuOverlay::isOpen()) GameMenuOverlay::bringToFront();
  ItemDiscoveredPopup::bringPinnedToFront();
  PopupMessageUpOverlay::bringToFront();
  stage_->draw();
}

void GameScreen::updateFpsLabel(float delta) {
  if (!fpsLabel_) return;
  if (!settings_.isShowFps()) {
    if (fpsLabel_->isVisible()) fpsLabel_->setVisible(false);
    return;
  }
  fpsElapsed_ += delta;
  if (fpsElapsed_ < kFpsRefreshSeconds) return;
  fpsElapsed_ = 0;
  const int fps = app_->getFramesPerSecond();
  const int frameMs = fps < 1 ? 0 : static_cast<int>(std::lround(1000.0 / fps));
  int ping = 0;
  try {
    ping = requests_->getPingMillis();
  } catch (...) {
  }
  fpsLabel_->setText("FPS: " + std::to_string(fps) + " (" + std::to_string(frameMs) + "ms)\nPing: " +
                     std::to_string(ping) + "ms");
  if (!fpsLabel_->isVisible()) fpsLabel_->setVisible(true);
}

void GameScreen::checkStageSize() {
  if (!stageViewport_) return;
  const int width = static_cast<int>(stageViewport_->getWorldWidth());
  const int height = static_cast<int>(stageViewport_->getWorldHeight());
  if (width == stageWidth_ && height == stageHeight_) return;
  stageWidth_ = width;
  stageHeight_ = height;
  if (hud_) hud_->relayout(width, height);
}

bool GameScreen::isInputBlocked() const { return movement_->isInputBlocked(); }

fw::Batch& GameScreen::worldBatch() { return *worldBatch_; }

void GameScreen::makeWorldPasses() {
  worldBatch_ = std::make_unique<fw::GroupingBatch>(*batch_, static_cast<float>(std::max(1, settings_.getTileSize())));
  if (std::shared_ptr<fw::BitmapFont> font = Assets::getUiFont()) {
    floatingTexts_ = std::make_unique<FloatingTextLayer>(std::move(font));
  }
  overlays_ = std::make_unique<ScreenOverlays>(options_.weatherSeed != 0 ? options_.weatherSeed : random_());
  creaturePass_ = std::make_unique<CreaturePass>(*world_, passPools_, *avatar_, settings_);
  WorldPass::Scene scene{*world_,         movement_->navigation(), walk(),        *avatar_,
                         settings_,       *worldCamera_,           *worldViewport_, *screenCamera_,
                         *creaturePass_,  floatingTexts_.get(),         *overlays_};
  worldPass_ = std::make_unique<WorldPass>(scene, mobileMode_);
  worldPass_->setGlowTexture(glowTexture_);
}

void GameScreen::applyMobileLayout(int width, int height) {
  if (!mobileMode_) return;
  landscape_ = height < width;
  visibleTilesAcross_ = static_cast<float>(settings_.getMobileZoomPercent()) / 100.0f * (landscape_ ? 11.0f : 7.0f);
  mobileCameraOffsetX_ = -0.5f;
  mobileCameraOffsetY_ = landscape_ ? -1.0f : -3.0f;
  cameraOffsetX_ = mobileCameraOffsetX_;
  cameraOffsetY_ = mobileCameraOffsetY_;
  avatar_->setScreenOffsetX(-mobileCameraOffsetX_);
  avatar_->setScreenOffsetY(-mobileCameraOffsetY_);
}

void GameScreen::applyDesktopViewScale() {
  if (mobileMode_) return;
  int w = settings_.getWindowWidth() > 0 ? settings_.getWindowWidth() : app_->getWidth();
  int h = settings_.getWindowHeight() > 0 ? settings_.getWindowHeight() : app_->getHeight();
  if (w <= 0 || h <= 0) return;
  const float zoom = std::max(1.0f, kMinWorldWidth / static_cast<float>(w));
  worldCamera_->zoom = zoom;
  worldCamera_->update();
  stageViewport_->setScaling(fw::Scaling::fit);
  stageViewport_->setWorldSize(static_cast<float>(w) * zoom, static_cast<float>(h) * zoom);
  stageViewport_->update(app_->getWidth(), app_->getHeight(), true);
}

void GameScreen::resize(int width, int height) {
  if (width < 1 || height < 1 || disposed_) return;
  if (mobileMode_) {
    const bool wasLandscape = landscape_;
    applyMobileLayout(width, height);
    const float worldWidth = visibleTilesAcross_ * static_cast<float>(settings_.getTileSize());
    const float worldHeight = worldWidth * static_cast<float>(height) / static_cast<float>(width);
    worldViewport_->setScaling(fw::Scaling::fill);
    worldViewport_->setWorldSize(worldWidth, worldHeight);
    worldViewport_->update(width, height, true);
    if (landscape_ != wasLandscape) {
      for (auto& [id, creature] : world_->creatures()) creature->setVisible(true);
      if (Assets::getClientMapCache()) {
        const TilePosition p = settings_.getPlayerPosition();
        reloadTilesAround(p.getX(), p.getY(), p.getFloor());
      }
    }
    stageViewport_->setScaling(fw::Scaling::fill);
    stageViewport_->setWorldSize(static_cast<float>(width), static_cast<float>(height));
  } else {
    if (settings_.getWindowWidth() != width || settings_.getWindowHeight() != height) {
      settings_.setWindowWidth(width);
      settings_.setWindowHeight(height);
    }
    const int tilesWide = settings_.getViewWidthTiles(), tilesHigh = settings_.getViewHeightTiles();
    settings_.setViewSizeLocked(false);
    settings_.computeViewSize(width, height, kViewMargin);
    if (settings_.getViewWidthTiles() != tilesWide || settings_.getViewHeightTiles() != tilesHigh) {
      try {
        requests_->sendClientInfo();
      } catch (const std::exception& failure) {
        fw::Log::error(kTag, "Failed to send client info after resize", failure);
      }
    }
    worldViewport_->setScaling(fw::Scaling::none);
    worldViewport_->setWorldSize(static_cast<float>(width), static_cast<float>(height));
    worldViewport_->update(width, height, false);
    applyDesktopViewScale();
  }
  stageViewport_->update(width, height, true);
  screenCamera_->setToOrtho(false, static_cast<float>(width), static_cast<float>(height));
  screenCamera_->update();
  if (mobileMode_ && settings_.isLocalMapCacheEnabled()) {
    if (!Assets::getClientMapCache()) Assets::loadClientMap(settings_);
    const TilePosition p = settings_.getPlayerPosition();
    reloadTilesAround(p.getX(), p.getY(), p.getFloor());
  }
  centerCameraOnPlayer();
}

void GameScreen::centerCameraOnPlayer() { movement_->centerCamera(); }

void GameScreen::updateOutfitRetry(float delta) {
  PlayerStatus& player = world_->player();
  if (player.outfitReceived || player.outfitRetryCount >= PlayerStatus::kOutfitRetryLimit) return;
  player.outfitRetryTimer += delta;
  const float due = player.outfitRetryStarted ? PlayerStatus::kOutfitRetrySeconds : PlayerStatus::kFirstOutfitRetrySeconds;
  if (player.outfitRetryTimer < due) return;
  // Counted before the send: a send that keeps failing (connection gone)
  // must not be retried every frame.
  player.outfitRetryTimer = 0;
  player.outfitRetryStarted = true;
  player.outfitRetryCount += 1;
  try {
    requests_->requestCharacterInfo();
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Failed to request character info for outfit retry", failure);
  }
}

// ---------------------------------------------------------------- walking hooks

void GameScreen::stopWalkingAndRecenter() { movement_->stopWalkingAndRecenter(); }

void GameScreen::clearTarget() { movement_->follower().clearTarget(); }

void GameScreen::clearWalkQueue() { movement_->clearWalkQueue(); }

bool GameScreen::hasUsableSprite(const TilePosition& position) { return movement_->hasUsableSprite(position); }

bool GameScreen::isPlayerOnUsableTile() { return movement_->isPlayerOnUsableTile(); }

void GameScreen::setNavigationTarget(const TilePosition& position, const std::string& text) {
  movement_->guide().setNavigationTarget(position, text);
}
void GameScreen::updateNavigationHint() { movement_->guide().updateNavigationHint(); }
void GameScreen::clearNavigationTarget() { movement_->guide().clearNavigationTarget(); }

WalkState& GameScreen::walk() { return movement_->walk(); }
bool GameScreen::hasTarget() const { return movement_->target().hasTarget(); }
bool GameScreen::isGliding() const { return movement_->walk().gliding; }
bool GameScreen::isStepLocked() const { return movement_->walk().stepLocked; }
bool GameScreen::isShopEntryActive() const { return movement_->walk().shopEntryActive; }

void GameScreen::openTileMenu(const TilePosition& tile, bool reachable, bool hasItem, bool known) {
  const float tileSize = static_cast<float>(settings_.getTileSize());
  fw::Vector3 anchor(static_cast<float>(tile.getX()) * tileSize + tileSize / 2,
                     static_cast<float>(tile.getY()) * tileSize + tileSize / 2, 0);
  worldCamera_->project(anchor, static_cast<float>(worldViewport_->getScreenX()),
                        static_cast<float>(worldViewport_->getScreenY()),
                        static_cast<float>(worldViewport_->getScreenWidth()),
                        static_cast<float>(worldViewport_->getScreenHeight()));
  fw::Vector2 at =
      stage_->screenToStageCoordinates(fw::Vector2(anchor.x, static_cast<float>(app_->getHeight()) - anchor.y));
  tileMenu_->open(tile, reachable, hasItem, known, movement_->occupancy().creatureOnTile(tile), at.x, at.y, tileSize);
}

void GameScreen::closeTileMenu() { tileMenu_->close(); }

void GameScreen::stepWorldLogic(float delta, bool textFocused) { movement_->stepWorldLogic(delta, textFocused); }

void GameScreen::makeMovement() {
  MovementContext context{*world_, settings_, *avatar_, *requests_, *worldCamera_, app_->getInput()};
  context.hud = [this] { return hud_.get(); };
  context.outfitShopOpen = [this] { return hasOutfitShopWindow(); };
  context.menuOpen = [] { return GameMenuOverlay::isShowing(); };
  context.cameraOffsetX = [this] { return cameraOffsetX_; };
  context.cameraOffsetY = [this] { return cameraOffsetY_; };
  context.fillMissingCellsAround = [this](const TilePosition& p) {
    fillMissingCellsAround(p.getX(), p.getY(), p.getFloor());
  };
  context.clockSeconds = [this] { return clockSeconds_; };
  context.showTopMessage = [this](const std::string& text) { showTopMessage(text); };
  context.placeNpcTalkFrame = [this](bool visible, float worldX, float worldY) {
    placeNpcTalkFrame(visible, worldX, worldY);
  };
  context.nowMillis = [] { return monotonicMillis(); };
  context.spriteFlags = options_.spriteFlags;
  movement_ = std::make_unique<Movement>(std::move(context));
}

// The frame over the NPC's tile: the tile's centre through the world
// camera into stage coordinates, less half a tile.
void GameScreen::placeNpcTalkFrame(bool visible, float worldX, float worldY) {
  if (!npcTalkFrame_) return;
  npcTalkFrame_->setVisible(visible);
  if (!visible) return;
  const float tileSize = static_cast<float>(settings_.getTileSize());
  fw::Vector3 point(worldX + tileSize / 2, worldY + tileSize / 2, 0);
  worldCamera_->project(point, static_cast<float>(worldViewport_->getScreenX()),
                        static_cast<float>(worldViewport_->getScreenY()),
                        static_cast<float>(worldViewport_->getScreenWidth()),
                        static_cast<float>(worldViewport_->getScreenHeight()));
  fw::Vector2 stagePoint =
      stage_->screenToStageCoordinates(fw::Vector2(point.x, static_cast<float>(app_->getHeight()) - point.y));
  npcTalkFrame_->setSize(tileSize, tileSize);
  npcTalkFrame_->setPosition(stagePoint.x - tileSize / 2, stagePoint.y - tileSize / 2);
  npcTalkFrame_->toFront();
}

// ---------------------------------------------------------------- map streaming

void GameScreen::onMapReplaced(MapWindow tiles) {
  const size_t viewCells = static_cast<size_t>(std::max(1, settings_.getViewWidthTiles())) *
                           static_cast<size_t>(std::max(1, settings_.getViewHeightTiles()));
  if (mapSlot_.offer(std::move(tiles), viewCells / 2)) post([](GameScreen& s) { s.applyPendingMapWindow(); });
}

void GameScreen::applyPendingMapWindow() {
  WorldMapUpdater::Applied applied;
  try {
    applied = mapUpdater_->apply(mapSlot_.take(), view());
  } catch (...) {
    std::throw_with_nested(std::runtime_error("applying a map window failed"));
  }
  if (!applied.changed) return;
  if (applied.teleported) {
    walk().gliding = false;
    walk().stepCooldown = walk().glideRemaining = walk().glideSpeedX = walk().glideSpeedY = walk().glideCarryX = walk().glideCarryY = 0;
    avatar_->stopWalking();
    walk().stepLocked = false;
    endShopEntry();
    clearTarget();
    clearWalkQueue();
  }
  exploreAroundPlayer();
  movement_->guide().onMapWindowApplied();
}

void GameScreen::exploreAroundPlayer() {
  if (hud_) hud_->exploreAroundPlayer(world_->tileMap());
}

void GameScreen::setTileIds(int x, int y, int floor, const std::vector<int>& ids) {
  post([x, y, floor, ids](GameScreen& s) {
    s.mapUpdater_->storeCell(x, y, floor, ids);
    s.exploreAroundPlayer();
  });
}

void GameScreen::reloadTilesAround(int x, int y, int floor) {
  post([x, y, floor](GameScreen& s) {
    s.mapUpdater_->reloadAround(x, y, floor, s.view());
    s.exploreAroundPlayer();
  });
}

void GameScreen::fillMissingCellsAround(int x, int y, int floor) {
  if (Assets::getClientMapCache()) mapUpdater_->fillMissingAround(x, y, floor, view());
  // Every step explores, with or without a cache to fill from.
  exploreAroundPlayer();
}

void GameScreen::mergeServerMinimapTiles(const PositionMap& tiles) {
  if (tiles.empty() || !hud_) return;
  try {
    int added = hud_->mergeServerMinimapTiles(tiles);
    std::cout << "[Minimap] server sent " << tiles.size() << " tile(s), " << added << " new to this device"
              << std::endl;
  } catch (const std::exception& failure) {
    std::cout << "[Minimap] merge failed: " << failure.what() << std::endl;
  }
}

// ---------------------------------------------------------------- world events

void GameScreen::onGroundItemSet(int tileIndex, int itemId, int tier) {
  TilePosition cell = cellOf(tileIndex);
  post([cell, itemId, tier](GameScreen& s) { s.world_->setGroundItem(cell, itemId, tier, s.view()); });
}

void GameScreen::onGroundItemRemoved(int tileIndex) {
  TilePosition cell = cellOf(tileIndex);
  post([cell](GameScreen& s) { s.world_->removeGroundItem(cell); });
}

void GameScreen::onTileEffect(int tileIndex, int effectId) {
  const ViewWindow v = view();
  const int w = std::max(1, v.width());
  if (tileIndex % w < 0 || tileIndex / w >= v.height()) return;
  TilePosition cell = v.viewIndexToPosition(tileIndex);
  post([cell, effectId](GameScreen& s) { s.world_->addTileEffect(cell, effectId, s.clockSeconds_); });
}

void GameScreen::onFloatingText(int tileIndex, int colourKind, const std::string& text) {
  const ViewWindow v = view();
  const int w = std::max(1, v.width());
  const int column = tileIndex % w, row = tileIndex / w;
  if (column < 0 || column >= w || row < 0 || row >= v.height()) return;
  TilePosition cell = v.viewIndexToPosition(tileIndex);
  post([cell, colourKind, text](GameScreen& s) {
    const float tileSize = static_cast<float>(s.settings_.getTileSize());
    s.showFloatingText(static_cast<float>(cell.getX()) * tileSize + tileSize * 0.5f,
                       static_cast<float>(cell.getY()) * tileSize + 10.0f, colourKind, text);
  });
}

void GameScreen::showFloatingText(float x, float y, int kind, const std::string& text) {
  if (floatingTexts_) floatingTexts_->addText(x, y, kind, text, clockSeconds_);
}

void GameScreen::onResetMovement(bool positionChanged) {
  auto apply = [positionChanged](GameScreen& s) {
    s.walk().shopEntryGlide = false;
    if (positionChanged) {
      s.endShopEntry();
    } else {
      s.stopWalkingAndRecenter();
    }
  };
  // The connection already hands this one over on the render thread.
  if (app_->isRenderThread()) {
    if (!disposed_) apply(*this);
  } else {
    post(apply);
  }
}

void GameScreen::onPlayerAction(int action) {
  post([action](GameScreen& s) { s.avatar_->playAction(action); });
}

void GameScreen::onPlayerFacing(int direction) {
  post([direction](GameScreen& s) { s.avatar_->setFacing(direction); });
}

void GameScreen::onCreatureStepDuration(int creatureId, int millis) {
  post([creatureId, millis](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setStepDuration(millis);
  });
}

void GameScreen::onPlayerOutfitChanged(int subOutfit, int lookType, int hair, int skin, int body, int misc,
                                       int colour1, int colour2, int colour3, int colour4, int colour5) {
  fw::Log::info("PLAYER_DBG", ">>> onPlayerOutfitChanged called! lookType=" + std::to_string(lookType) +
                                  " body=" + std::to_string(body) + " skin=" + std::to_string(skin) +
                                  " hair=" + std::to_string(hair) + " misc=" + std::to_string(misc) +
                                  " subOutfit=" + std::to_string(subOutfit));
  post([=](GameScreen& s) {
    s.world_->player().outfitReceived = true;
    s.avatar_->setOutfit(subOutfit, lookType, hair, skin, body, misc, colour1, colour2, colour3, colour4, colour5);
    if (s.hud_) {
      s.hud_->setPlayerOutfit(subOutfit, lookType, hair, skin, body, misc, colour1, colour2, colour3, colour4,
                              colour5);
      s.hud_->setPlayerLookType(lookType);
    }
  });
}

void GameScreen::onCreatureAppeared(int creatureId, int tileIndex, int facing, const std::string& name, int kind,
                                    int lookType, int subOutfit, int hair, int skin, int body, int misc, int colour1,
                                    int colour2, int colour3, int colour4, int colour5, int level, int nameIconId) {
  TilePosition cell = cellOf(tileIndex);
  post([=](GameScreen& s) {
    s.world_->addCreature(creatureId, cell, facing, name, kind, lookType, subOutfit, hair, skin, body, misc, colour1,
                          colour2, colour3, colour4, colour5, level, nameIconId, s.settings_.getTileSize());
    const std::string own = s.settings_.getCharacterName();
    if (!name.empty() && NameCase::equalsIgnoreCase(name, own)) {
      ClientUtils::applyLookType(lookType, &s.settings_);
      if (lookType >= 2561 && lookType <= 2564) s.world_->player().isWizard = lookType == 2562 || lookType == 2564;
    }
  });
}

void GameScreen::onCreatureRemoved(int creatureId) {
  post([creatureId](GameScreen& s) { s.world_->removeCreature(creatureId); });
}

void GameScreen::onCreatureLevel(int creatureId, int level) {
  post([creatureId, level](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setLevel(level);
  });
}

void GameScreen::onCreatureAura(int creatureId, int auraId) {
  post([creatureId, auraId](GameScreen& s) {
    // Id 0 stands for the player.
    if (creatureId == 0) {
      s.avatar_->setAura(auraId);
    } else if (Creature* c = s.world_->findCreature(creatureId)) {
      c->setAuraId(auraId);
    }
  });
}

void GameScreen::onCreatureNameIcon(int creatureId, int iconId) {
  post([creatureId, iconId](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setNameIconId(iconId);
  });
}

void GameScreen::onCreatureStep(int creatureId, int direction) {
  const int64_t arrived = monotonicMillis();
  post([creatureId, direction, arrived](GameScreen& s) {
    s.world_->stepCreature(creatureId, direction, arrived, s.settings_.getTileSize());
  });
}

void GameScreen::onCreaturePlaced(int creatureId, int tileIndex, int8_t facing) {
  const int64_t arrived = monotonicMillis();
  TilePosition cell = cellOf(tileIndex);
  const int facingIndex = facing;
  post([creatureId, cell, facingIndex, arrived](GameScreen& s) {
    s.world_->placeCreature(creatureId, cell, facingIndex, arrived, s.settings_.getTileSize());
  });
}

void GameScreen::onCreatureFacing(int creatureId, int direction) {
  post([creatureId, direction](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setFacing(direction);
  });
}

void GameScreen::onCreatureAnimation(int creatureId, int animation) {
  post([creatureId, animation](GameScreen& s) { s.world_->animateCreature(creatureId, animation); });
}

void GameScreen::onCreatureOutfit(int creatureId, int subOutfit, int lookType, int hair, int skin, int body, int misc,
                                  int colour1, int colour2, int colour3, int colour4, int colour5) {
  post([=](GameScreen& s) {
    s.world_->setCreatureOutfit(creatureId, subOutfit, lookType, hair, skin, body, misc, colour1, colour2, colour3,
                                colour4, colour5);
  });
}

void GameScreen::onCreatureSpeech(int creatureId, const std::string& text) {
  post([creatureId, text](GameScreen& s) {
    Creature* c = s.world_->findCreature(creatureId);
    // A creature outside the view says nothing.
    if (c == nullptr || !c->isVisible()) return;
    c->setSpeech(text);
    if (s.hud_) s.hud_->addLocalChatLine(c->getName() + ": " + text);
  });
}

// ---------------------------------------------------------------- player events

void GameScreen::onPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown, int64_t experience,
                               int64_t nextLevelExperience, int64_t firstCounter, int level, int statusIconMask) {
  post([=](GameScreen& s) {
    if (s.hud_) {
      s.hud_->applyPlayerStats(health, maxHealth, mana, maxMana, manaCooldown, experience, nextLevelExperience,
                               firstCounter, level, statusIconMask);
    }
    PlayerStatus& player = s.world_->player();
    player.setMaxHealth(maxHealth);
    player.setMaxMana(maxMana);
    player.setHealth(health);
    player.setMana(mana);
    if (s.hud_) s.hud_->setManaCooldown(manaCooldown);
    player.manaCooldownActive = manaCooldown > 0;
    s.checkDeath(health);
  });
}

void GameScreen::onHealth(int health) {
  post([health](GameScreen& s) {
    if (s.hud_) s.hud_->setCurrentHealth(health);
    s.world_->player().setHealth(health);
    s.checkDeath(health);
  });
}

void GameScreen::onMana(int mana) {
  post([mana](GameScreen& s) {
    if (s.hud_) s.hud_->setCurrentMana(mana);
    s.world_->player().setMana(mana);
  });
}

void GameScreen::onManaCooldown(int value) {
  post([value](GameScreen& s) {
    s.world_->player().manaCooldownActive = value > 0;
    if (!s.hud_) return;
    s.hud_->setManaCooldown(value);
    s.hud_->addTimerBar("mana_cooldown", static_cast<float>(value), static_cast<float>(value), 0x7F7F7F);
  });
}

void GameScreen::onExperience(int64_t first, int64_t second) {
  post([first, second](GameScreen& s) {
    if (s.hud_) s.hud_->setExperience(first, second);
  });
}

void GameScreen::onExtraStatA(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->updateUnusedStatA(value);
  });
}

void GameScreen::onExtraStatB(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->updateUnusedStatB(value);
  });
}

void GameScreen::onBoostTimer(int kind, int first, int second) {
  if (kind != 1) return;
  post([first, second](GameScreen& s) {
    if (!s.hud_) return;
    const std::vector<fw::TextureRegion>& icons = Assets::getStatusSymbolIcons();
    const fw::TextureRegion* boost = icons.size() > 3 ? &icons[3] : nullptr;
    s.hud_->addTimerBarWithIcon("boost_ep", static_cast<float>(second), static_cast<float>(first), 0x66CCFF, boost);
  });
}

void GameScreen::onCreatureBar(int creatureId, int percent) {
  const float fraction = static_cast<float>(percent) / 100.0f;
  post([creatureId, fraction](GameScreen& s) {
    if (s.hud_) s.hud_->showCreatureBar(creatureId, fraction);
  });
}

void GameScreen::onChannelChat(const std::string& sender, const std::string& text) {
  post([sender, text](GameScreen& s) { s.routeChannelChat(sender, text); });
}

void GameScreen::routeChannelChat(const std::string& sender, const std::string& text) {
  struct Route {
    const char* prefix;
    void (GameUiPort::*addLine)(const std::string&);
    int speechKind;
  };
  static const Route kRoutes[] = {{"[Global] ", &GameUiPort::addGlobalChatLine, 3},
                                  {"[Party] ", &GameUiPort::addPartyChatLine, 5},
                                  {"[Trade] ", &GameUiPort::addTradeChatLine, 4}};
  for (const Route& route : kRoutes) {
    const std::string prefix = route.prefix;
    if (sender.rfind(prefix, 0) != 0) continue;
    if (hud_) (hud_.get()->*route.addLine)(after(sender, prefix.size()) + ": " + text);
    avatar_->setSpeech(sender, text, route.speechKind);
    return;
  }
  if (hud_) hud_->addPrivateChatLine(sender + ": " + text);
  avatar_->setSpeech(sender, text, 1);
}

void GameScreen::onChatLine(const std::string& sender, const std::string& text) {
  post([sender, text](GameScreen& s) {
    if (s.hud_) s.hud_->addGuildChatLine(sender + ": " + text);
    s.avatar_->setSpeech(sender, text, 2);
  });
}

void GameScreen::onChannelCommand(const std::string& command) {
  post([command](GameScreen& s) {
    if (s.hud_) s.hud_->applyChannelCommand(command);
  });
}

void GameScreen::onOwnMessageEcho(const std::string& text) {
  post([text](GameScreen& s) {
    const std::string own = s.settings_.getCharacterName();
    if (s.hud_) s.hud_->addLocalChatLine(own + ": " + text);
    s.avatar_->setSpeech(own, text, 0);
  });
}

void GameScreen::onStatusIconMask(int mask) {
  post([mask](GameScreen& s) {
    if (s.hud_) s.hud_->setStatusIconMask(mask);
  });
}

void GameScreen::onStepDuration(int millis) {
  post([millis](GameScreen& s) { s.avatar_->setStepDuration(millis); });
}

void GameScreen::onCreatureBars(int creatureId, int percentA, int percentB) {
  const float a = PlayerStatus::fraction(percentA, 100), b = PlayerStatus::fraction(percentB, 100);
  post([creatureId, a, b](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setBarFractions(a, b);
  });
}

void GameScreen::onCreatureBarA(int creatureId, int percent) {
  const float f = PlayerStatus::fraction(percent, 100);
  post([creatureId, f](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setBarFraction(f);
  });
}

void GameScreen::onCreatureBarsWithValue(int creatureId, int percentA, int percentC, int value) {
  post([creatureId, percentA, percentC, value](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) {
      c->setBarFractionsAndStatus(static_cast<float>(percentA) / 100.0f, static_cast<float>(percentC) / 100.0f,
                                  value);
    }
  });
}

void GameScreen::onCounterB(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->setCounterB(static_cast<int64_t>(value));
  });
}

void GameScreen::onCounterC(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->setCounterC(static_cast<int64_t>(value));
  });
}

void GameScreen::onCounterA(int64_t value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->setCounterA(value);
  });
}

void GameScreen::onWideStatusMask(int mask) {
  post([mask](GameScreen& s) {
    if (s.hud_) s.hud_->setWideStatusIcons(mask);
  });
}

void GameScreen::onHealthPair(int current, int maximum) {
  post([current, maximum](GameScreen& s) {
    PlayerStatus& player = s.world_->player();
    player.setMaxHealth(maximum);
    if (s.hud_) s.hud_->setHealth(current, maximum);
    player.setHealth(current);
    s.checkDeath(current);
  });
}

void GameScreen::onManaPair(int current, int maximum) {
  post([current, maximum](GameScreen& s) {
    PlayerStatus& player = s.world_->player();
    player.setMaxMana(maximum);
    if (s.hud_) s.hud_->setMana(current, maximum);
    player.setMana(current);
  });
}

void GameScreen::onLevelLabel(int level) {
  post([level](GameScreen& s) {
    if (s.hud_) s.hud_->setLevelLabel(level);
  });
}

void GameScreen::onScreenPreset(int preset, int) {
  post([preset](GameScreen& s) { s.world_->screenEffects().setColourFlash(preset); });
}

void GameScreen::onSkillSlot(int slot, int skillId, int value, int cooldownMillis) {
  post([=](GameScreen& s) {
    if (s.hud_) s.hud_->setSkillSlot(slot, skillId, value, cooldownMillis);
  });
}

void GameScreen::onSlotCooldown(int slot, int kind, int value) {
  post([=](GameScreen& s) {
    if (s.hud_) s.hud_->showSlotCooldown(slot, kind, value);
  });
}

void GameScreen::onAllSlots(const SlotValues& itemIds, const SlotValues& counts) {
  post([itemIds, counts](GameScreen& s) {
    s.world_->setAllSlotIds(itemIds.data(), itemIds.size());
    if (s.hud_) s.hud_->setAllSlots(itemIds, counts);
  });
}

void GameScreen::onSlotCleared(int slot) {
  post([slot](GameScreen& s) {
    s.world_->setSlotId(slot, 0);
    if (s.hud_) s.hud_->clearSlot(slot);
  });
}

void GameScreen::onSlot(int slot, int itemId, int count) {
  post([slot, itemId, count](GameScreen& s) {
    s.world_->setSlotId(slot, itemId);
    if (s.hud_) s.hud_->setSlot(slot, itemId, count);
  });
}

void GameScreen::onInfoText(const std::string& text) {
  post([text](GameScreen& s) {
    if (s.hud_) s.hud_->setInfoText(text);
  });
}

// ---------------------------------------------------------------- screen effects and popups

GameHudPort* GameScreen::getGameUI() { return hud_.get(); }

void GameScreen::setPurpleTint(bool on) { world_->screenEffects().setPurpleTint(on); }
void GameScreen::setRedTint(bool on) { world_->screenEffects().setRedTint(on); }
void GameScreen::setColorGrading(int strength, int preset) { world_->screenEffects().setColorGrading(strength, preset); }
void GameScreen::setWeatherMode(int mode) { world_->screenEffects().setWeatherMode(mode); }

void GameScreen::showTopMessage(const std::string& text) {
  if (stage_ && !disposed_) PopupMessageUpOverlay::show(*stage_, text);
}

void GameScreen::showPopupMessage(const std::string& text) {
  if (stage_ && !disposed_) PopupMessageOverlay::show(*stage_, text);
}

void GameScreen::showItemPopup(int imageId, int imageKind, const std::string& name, const std::string& rightText,
                               const std::string& description, bool closeButton) {
  if (stage_ && !disposed_) {
    ItemDiscoveredPopup::showPopup(*stage_, imageId, imageKind, name, rightText, description, settings_, closeButton);
  }
}

std::shared_ptr<NpcDialogView> GameScreen::showNpcDialogWindow(const std::string& npcName,
                                                               const std::vector<std::string>& textLines,
                                                               const std::vector<std::string>& replies,
                                                               std::function<void()> farewell,
                                                               std::function<void(int)> onReply,
                                                               std::function<void()> onClosed) {
  if (!stage_ || disposed_) return nullptr;
  return NpcDialogWindow::show(*stage_, settings_, npcName, textLines, replies, std::move(farewell),
                               std::move(onReply), std::move(onClosed));
}

void GameScreen::openOutfitShop(const OutfitShopOffer& offer, GameClient* client) {
  if (!stage_ || disposed_) return;
  auto window = OutfitShopWindow::show(*stage_, settings_, offer.title, offer.outfit, offer.partLists,
                                       offer.colourLists, client);
  // Held until the shop entry ends; a second shop closes the first.
  setOutfitShopWindow([window] { window->close(); });
}

// ---------------------------------------------------------------- window hosts

void GameScreen::beginShopEntry(const TilePosition& position) {
  endShopEntry();
  if (hud_) hud_->setHudBlocked(true);
  walk().shopEntryActive = true;
  walk().shopEntryStartMillis = monotonicMillis();
  const TilePosition target =
      hasUsableSprite(position) ? Directions::neighbourPosition(position, Directions::DOWN) : settings_.getPlayerPosition();
  const float ts = static_cast<float>(settings_.getTileSize());
  const float tx = static_cast<float>(target.getX()) * ts - cameraOffsetX_ * ts;
  const float ty = static_cast<float>(target.getY()) * ts - cameraOffsetY_ * ts;
  const float dx = tx - worldCamera_->position.x;
  const float dy = ty - worldCamera_->position.y;
  if (std::fabs(dx) < 0.5f && std::fabs(dy - ts) < 1.0f && !walk().gliding) {
    walk().stepLocked = false;
    walk().stepDirection = Directions::DOWN;
    avatar_->startWalking(2);
    const float seconds = std::max(0.001f, static_cast<float>(avatar_->getStepDuration()) / 1000.0f);
    walk().glideCarryX = walk().glideCarryY = 0;
    walk().glideTargetX = tx;
    walk().glideTargetY = ty;
    walk().glideSpeedX = dx / seconds;
    walk().glideSpeedY = dy / seconds;
    walk().glideRemaining = std::max(std::fabs(dx), std::fabs(dy));
    walk().stepCooldown = seconds;
    walk().gliding = true;
    walk().shopEntryGlide = true;
    return;
  }
  stopWalkingAndRecenter();
  if (hud_) hud_->setHudBlocked(false);
  walk().shopEntryActive = false;
  walk().stepLocked = false;
  walk().shopEntryGlide = false;
  avatar_->stopWalking();
}

void GameScreen::endShopEntry() {
  closeOutfitShopWindow();
  if (hud_) hud_->setHudBlocked(false);
  walk().shopEntryActive = false;
  walk().pendingShopTile.reset();
  walk().usableTarget.reset();
  walk().gliding = false;
  walk().stepLocked = false;
  walk().shopEntryGlide = false;
  stopWalkingAndRecenter();
}

void GameScreen::setOutfitShopWindow(std::function<void()> close) {
  if (outfitShopClose_) {
    std::function<void()> previous = std::move(outfitShopClose_);
    outfitShopClose_ = nullptr;
    try {
      previous();
    } catch (...) {
    }
  }
  outfitShopClose_ = std::move(close);
}

void GameScreen::closeOutfitShopWindow() { setOutfitShopWindow(nullptr); }

void GameScreen::onNpcDialogOpened() {
  if (!hud_) return;
  hud_->setNpcDialogOpen(true);
  std::weak_ptr<GameScreen> weak = weak_from_this();
  hud_->setNpcDialogEscapeAction([weak] {
    if (auto self = weak.lock()) self->sayGoodbyeToNpc();
  });
}

void GameScreen::onNpcDialogClosed() {
  if (!hud_) return;
  hud_->setNpcDialogOpen(false);
  hud_->setNpcDialogEscapeAction(nullptr);
}

void GameScreen::sayGoodbyeToNpc() {
  try {
    requests_->sendNpcReply(0);
  } catch (const std::exception& failure) {
    fw::Log::error("NpcChat", "Failed to send goodbye via ESC", failure);
  }
  closeNpcChat();
}

void GameScreen::closeNpcChat() {
  try {
    requests_->closeNpcDialog();
  } catch (const std::exception& failure) {
    fw::Log::error("NpcChat", "Failed to close NPC chat", failure);
  }
}

int GameScreen::firstFreeBackpackSlot() const { return world_->firstFreeBackpackSlot(); }

// ---------------------------------------------------------------- leaving the world

void GameScreen::onDisconnected() {
  post([](GameScreen& s) { s.handleConnectionLost(); });
}

void GameScreen::onDisconnectedAfterNotice(const std::string& notice) {
  post([notice](GameScreen& s) { s.showNoticeThenLeave(notice); });
}

void GameScreen::showNoticeThenLeave(const std::string& notice) {
  if (left_) return;
  // A logout, a death dialog already up or no text: the ordinary way out.
  const bool loggingOut = hud_ && hud_->isLoggingOut();
  if (loggingOut || world_->player().deathDialogShown || notice.empty() || !menus_) {
    handleConnectionLost();
    return;
  }
  // The close removes the notice's popup: it stays up as a dialog instead.
  std::weak_ptr<GameScreen> weak = weak_from_this();
  auto leaveNow = [weak] {
    if (auto self = weak.lock()) self->handleConnectionLost();
  };
  GameMenuBuilder builder = menus_->newBuilder();
  builder.addTextLine(notice, 0).setCloseButtonVisible(false).addFooterOption(1, translateOr("id_ok", "OK"), leaveNow);
  builder.setOnClose(leaveNow);
  menus_->dismiss();
  menus_->show(builder.build());
}

std::string GameScreen::translateOr(const std::string& key, const std::string& fallback) const {
  // The catalogue gives the key back for a text it does not have.
  std::string text = Assets::translate(settings_.getLanguage(), key);
  return text.empty() || text == key ? fallback : text;
}

void GameScreen::handleConnectionLost() {
  // Left already (the death dialog's disconnect reports the loss too).
  if (left_) return;
  if (hud_) {
    try {
      hud_->saveMinimapNow();
    } catch (...) {
    }
    // A deliberate logout: its own leaving follows.
    if (hud_->isLoggingOut()) return;
  }
  if (requests_->wasDeathMenuShown()) {
    goToMainMenu();
    return;
  }
  PlayerStatus& player = world_->player();
  if (player.playerDead || player.currentHealth <= 0) {
    showDeathDialog();
    return;
  }
  const std::string lost = Assets::translate(settings_.getLanguage(), "id_connection_to_game_server_lost");
  if (leaveHost_.reportOnConnectingScreen(lost)) {
    leave();
    return;
  }
  goToMainMenu();
}

void GameScreen::goToMainMenu() {
  if (menus_) menus_->dismiss();
  if (hud_) hud_->setHudBlocked(false);
  leaveHost_.showMainMenu();
  leave();
}

void GameScreen::leave() {
  if (left_) return;
  left_ = true;
  // The switch has happened; this screen's frame or a menu callback may
  // still be running, so it goes in a task of its own. The task holds the
  // screen: the game frees a replaced screen on its next frame, which may
  // come before the task.
  postHolding([](GameScreen& s) { s.dispose(); });
}

void GameScreen::leaveAfterLogout() {
  if (left_) return;
  // Next frame, so this frame ends with this screen.
  postHolding([](GameScreen& s) {
    if (!s.left_ && !s.disposed_) s.goToMainMenu();
  });
}

void GameScreen::checkDeath(int health) {
  PlayerStatus& player = world_->player();
  player.currentHealth = health;
  if (health > 0 || player.playerDead) return;
  player.playerDead = true;
  walk().stepLocked = true;
  player.shownHealth = player.healthFraction;
  player.shownMana = player.manaFraction;
  stopWalkingAndRecenter();
  if (hud_) hud_->setHudBlocked(true);
  showDeathDialog();
}

void GameScreen::showDeathDialog() {
  PlayerStatus& player = world_->player();
  if (player.deathDialogShown) return;
  player.deathDialogShown = true;
  if (!menus_) return;
  menus_->dismiss();
  const int n = std::uniform_int_distribution<int>(1, 6)(random_);
  const std::string message =
      translateOr("id_motivation_after_death_" + std::to_string(n), "Destiny awaits your return.");
  const std::string title = Assets::translate(settings_.getLanguage(), "id_you_died");
  const std::string button = translateOr("id_ok", "Exit");
  std::weak_ptr<GameScreen> weak = weak_from_this();
  auto leaveNow = [weak] {
    if (auto self = weak.lock()) self->leaveAfterDeath();
  };
  GameMenuBuilder builder = menus_->newBuilder();
  builder.setTitle(title).addTextLine(message, 0).setCloseButtonVisible(false).addFooterOption(1, button, leaveNow);
  builder.setOnClose(leaveNow);
  menus_->show(builder.build());
}

void GameScreen::leaveAfterDeath() {
  if (left_) return;
  try {
    requests_->disconnect();
  } catch (...) {
  }
  if (hud_) hud_->setHudBlocked(false);
  leaveHost_.showMainMenu();
  leave();
}

}  // namespace velmar
