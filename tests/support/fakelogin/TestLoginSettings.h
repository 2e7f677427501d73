/*
 * Feeds a login from public fields that a test sets directly, with the overrides passing them
 * through unchanged. What the login writes back lands in the atomics and in the game host, where
 * the test can read it while the login is still running. The plain fields have no such protection,
 * so they must be set before another thread reads them.
 */
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "net/login/LoginClientSettings.h"

namespace velmar::test {

// Plain values standing in for the client settings of a login.
class TestLoginSettings : public LoginClientSettings {
 public:
  std::string language = "en";
  std::string deviceId = "desktop-test-device";
  // Makes getDeviceId throw, for testing a login on a device that yields no identifier.
  bool deviceIdFails = false;
  int protocolVersion = 17;
  std::string clientName = "velmar_client";
  int clientRevision = 22;
  int tileSize = 64;
  // Independent of defaultWorldNumber: after setDefaultWorldNumber(3) on a fresh object,
  // getWorldNumber still returns 1.
  std::atomic<int> worldNumber{1};
  std::atomic<int> defaultWorldNumber{200};
  std::atomic<bool> creating{false};
  std::string loginHost = "127.0.0.1";
  int loginPort = 9090;
  bool tls = false;
  int loginTlsPort = 9443;
  int dictionaryVersion = 40;
  // May also be emptied; getProxyRegion then returns no value, which is distinct from the text
  // "DIRECT".
  std::optional<std::string> proxyRegion = std::string("DIRECT");
  std::atomic<int> gamePort{9191};

  std::string getLanguage() const override { return language; }
  std::string getDeviceId() override {
    if (deviceIdFails) throw std::runtime_error("no device identifier");
    return deviceId;
  }
  int getProtocolVersion() const override { return protocolVersion; }
  std::string getClientName() const override { return clientName; }
  int getClientRevision() const override { return clientRevision; }
  int getTileSize() const override { return tileSize; }
  int getWorldNumber() const override { return worldNumber.load(); }
  int getDefaultWorldNumber() const override { return defaultWorldNumber.load(); }
  void setDefaultWorldNumber(int world) override { defaultWorldNumber.store(world); }
  void setGameHost(const std::string& host) override {
    std::lock_guard<std::mutex> lock(mutex_);
    gameHost_ = host;
  }
  std::string gameHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return gameHost_;
  }
  void setGamePort(int port) override { gamePort.store(port); }
  bool isCreatingCharacter() const override { return creating.load(); }
  void setCreatingCharacter(bool value) override { creating.store(value); }
  std::string getLoginHost() const override { return loginHost; }
  int getLoginPort() const override { return loginPort; }
  bool isTlsEnabled() const override { return tls; }
  int getLoginTlsPort() const override { return loginTlsPort; }
  int getDictionaryVersion() const override { return dictionaryVersion; }
  std::optional<std::string> getProxyRegion() const override { return proxyRegion; }

 private:
  mutable std::mutex mutex_;
  // A string cannot be a lock-free atomic, so the host is kept private behind the mutex. It reads
  // "localhost" until the login calls setGameHost.
  std::string gameHost_ = "localhost";
};

}  // namespace velmar::test
