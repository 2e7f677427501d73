/*
 * Adapts a ClientSettings object to the LoginClientSettings interface, so code written against
 * that interface needs no knowledge of the full settings class. The view has no data of its own
 * beyond a reference to the settings.
 */
#pragma once

#include "net/LoginClientSettings.h"

namespace velmar {

// A forward declaration is enough here because the class only holds a reference.
class ClientSettings;

// The login connection's view of the client settings.
class ClientSettingsLoginView : public LoginClientSettings {
 public:
  explicit ClientSettingsLoginView(ClientSettings& settings) : settings_(settings) {}

  std::string getLanguage() const override;
  // The only getter that is not const, so it can't be called through a const view.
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
  int getLoginPort() const override;
  bool isTlsEnabled() const override;
  int getLoginTlsPort() const override;
  int getDictionaryVersion() const override;
  std::optional<std::string> getProxyRegion() const override;

 private:
  // Not owned: the settings must outlive the view, and copies of a view share them.
  ClientSettings& settings_;
};

}  // namespace velmar
