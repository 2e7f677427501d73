/*
 * Carries out what the connections ask for by passing each request to the asset, audio, crash
 * report or screen code. The game reference supplies the settings and receives the new screens, so
 * it must outlive this object.
 */
#include "app/ClientNetworkHost.h"

#include "assets/Assets.h"
#include "core/AudioManager.h"
#include "app/ClientGame.h"
#include "app/CrashReporter.h"
#include "framework/scene/Table.h"
#include "game/GameScreen.h"
#include "ui/PopupMessageOverlay.h"
#include "ui/PopupMessageUpOverlay.h"
#include "core/ClientSettings.h"
#include "screens/ConnectingScreen.h"

namespace velmar {

std::string ClientNetworkHost::translate(const std::string& language, const std::string& key) {
  return Assets::translate(language, key);
}

void ClientNetworkHost::reloadAssets(const AssetReloadTask& task) { Assets::runReloadTask(task, game_.getSettings()); }

void ClientNetworkHost::stopMusic() { AudioManager::stopMusic(); }
void ClientNetworkHost::stopAllSounds() { AudioManager::stopAllSounds(); }
void ClientNetworkHost::playSound(int soundId) { AudioManager::playSound(soundId); }
void ClientNetworkHost::showConnectingScreen() {
  ClientSettings& settings = game_.getSettings();
  ConnectingScreen::showFor(game_, settings.getCharacterName(), settings.getWorldNumber());
}

void ClientNetworkHost::startDeferredCrashUpload(GameClient& client) { CrashReporter::startDeferredUpload(&client); }

namespace {

// Drops a popup at once, without its fade-out.
void removePopup(std::shared_ptr<fw::Table>& popup) {
  // The popup comes by reference so that reset clears the overlay's own currentPopup. It is
  // removed first, while the pointer still holds it.
  if (popup) popup->remove();
  popup.reset();
}

}  // namespace

void ClientNetworkHost::removePopups() {
  removePopup(PopupMessageOverlay::currentPopup);
  removePopup(PopupMessageUpOverlay::currentPopup);
}

void ClientNetworkHost::showGameScreen(GameClient& client) {
  // A copy, so a batch made below stays out of the game's shared options and the next game screen
  // gets a new one, unless the options already name a batch.
  GameScreenOptions options = game_.gameScreenOptions();
  if (!options.batch) options.batch = game_.newGameScreenBatch();
  game_.setScreen(GameScreen::create(game_, client, game_.getSettings(), std::move(options)));
}

}  // namespace velmar
