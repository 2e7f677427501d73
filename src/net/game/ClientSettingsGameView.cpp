/*
 * Answers the game connection's questions about settings by passing them to two sources. The TLS
 * switch and port come from a ServerConfig held by value, so they stay as they were at
 * construction. Nearly everything else is read from the shared ClientSettings on each call, so a
 * change there shows at the next read. That object is held by reference and must outlive this
 * view.
 */
#include "net/game/ClientSettingsGameView.h"

#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "core/SavedCharacter.h"

namespace velmar {

std::string ClientSettingsGameView::getLanguage() const { return settings_.getLanguage(); }
std::string ClientSettingsGameView::getDeviceId() { return settings_.getDeviceId(); }
std::string ClientSettingsGameView::getCharacterName() const { return settings_.getCharacterName(); }
std::string ClientSettingsGameView::getPassword() const { return settings_.getPassword(); }
int ClientSettingsGameView::getVocationId() const { return settings_.getVocationId(); }
int ClientSettingsGameView::getGenderId() const { return settings_.getGenderId(); }
int ClientSettingsGameView::getClientRevision() const { return settings_.getClientRevision(); }
int ClientSettingsGameView::getProtocolVersion() const { return settings_.getProtocolVersion(); }
std::string ClientSettingsGameView::getClientName() const { return settings_.getClientName(); }
int ClientSettingsGameView::getCreateRequestPairCount() const { return settings_.getCreateRequestPairCount(); }
bool ClientSettingsGameView::isLocalMapCacheEnabled() const { return settings_.isLocalMapCacheEnabled(); }
int ClientSettingsGameView::getViewWidthTiles() const { return settings_.getViewWidthTiles(); }
int ClientSettingsGameView::getViewHeightTiles() const { return settings_.getViewHeightTiles(); }
void ClientSettingsGameView::setViewSizeLocked(bool locked) { settings_.setViewSizeLocked(locked); }
void ClientSettingsGameView::computeViewSize(int width, int height, int margin) {
  settings_.computeViewSize(width, height, margin);
}
bool ClientSettingsGameView::isCreatingCharacter() const { return settings_.isCreatingCharacter(); }
void ClientSettingsGameView::setCreatingCharacter(bool creating) { settings_.setCreatingCharacter(creating); }
// Taken from the server configuration, not from settings_. When it is true, runConnection connects
// to getGameTlsPort instead of the port handed to connect.
bool ClientSettingsGameView::isTlsEnabled() const { return servers_.tlsEnabled; }
int ClientSettingsGameView::getGameTlsPort() const { return servers_.gameTlsPort; }
int ClientSettingsGameView::getWorldNumber() const { return settings_.getWorldNumber(); }
int ClientSettingsGameView::getTileSize() const { return settings_.getTileSize(); }

// Turns the connection's plain record into a SavedCharacter, whose constructor takes its values by
// position, so the order here matters. Only the name is altered on the way; the other fields pass
// through as given.
void ClientSettingsGameView::addSavedCharacterAndSave(const CreatedCharacter& c) {
  settings_.addSavedCharacter(SavedCharacter(c.version, ClientUtils::capitalizeFirst(c.name), c.password,
                                             c.worldNumber, c.level, c.lastLogin, c.vocation, c.gender,
                                             c.savePassword));
}

}  // namespace velmar
