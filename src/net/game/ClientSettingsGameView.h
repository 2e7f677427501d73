#pragma once

#include "net/game/GameClientSettings.h"
#include "net/login/ServerConfig.h"

namespace velmar {

class ClientSettings;

// The game connection's view of the client settings. The TLS switch and
// port come from the server configuration, as for the login connection.
class ClientSettingsGameView : public GameClientSettings {
 public:
  explicit ClientSettingsGameView(ClientSettings& settings, ServerConfig servers = ServerConfig())
      : settings_(settings), servers_(std::move(servers)) {}

  std::string getLanguage() const override;
  std::string getDeviceId() override;
  std::string getCharacterName() const override;
  std::string getPassword() const override;
  int getVocationId() const override;
  int getGenderId() const override;
  int getClientRevision() const override;
  int getProtocolVersion() const override;
  std::string getClientName() const override;
  int getCreateRequestPairCount() const override;
  bool isLocalMapCacheEnabled() const override;
  int getViewWidthTiles() const override;
  int getViewHeightTiles() const override;
  void setViewSizeLocked(bool locked) override;
  void computeViewSize(int width, int height, int margin) override;
  bool isCreatingCharacter() const override;
  void setCreatingCharacter(bool creating) override;
  bool isTlsEnabled() const override;
  int getGameTlsPort() const override;
  int getWorldNumber() const override;
  int getTileSize() const override;
  // Capitalises the name and adds the entry, which saves the settings.
  void addSavedCharacterAndSave(const CreatedCharacter& character) override;

 private:
  ClientSettings& settings_;
  ServerConfig servers_;
};

}  // namespace velmar
