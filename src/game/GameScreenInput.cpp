/*
 * Connects the screen to its Movement object: walking, target and navigation calls are passed
 * straight on, and makeMovement builds that object from the screen's parts and callbacks. The
 * other work is turning tile positions into stage coordinates, for the tile menu and for the frame
 * over an NPC. Both take the same path: a world point goes through the world camera and viewport
 * to screen pixels, has its y flipped and is then converted by the stage. The forwarding calls use
 * movement_ without a check, so makeMovement has to run before them.
 */
#include "game/GameScreen.h"

#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/graphics/ScalingViewport.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"
#include "game/Movement.h"
#include "game/NavigationGuide.h"
#include "game/TargetFollower.h"
#include "game/TileMenu.h"
#include "ui/GameMenuOverlay.h"
#include "render/PlayerAvatar.h"
#include "world/GameClientRequests.h"
#include "world/GameUiPort.h"
#include "world/WorldState.h"

namespace velmar {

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

// Hands out the live state, not a copy: checkDeath locks stepping by writing stepLocked through
// this reference.
WalkState& GameScreen::walk() { return movement_->walk(); }
bool GameScreen::hasTarget() const { return movement_->target().hasTarget(); }
bool GameScreen::isGliding() const { return movement_->walk().gliding; }
bool GameScreen::isStepLocked() const { return movement_->walk().stepLocked; }
bool GameScreen::isShopEntryActive() const { return movement_->walk().shopEntryActive; }

void GameScreen::openTileMenu(const TilePosition& tile, bool reachable, bool hasItem, bool known) {
  const float tileSize = static_cast<float>(settings_.getTileSize());
  // The anchor is the tile's centre in world units: with 32-pixel tiles, tile (3, 2) gives (112,
  // 80).
  fw::Vector3 anchor(static_cast<float>(tile.getX()) * tileSize + tileSize / 2,
                     static_cast<float>(tile.getY()) * tileSize + tileSize / 2, 0);
  worldCamera_->project(anchor, static_cast<float>(worldViewport_->getScreenX()),
                        static_cast<float>(worldViewport_->getScreenY()),
                        static_cast<float>(worldViewport_->getScreenWidth()),
                        static_cast<float>(worldViewport_->getScreenHeight()));
  // project leaves y counted from the bottom of the window, while the stage conversion expects it
  // from the top, hence height minus y.
  fw::Vector2 at =
      stage_->screenToStageCoordinates(fw::Vector2(anchor.x, static_cast<float>(app_->getHeight()) - anchor.y));
  tileMenu_->open(tile, reachable, hasItem, known, movement_->occupancy().creatureOnTile(tile), at.x, at.y, tileSize);
}

void GameScreen::closeTileMenu() { tileMenu_->close(); }

void GameScreen::stepWorldLogic(float delta, bool textFocused) { movement_->stepWorldLogic(delta, textFocused); }

void GameScreen::makeMovement() {
  // World, avatar, requests, camera and application are dereferenced here, so they must exist by
  // now.
  MovementContext context{*world_, settings_, *avatar_, *requests_, *worldCamera_, app_->getInput()};
  // The callbacks capture the screen and read its members when they are called, so a HUD created
  // later and changed camera offsets are still seen. They must not be called once the screen is
  // gone.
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
  // Any earlier Movement is destroyed here, along with the state walk() referred to.
  // makeWorldPasses takes the navigation and walk state from this object, so it has to run
  // afterwards.
  movement_ = std::make_unique<Movement>(std::move(context));
}

// The frame over the NPC's tile: the tile's centre through the world
// camera into stage coordinates, less half a tile.
void GameScreen::placeNpcTalkFrame(bool visible, float worldX, float worldY) {
  if (!npcTalkFrame_) return;
  npcTalkFrame_->setVisible(visible);
  if (!visible) return;
  const float tileSize = static_cast<float>(settings_.getTileSize());
  // worldX and worldY are world units, not tile indices as in openTileMenu: (96, 64) with 32-pixel
  // tiles gives the centre (112, 80).
  fw::Vector3 point(worldX + tileSize / 2, worldY + tileSize / 2, 0);
  worldCamera_->project(point, static_cast<float>(worldViewport_->getScreenX()),
                        static_cast<float>(worldViewport_->getScreenY()),
                        static_cast<float>(worldViewport_->getScreenWidth()),
                        static_cast<float>(worldViewport_->getScreenHeight()));
  fw::Vector2 stagePoint =
      stage_->screenToStageCoordinates(fw::Vector2(point.x, static_cast<float>(app_->getHeight()) - point.y));
  npcTalkFrame_->setSize(tileSize, tileSize);
  npcTalkFrame_->setPosition(stagePoint.x - tileSize / 2, stagePoint.y - tileSize / 2);
  // Raised on each visible placement, so that siblings added since the last one do not cover the
  // frame.
  npcTalkFrame_->toFront();
}

}  // namespace velmar
