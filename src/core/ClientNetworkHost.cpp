/*
 * Passes sound requests on to the static AudioManager and a client's address to CrashReporter for
 * a deferred upload; translate ignores its first argument and returns the key itself as the text.
 */
#include "core/ClientNetworkHost.h"

#include "core/AudioManager.h"
#include "core/CrashReporter.h"

namespace velmar {

std::string ClientNetworkHost::translate(const std::string&, const std::string& key) { return key; }

void ClientNetworkHost::stopMusic() { AudioManager::stopMusic(); }
void ClientNetworkHost::stopAllSounds() { AudioManager::stopAllSounds(); }
void ClientNetworkHost::playSound(int soundId) { AudioManager::playSound(soundId); }
void ClientNetworkHost::startDeferredCrashUpload(GameClient& client) { CrashReporter::startDeferredUpload(&client); }

}  // namespace velmar
