#pragma once

#include <optional>
#include <string>

namespace velmar {

// What the login connection, the pack transfer and the relay routing read
// and change of the client settings.
class LoginClientSettings {
 public:
  virtual ~LoginClientSettings() = default;

  virtual std::string getLanguage() const = 0;
  // May throw when no identifier can be made; the login then goes without one.
  virtual std::string getDeviceId() = 0;
  virtual int getProtocolVersion() const = 0;
  virtual std::string getClientName() const = 0;
  virtual int getClientRevision() const = 0;
  virtual int getTileSize() const = 0;
  virtual int getWorldNumber() const = 0;
  virtual int getDefaultWorldNumber() const = 0;
  virtual void setDefaultWorldNumber(int world) = 0;
  virtual void setGameHost(const std::string& host) = 0;
  virtual void setGamePort(int port) = 0;
  virtual bool isCreatingCharacter() const = 0;
  virtual void setCreatingCharacter(bool creating) = 0;
  virtual std::string getLoginHost() const = 0;
  virtual int getLoginPort() const = 0;
  virtual bool isTlsEnabled() const = 0;
  virtual int getLoginTlsPort() const = 0;
  virtual int getDictionaryVersion() const = 0;
  // "AUTO", "DIRECT", a relay region, or none.
  virtual std::optional<std::string> getProxyRegion() const = 0;
};

}  // namespace velmar
