/*
 * Gives the login code its view of ClientSettings by passing each call straight to settings_. No
 * value is cached, so a getter reflects the settings at the moment of the call and a setter
 * changes them at once.
 */
#include "net/ClientSettingsLoginView.h"

#include "core/ClientSettings.h"

namespace velmar {

std::string ClientSettingsLoginView::getLanguage() const { return settings_.getLanguage(); }
// Unlike the other getters this one is not const, so it cannot be called through a const view.
std::string ClientSettingsLoginView::getDeviceId() { return settings_.getDeviceId(); }
int ClientSettingsLoginView::getProtocolVersion() const { return settings_.getProtocolVersion(); }
std::string ClientSettingsLoginView::getClientName() const { return settings_.getClientName(); }
int ClientSettingsLoginView::getClientRevision() const { return settings_.getClientRevision(); }
int ClientSettingsLoginView::getTileSize() const { return settings_.getTileSize(); }
int ClientSettingsLoginView::getWorldNumber() const { return settings_.getWorldNumber(); }
int ClientSettingsLoginView::getDefaultWorldNumber() const { return settings_.getDefaultWorldNumber(); }
void ClientSettingsLoginView::setDefaultWorldNumber(int world) { settings_.setDefaultWorldNumber(world); }
// Host and port are set separately; a change of game server needs both calls, and between them the
// pair is mixed.
void ClientSettingsLoginView::setGameHost(const std::string& host) { settings_.setGameHost(host); }
void ClientSettingsLoginView::setGamePort(int port) { settings_.setGamePort(port); }
bool ClientSettingsLoginView::isCreatingCharacter() const { return settings_.isCreatingCharacter(); }
void ClientSettingsLoginView::setCreatingCharacter(bool creating) { settings_.setCreatingCharacter(creating); }
std::string ClientSettingsLoginView::getLoginHost() const { return settings_.getLoginHost(); }
int ClientSettingsLoginView::getLoginPort() const { return settings_.getLoginPort(); }
// The flag does not change what getLoginPort returns; the caller has to choose between the two
// ports.
bool ClientSettingsLoginView::isTlsEnabled() const { return settings_.isTlsEnabled(); }
int ClientSettingsLoginView::getLoginTlsPort() const { return settings_.getLoginTlsPort(); }
int ClientSettingsLoginView::getDictionaryVersion() const { return settings_.getDictionaryVersion(); }
// An absent region is passed on as an empty optional, not as an empty string.
std::optional<std::string> ClientSettingsLoginView::getProxyRegion() const { return settings_.getProxyRegion(); }

}  // namespace velmar
