#include "game/GameScreen.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "game/GameLeaveHost.h"
#include "game/Movement.h"
#include "net/menus/GameMenuBuilder.h"
#include "net/menus/GameMenuPresenter.h"
#include "world/GameClientRequests.h"
#include "world/GameUiPort.h"
#include "world/WorldState.h"

namespace velmar {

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
