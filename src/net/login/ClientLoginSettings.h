#pragma once

#include "net/login/LoginClientSettings.h"
#include "net/login/ServerConfig.h"

namespace velmar {

class ClientSettings;

// The login connection's view of the client settings. The server ports and
// the TLS switch come from the server configuration, so a build or a test
// can move them without touching the player's settings.
class ClientLoginSettings : public LoginClientSettings {
 public:
  ClientLoginSettings(ClientSettings& settings, ServerConfig servers = ServerConfig())
      : settings_(settings), servers_(std::move(servers)) {}

  std::string getLanguage() const override;
  std::string getDeviceId() override;
  int getProtocolVersion() const override;
  std::string getClientName() const override;
  int getClientRevision() const override;
  int getTileSize() const override;
  int getWorldNumber() const override;
  int getDefaultWorldNumber() const override;
  void setDefaultWorldNumber(int world) override;
  void setGameHost(const std::string& host) override;
  void setGamePort(int port) override;
  bool isCreatingCharacter() const override;
  void setCreatingCharacter(bool creating) override;
  std::string getLoginHost() const override;
  int getLoginPort() const override { return servers_.loginPort; }
  bool isTlsEnabled() const override { return servers_.tlsEnabled; }
  int getLoginTlsPort() const override { return servers_.loginTlsPort; }
  int getDictionaryVersion() const override;
  std::optional<std::string> getProxyRegion() const override;

 private:
  ClientSettings& settings_;
  ServerConfig servers_;
};

}  // namespace velmar
