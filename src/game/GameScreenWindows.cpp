/*
 * Connects the game screen to its windows, popups and tints, and takes the player through entering
 * and leaving a shop tile. Popups and windows are placed on the stage and skipped when there is no
 * stage or the screen is disposed. beginShopEntry clears any earlier entry, then either glides the
 * view one tile down or gives the controls back at once; endShopEntry resets the walk state that
 * an entry uses. The outfit shop window is kept only as a closing function, so opening, replacing
 * and closing it all pass through setOutfitShopWindow.
 */
#include "game/GameScreen.h"

#include <cmath>

#include "core/ClientSettings.h"
#include "core/Directions.h"
#include "framework/core/Log.h"
#include "framework/graphics/OrthographicCamera.h"
#include "framework/scene/Stage.h"
#include "game/Movement.h"
#include "net/game/GameClient.h"
#include "hud/frame/ItemDiscoveredPopup.h"
#include "render/PlayerAvatar.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"
#include "world/GameClientRequests.h"
#include "world/GameUiPort.h"
#include "world/WorldState.h"
#include "net/windows/OutfitShopOffer.h"
#include "windows/NpcDialogWindow.h"
#include "windows/OutfitShopWindow.h"

namespace velmar {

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
  // With no stage the caller gets null and none of the three callbacks will ever run, so nothing
  // may depend on onClosed in that case.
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
  // Clearing the earlier entry comes first because it resets the same walk fields and HUD block
  // that are set just below.
  endShopEntry();
  if (hud_) hud_->setHudBlocked(true);
  walk().shopEntryActive = true;
  walk().shopEntryStartMillis = monotonicMillis();
  // A usable position leads to the tile beneath it; otherwise the goal is the tile the player is
  // stored on, which needs no glide once the camera is centred there.
  const TilePosition target =
      hasUsableSprite(position) ? Directions::neighbourPosition(position, Directions::DOWN) : settings_.getPlayerPosition();
  const float ts = static_cast<float>(settings_.getTileSize());
  const float tx = static_cast<float>(target.getX()) * ts - cameraOffsetX_ * ts;
  const float ty = static_cast<float>(target.getY()) * ts - cameraOffsetY_ * ts;
  const float dx = tx - worldCamera_->position.x;
  const float dy = ty - worldCamera_->position.y;
  // The glide runs only if the goal lies one tile straight down from the camera. With 32-pixel
  // tiles that means dx near 0 and dy near 32; a step duration of 400 ms then gives a downward
  // speed of 80 pixels per second.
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
  // No fitting glide, so the entry ends here and the HUD block and step lock set for it are
  // released.
  stopWalkingAndRecenter();
  if (hud_) hud_->setHudBlocked(false);
  walk().shopEntryActive = false;
  walk().stepLocked = false;
  walk().shopEntryGlide = false;
  avatar_->stopWalking();
}

// Can be called when no entry is running: with no window held the close does nothing, and the
// remaining lines only reset state.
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
    // The closer is moved out and the member emptied before the call, so a close that leads back
    // here finds nothing to close again. Exceptions are swallowed so that the new closer is stored
    // in any case.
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
  // The HUD stores this action and the screen holds the HUD, so a strong pointer here would keep
  // both alive in a cycle.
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
  // A failed goodbye is logged and the chat is closed all the same, so Escape does not leave the
  // player stuck in the dialog.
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

}  // namespace velmar
