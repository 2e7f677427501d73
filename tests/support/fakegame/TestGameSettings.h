/*
 * Supplies a game connection with settings that a test can set directly as public fields, and
 * records what the client reports back. Getters return the fields as they stand, so plain fields
 * should be set before another thread starts reading them. The flags that the client changes
 * through setters are atomic, and mutex_ guards the appends to the two recorded lists.
 */
#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/game/GameClientSettings.h"

namespace velmar::test {

// Plain values standing in for the client settings of a game connection.
class TestGameSettings : public GameClientSettings {
 public:
  std::string language = "en";
  std::string deviceId = "desktop-test-device";
  // Makes getDeviceId throw, to exercise a client that cannot obtain its identifier.
  bool deviceIdFails = false;
  std::string characterName = "Tester";
  std::string password = "scrambled";
  int vocationId = 1;
  int genderId = 2;
  int clientRevision = 22;
  int protocolVersion = 17;
  std::string clientName = "velmar_client";
  int pairCount = 14;
  bool localMapCache = false;
  int viewWidth = 15;
  int viewHeight = 11;
  std::atomic<bool> viewSizeLocked{false};
  // The width and height of each computeViewSize call, in call order; the margin is not kept.
  std::vector<std::pair<int, int>> computedViewSizes;
  std::atomic<bool> creating{false};
  bool tls = false;
  int tlsPort = 7443;
  int worldNumber = 1;
  int tileSize = 64;
  std::vector<CreatedCharacter> saved;

  std::string getLanguage() const override { return language; }
  std::string getDeviceId() override {
    if (deviceIdFails) throw std::runtime_error("no device identifier");
    return deviceId;
  }
  std::string getCharacterName() const override { return characterName; }
  std::string getPassword() const override { return password; }
  int getVocationId() const override { return vocationId; }
  int getGenderId() const override { return genderId; }
  int getClientRevision() const override { return clientRevision; }
  int getProtocolVersion() const override { return protocolVersion; }
  std::string getClientName() const override { return clientName; }
  int getCreateRequestPairCount() const override { return pairCount; }
  bool isLocalMapCacheEnabled() const override { return localMapCache; }
  int getViewWidthTiles() const override { return viewWidth; }
  int getViewHeightTiles() const override { return viewHeight; }
  void setViewSizeLocked(bool locked) override { viewSizeLocked.store(locked); }
  // Records the request without computing anything: viewWidth and viewHeight keep their values, so
  // the getters answer the same before and after.
  void computeViewSize(int width, int height, int margin) override {
    std::lock_guard<std::mutex> lock(mutex_);
    computedViewSizes.emplace_back(width, height);
  }
  bool isCreatingCharacter() const override { return creating.load(); }
  void setCreatingCharacter(bool value) override { creating.store(value); }
  bool isTlsEnabled() const override { return tls; }
  int getGameTlsPort() const override { return tlsPort; }
  int getWorldNumber() const override { return worldNumber; }
  int getTileSize() const override { return tileSize; }
  void addSavedCharacterAndSave(const CreatedCharacter& character) override {
    std::lock_guard<std::mutex> lock(mutex_);
    saved.push_back(character);
  }

 private:
  // Private, so a test reading computedViewSizes or saved takes no lock and should do so when the
  // client can no longer append.
  std::mutex mutex_;
};

}  // namespace velmar::test
