/*
 * Runs the screen's frame and keeps cameras, viewports and layout in step with the window. A frame
 * first advances movement and navigation, then draws the world, the overlays and last the stage
 * with the HUD, so later layers cover earlier ones. makeWorldPasses builds the batch and passes
 * that drawing uses without a check, so it must come before the first frame, and it needs the
 * Movement object itself. resize takes a touch or a desktop path by mobileMode_, and both end by
 * centring the camera on the player.
 */
#include "game/GameScreen.h"

#include <cmath>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/AudioManager.h"
#include "core/KeyBindings.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/graphics/GlContext.h"
#include "framework/graphics/GroupingBatch.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "game/Movement.h"
#include "game/NavigationGuide.h"
#include "hud/frame/ItemDiscoveredPopup.h"
#include "ui/GameMenuOverlay.h"
#include "render/CreaturePass.h"
#include "render/FloatingTextLayer.h"
#include "render/FrameLights.h"
#include "render/PlayerAvatar.h"
#include "render/ScreenOverlays.h"
#include "render/WorldPass.h"
#include "ui/PopupMessageUpOverlay.h"
#include "world/Creature.h"
#include "world/GameClientRequests.h"
#include "world/GameUiPort.h"
#include "world/WorldState.h"

namespace velmar {

// ---------------------------------------------------------------- frame and layout

void GameScreen::render(float delta) {
  clockSeconds_ += delta;
  if (disposed_) return;
  logHitch();
  // Happens once, and only while the player stands still, because a pause for loading would show
  // as a stutter in the middle of a step.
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
  // With nothing focused the cast of a null pointer gives null, which counts as not typing. The
  // flag must be known before stepWorldLogic, which receives it.
  const bool textFocused = stage_ && dynamic_cast<fw::TextField*>(stage_->getKeyboardFocus()) != nullptr;
  KeyBindings::ensureLoaded();
  stepWorldLogic(delta, textFocused);

  // Without a current GL context only the clear is skipped; the rest of the frame still runs.
  if (fw::GlContext::isCurrent()) fw::GlContext::clear(0, 0, 0, 1);
  // Checked before drawing, so the HUD is laid out for the present stage size within this frame.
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

// Within render this is read after stepWorldLogic, so the figures are drawn with this frame's walk
// state.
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

// Logs slow frames during the first kHitchWindowSeconds of the screen's clock. It measures the
// time between its own calls instead of relying on the frame delta.
void GameScreen::logHitch() {
  const int64_t now = fw::Time::nanoTime();
  // Zero means no frame has been timed yet, so the first call only stores its time.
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
  // The world is drawn through a viewport of its own, so the stage's has to be applied again
  // before the stage is drawn.
  stage_->getViewport().apply();
  if (statusTable_) statusTable_->toFront();
  stage_->act(delta);
  // These calls come after act, so actors added during it are covered too. Their order sets the
  // stacking: among siblings, the one raised last ends on top.
  if (GameMenuOverlay::isOpen()) GameMenuOverlay::bringToFront();
  ItemDiscoveredPopup::bringPinnedToFront();
  PopupMessageUpOverlay::bringToFront();
  stage_->draw();
}

void GameScreen::updateFpsLabel(float delta) {
  if (!fpsLabel_) return;
  // Tested every frame, so switching the setting off hides the label at once. Switching it on
  // shows the label only when the next refresh is due, since the elapsed time grows only while the
  // setting is on.
  if (!settings_.isShowFps()) {
    if (fpsLabel_->isVisible()) fpsLabel_->setVisible(false);
    return;
  }
  fpsElapsed_ += delta;
  if (fpsElapsed_ < kFpsRefreshSeconds) return;
  fpsElapsed_ = 0;
  const int fps = app_->getFramesPerSecond();
  // A rate of 0 would divide by zero, so it gives 0 ms; 60 frames per second give 16.67, rounded
  // to 17.
  const int frameMs = fps < 1 ? 0 : static_cast<int>(std::lround(1000.0 / fps));
  int ping = 0;
  // A ping that cannot be read shows as 0 and does not end the frame.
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
  // Compared in whole units, so a change from 1280.4 to 1280.9 causes no new layout.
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
  // The lower bound of 1 keeps a tile size of zero or less away from the grouping batch.
  worldBatch_ = std::make_unique<fw::GroupingBatch>(*batch_, static_cast<float>(std::max(1, settings_.getTileSize())));
  // Without a UI font there is no floating text layer, and the scene below receives a null pointer
  // for it.
  if (std::shared_ptr<fw::BitmapFont> font = Assets::getUiFont()) {
    floatingTexts_ = std::make_unique<FloatingTextLayer>(std::move(font));
  }
  overlays_ = std::make_unique<ScreenOverlays>(options_.weatherSeed != 0 ? options_.weatherSeed : random_());
  creaturePass_ = std::make_unique<CreaturePass>(*world_, passPools_, *avatar_, settings_);
  // Assembled after the creature pass and the overlays because it dereferences both; it also takes
  // the navigation and walk state from movement_.
  WorldPass::Scene scene{*world_,         movement_->navigation(), walk(),        *avatar_,
                         settings_,       *worldCamera_,           *worldViewport_, *screenCamera_,
                         *creaturePass_,  floatingTexts_.get(),         *overlays_};
  worldPass_ = std::make_unique<WorldPass>(scene, mobileMode_);
  worldPass_->setGlowTexture(glowTexture_);
}

void GameScreen::applyMobileLayout(int width, int height) {
  if (!mobileMode_) return;
  // A square window counts as portrait.
  landscape_ = height < width;
  // A higher zoom percentage shows more tiles: portrait gives 7 at 100 percent and 10.5 at 150.
  visibleTilesAcross_ = static_cast<float>(settings_.getMobileZoomPercent()) / 100.0f * (landscape_ ? 11.0f : 7.0f);
  mobileCameraOffsetX_ = -0.5f;
  mobileCameraOffsetY_ = landscape_ ? -1.0f : -3.0f;
  cameraOffsetX_ = mobileCameraOffsetX_;
  cameraOffsetY_ = mobileCameraOffsetY_;
  // The avatar gets the camera's offset with the sign reversed: -3 in portrait becomes 3. The two
  // must change together.
  avatar_->setScreenOffsetX(-mobileCameraOffsetX_);
  avatar_->setScreenOffsetY(-mobileCameraOffsetY_);
}

void GameScreen::applyDesktopViewScale() {
  if (mobileMode_) return;
  // The stored window size wins; the application's size fills in only where the stored one is not
  // positive.
  int w = settings_.getWindowWidth() > 0 ? settings_.getWindowWidth() : app_->getWidth();
  int h = settings_.getWindowHeight() > 0 ? settings_.getWindowHeight() : app_->getHeight();
  if (w <= 0 || h <= 0) return;
  // Windows at least kMinWorldWidth wide keep zoom 1. If that width were 1280, a 640-pixel window
  // would get zoom 2 and a stage twice its size in both directions.
  const float zoom = std::max(1.0f, kMinWorldWidth / static_cast<float>(w));
  worldCamera_->zoom = zoom;
  worldCamera_->update();
  stageViewport_->setScaling(fw::Scaling::fit);
  stageViewport_->setWorldSize(static_cast<float>(w) * zoom, static_cast<float>(h) * zoom);
  stageViewport_->update(app_->getWidth(), app_->getHeight(), true);
}

void GameScreen::resize(int width, int height) {
  // A zero width would otherwise reach the division in the touch branch.
  if (width < 1 || height < 1 || disposed_) return;
  if (mobileMode_) {
    // Kept before applyMobileLayout overwrites it, to tell a rotation from an ordinary resize.
    const bool wasLandscape = landscape_;
    applyMobileLayout(width, height);
    const float worldWidth = visibleTilesAcross_ * static_cast<float>(settings_.getTileSize());
    // The world takes the window's proportions, so the fill scaling has nothing to crop: 7 tiles
    // of 32 make it 224 wide, and a 1080 by 2160 window then makes it 448 high.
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
    // The old tile counts are kept for comparison: client info is sent only if the new window size
    // gives a different count, so dragging an edge by a few pixels need not send anything.
    const int tilesWide = settings_.getViewWidthTiles(), tilesHigh = settings_.getViewHeightTiles();
    settings_.setViewSizeLocked(false);
    settings_.computeViewSize(width, height, kViewMargin);
    if (settings_.getViewWidthTiles() != tilesWide || settings_.getViewHeightTiles() != tilesHigh) {
      // A failed send is logged and the resize goes on, because the viewports below still have to
      // be updated.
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
  // Comes after both branches, since they set the scaling and world size this update works from.
  stageViewport_->update(width, height, true);
  screenCamera_->setToOrtho(false, static_cast<float>(width), static_cast<float>(height));
  screenCamera_->update();
  if (mobileMode_ && settings_.isLocalMapCacheEnabled()) {
    if (!Assets::getClientMapCache()) Assets::loadClientMap(settings_);
    const TilePosition p = settings_.getPlayerPosition();
    reloadTilesAround(p.getX(), p.getY(), p.getFloor());
  }
  // Done last because the viewport updates above can move the camera, and the reload should not
  // leave it off the player.
  centerCameraOnPlayer();
}

void GameScreen::centerCameraOnPlayer() { movement_->centerCamera(); }

// Asks for the character info again until the outfit arrives or the retry limit is reached. The
// first wait lasts kFirstOutfitRetrySeconds, the later ones kOutfitRetrySeconds.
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

}  // namespace velmar
