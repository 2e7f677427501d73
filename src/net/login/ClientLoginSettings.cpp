/*
 * Answers the login connection's questions by forwarding them to the shared ClientSettings, which
 * must outlive this object. Nothing is cached here, so reads ask that object anew and the setters
 * write straight through to it. The login host is the one value that draws on both the settings
 * and the server configuration.
 */
#include "net/login/ClientLoginSettings.h"

#include "core/ClientSettings.h"

namespace velmar {

std::string ClientLoginSettings::getLanguage() const { return settings_.getLanguage(); }
std::string ClientLoginSettings::getDeviceId() { return settings_.getDeviceId(); }
int ClientLoginSettings::getProtocolVersion() const { return settings_.getProtocolVersion(); }
std::string ClientLoginSettings::getClientName() const { return settings_.getClientName(); }
int ClientLoginSettings::getClientRevision() const { return settings_.getClientRevision(); }
int ClientLoginSettings::getTileSize() const { return settings_.getTileSize(); }
int ClientLoginSettings::getWorldNumber() const { return settings_.getWorldNumber(); }
int ClientLoginSettings::getDefaultWorldNumber() const { return settings_.getDefaultWorldNumber(); }
void ClientLoginSettings::setDefaultWorldNumber(int world) { settings_.setDefaultWorldNumber(world); }
void ClientLoginSettings::setGameHost(const std::string& host) { settings_.setGameHost(host); }
void ClientLoginSettings::setGamePort(int port) { settings_.setGamePort(port); }
bool ClientLoginSettings::isCreatingCharacter() const { return settings_.isCreatingCharacter(); }
void ClientLoginSettings::setCreatingCharacter(bool creating) { settings_.setCreatingCharacter(creating); }
// A host in the player's settings wins; only an empty one falls back to servers_.loginHost. The
// choice is made on each call, so a changed setting counts from the next connect.
std::string ClientLoginSettings::getLoginHost() const {
  std::string host = settings_.getLoginHost();
  return host.empty() ? servers_.loginHost : host;
}
int ClientLoginSettings::getDictionaryVersion() const { return settings_.getDictionaryVersion(); }
std::optional<std::string> ClientLoginSettings::getProxyRegion() const { return settings_.getProxyRegion(); }

}  // namespace velmar
