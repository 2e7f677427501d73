#include "app/ClientNetworkHost.h"

#include "assets/Assets.h"
#include "core/AudioManager.h"
#include "app/ClientGame.h"
#include "app/CrashReporter.h"

namespace velmar {

std::string ClientNetworkHost::translate(const std::string& language, const std::string& key) {
  return Assets::translate(language, key);
}

void ClientNetworkHost::reloadAssets(const AssetReloadTask& task) { Assets::runReloadTask(task, game_.getSettings()); }

void ClientNetworkHost::stopMusic() { AudioManager::stopMusic(); }
void ClientNetworkHost::stopAllSounds() { AudioManager::stopAllSounds(); }
void ClientNetworkHost::playSound(int soundId) { AudioManager::playSound(soundId); }
void ClientNetworkHost::startDeferredCrashUpload(GameClient& client) { CrashReporter::startDeferredUpload(&client); }

}  // namespace velmar
