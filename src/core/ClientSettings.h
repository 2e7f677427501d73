#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ClientConfig.h"
#include "core/CredentialStore.h"
#include "core/SavedCharacter.h"
#include "core/SavedPasswords.h"
#include "core/TilePosition.h"

namespace velmar {

// The client's state outside the screens: persisted settings (kept by
// ConfigManager), the state of the current login, fixed parameters of the
// client and its protocol. Created once at start-up and shared by every
// screen and connection.
//
// Threads: the render thread owns it, but connection and worker threads read
// the hosts, ports and device identifier and write the game host, port,
// default world and player position, so every value is read and written
// whole (atomics, or a lock for texts). The saved-character list is changed
// only through the operations here, under the lock that a save's snapshot
// takes too.
class ClientSettings {
 public:
  // The identifier stored until a real one is known; 15 decimal digits.
  static constexpr const char* kDeviceIdPlaceholder = "100000000000000";

  // Sizing of the central panel of the screens before the world.
  static constexpr float frontPanelWidthFraction = 0.65f;
  static constexpr float frontPanelHeightFraction = 0.9f;
  static constexpr float frontPanelMaxWidth = 1100.0f;
  static constexpr float frontPanelMaxHeight = 820.0f;

  // Also makes the config's scramble key the one ClientUtils::scramble uses.
  explicit ClientSettings(ClientConfig config = ClientConfig::fromEnvironment());
  // Abandons what the credential store was still asked (see SavedPasswords::shutdown).
  ~ClientSettings();
  ClientSettings(const ClientSettings&) = delete;
  ClientSettings& operator=(const ClientSettings&) = delete;

  const ClientConfig& getConfig() const { return config_; }

  // --- persisted (setters marked "saves" end with ConfigManager::save) ---
  int32_t getLastMessageOfTheDayNumber() const { return lastMessageOfTheDayNumber_.load(); }
  void setLastMessageOfTheDayNumber(int32_t number);  // saves
  std::string getLanguage() const;
  void setLanguage(const std::string& code);  // applies the language's font, then saves
  bool isCircleBarsEnabled() const { return circleBarsEnabled_.load(); }
  void setCircleBarsEnabled(bool enabled) { circleBarsEnabled_.store(enabled); }
  bool isQuestIndicatorEnabled() const { return questIndicatorEnabled_.load(); }
  void setQuestIndicatorEnabled(bool enabled) { questIndicatorEnabled_.store(enabled); }
  bool isShowCreatureLevels() const { return showCreatureLevels_.load(); }
  void setShowCreatureLevels(bool show) { showCreatureLevels_.store(show); }
  bool isLandscapeMode() const { return landscapeMode_.load(); }
  void setLandscapeMode(bool landscape);  // saves
  int32_t getMobileZoomPercent() const { return mobileZoomPercent_.load(); }
  void setMobileZoomPercent(int32_t percent);  // clamps to 100..200, saves
  bool isLandscapeHudMirrored() const { return landscapeHudMirrored_.load(); }
  void setLandscapeHudMirrored(bool mirrored) { landscapeHudMirrored_.store(mirrored); }
  bool isJoystickOutsideHud() const { return joystickOutsideHud_.load(); }
  void setJoystickOutsideHud(bool outside) { joystickOutsideHud_.store(outside); }
  bool isHpMpShownAsPercent() const { return hpMpShowPercent_.load(); }
  void setHpMpShownAsPercent(bool percent);  // saves
  bool isShowFps() const { return showFps_.load(); }
  void setShowFps(bool show);  // saves
  // "AUTO", "DIRECT" or a relay region's name.
  std::string getProxyRegion() const;
  void setProxyRegion(const std::optional<std::string>& region);  // none stores "DIRECT"; saves
  int32_t getWindowWidth() const { return windowWidth_.load(); }
  void setWindowWidth(int32_t width);  // saves
  int32_t getWindowHeight() const { return windowHeight_.load(); }
  void setWindowHeight(int32_t height);  // saves
  float getMasterVolume() const { return masterVolume_.load(); }
  void setMasterVolume(float volume);  // clamps to 0..1
  float getSfxVolume() const { return sfxVolume_.load(); }
  void setSfxVolume(float volume);  // clamps to 0..1
  float getMusicVolume() const { return musicVolume_.load(); }
  void setMusicVolume(float volume);  // clamps to 0..1
  int32_t getTileSize() const { return tileSize_.load(); }
  void setTileSize(int32_t size) { tileSize_.store(size); }

  // Saved characters. A copy of the list as it stands.
  std::vector<SavedCharacter> getSavedCharacters() const;
  size_t getSavedCharacterCount() const;
  void addSavedCharacter(const SavedCharacter& character);  // appends, saves
  void clearSavedCharacters();                              // saves
  // Replaces the entry at the index; an index outside the list appends. Does not save.
  void putSavedCharacter(int index, const SavedCharacter& character);
  // False when there is no such entry. Does not save.
  bool removeSavedCharacter(int index);
  // Runs the change on the list under its lock (keep it short). Does not save.
  void editSavedCharacters(const std::function<void(std::vector<SavedCharacter>&)>& change);

  // Where saved passwords are kept (none: for this session only). The
  // store is called on a thread of its own; a password it answers later is
  // put into the entry read without it, and the settings saved as needed.
  void setCredentialStore(std::shared_ptr<CredentialStore> store);
  std::shared_ptr<SavedPasswords> getSavedPasswords() const;

  // --- login state (never saved) ---
  std::string getCharacterName() const;
  void setCharacterName(const std::string& name);
  // The scrambled form (ClientUtils::scramble) the game server expects.
  std::string getPassword() const;
  void setPassword(const std::string& scrambled);
  int32_t getWorldNumber() const { return worldNumber_.load(); }
  void setWorldNumber(int32_t world) { worldNumber_.store(world); }
  int32_t getDefaultWorldNumber() const { return defaultWorldNumber_.load(); }
  void setDefaultWorldNumber(int32_t world) { defaultWorldNumber_.store(world); }
  int32_t getVocationId() const { return vocationId_.load(); }
  void setVocationId(int32_t id) { vocationId_.store(id); }
  int32_t getGenderId() const { return genderId_.load(); }
  void setGenderId(int32_t id) { genderId_.store(id); }
  bool isCreatingCharacter() const { return creatingCharacter_.load(); }
  void setCreatingCharacter(bool creating) { creatingCharacter_.store(creating); }
  std::string getGameHost() const;
  void setGameHost(const std::string& host);
  int32_t getGamePort() const { return gamePort_.load(); }
  void setGamePort(int32_t port) { gamePort_.store(port); }
  int32_t getPlayerX() const;
  int32_t getPlayerY() const;
  int32_t getPlayerFloor() const;
  TilePosition getPlayerPosition() const;
  void setPlayerPosition(int32_t x, int32_t y, int32_t floor);
  int32_t getViewWidthTiles() const { return viewWidthTiles_.load(); }
  void setViewWidthTiles(int32_t tiles) { viewWidthTiles_.store(tiles); }
  int32_t getViewHeightTiles() const { return viewHeightTiles_.load(); }
  void setViewHeightTiles(int32_t tiles) { viewHeightTiles_.store(tiles); }
  // While set, computeViewSize changes nothing.
  void setViewSizeLocked(bool locked) { viewSizeLocked_.store(locked); }
  bool isViewSizeLocked() const { return viewSizeLocked_.load(); }
  // A fixed size on phones and tablets; on the desktop the screen in tiles
  // plus the margin on each side, capped at 55 x 41. Always odd.
  void computeViewSize(int32_t width, int32_t height, int32_t margin);
  float getZoomFactor() const { return zoomFactor_.load(); }
  // value x 0.125 / tile size (32 without one), clamped to 1.0..3.5.
  void setZoomFactor(float value);

  // The launcher's identifier, else the machine's, else a stored one, else a
  // new "dev-" one; any that differs from the stored one is stored and
  // saved. Throws when no random source is available for a new one.
  std::string getDeviceId();
  void setDeviceId(const std::string& id);  // saves
  // Where the machine's identifier comes from (MachineId::get unless replaced).
  void setMachineIdSource(std::function<std::optional<std::string>()> source);
  // Called by setLanguage before it saves: the asset catalogue's font switch.
  void setLanguageFontHook(std::function<void(const std::string&)> hook);

  // --- fixed ---
  std::string getLoginHost() const { return config_.loginHost; }
  int32_t getLoginPort() const { return config_.loginPort; }
  int32_t getLoginTlsPort() const { return 9443; }
  int32_t getGameTlsPort() const { return 9444; }
  bool isTlsEnabled() const { return false; }
  bool isLocalMapCacheEnabled() const { return false; }
  bool isAutoMobileResolution() const { return true; }
  std::string getClientName() const { return "velmar_client"; }
  int32_t getClientRevision() const { return 22; }
  int32_t getProtocolVersion() const { return 17; }
  int32_t getDictionaryVersion() const { return 40; }
  int32_t getCreateRequestPairCount() const { return 14; }

  // --- class-wide ---
  // Set by the platform launcher before the settings exist; wins over every other source.
  static void setDeviceIdOverride(const std::optional<std::string>& id);
  static std::optional<std::string> getDeviceIdOverride();
  // Read by the crash report; nothing sets it.
  static std::optional<std::string> getHardwareInfo();

  // A new version-4 UUID from the cryptographic random source, lower-case.
  static std::string randomUuid();

 private:
  void save();
  std::string getStoredDeviceId() const;

  const ClientConfig config_;

  mutable std::mutex textMutex_;
  std::string language_ = "en";
  std::string proxyRegion_ = "AUTO";
  std::string characterName_;
  std::string password_;
  std::string gameHost_ = "localhost";
  std::string deviceId_ = kDeviceIdPlaceholder;
  int32_t playerX_ = 0;
  int32_t playerY_ = 0;
  int32_t playerFloor_ = 0;
  std::function<std::optional<std::string>()> machineIdSource_;
  std::function<void(const std::string&)> languageFontHook_;
  std::shared_ptr<SavedPasswords> savedPasswords_;
  void restorePassword(const SavedCharacter& asRead, const std::string& storedForm);

  mutable std::mutex listMutex_;
  std::vector<SavedCharacter> savedCharacters_;

  std::atomic<int32_t> lastMessageOfTheDayNumber_{0};
  std::atomic<bool> circleBarsEnabled_{true};
  std::atomic<bool> questIndicatorEnabled_{true};
  std::atomic<bool> showCreatureLevels_{false};
  std::atomic<bool> landscapeMode_{false};
  std::atomic<int32_t> mobileZoomPercent_{150};
  std::atomic<bool> landscapeHudMirrored_{false};
  std::atomic<bool> joystickOutsideHud_{false};
  std::atomic<bool> hpMpShowPercent_{false};
  std::atomic<bool> showFps_{false};
  std::atomic<int32_t> windowWidth_{1468};
  std::atomic<int32_t> windowHeight_{918};
  std::atomic<float> masterVolume_{0.35f};
  std::atomic<float> sfxVolume_{0.35f};
  std::atomic<float> musicVolume_{0.35f};
  std::atomic<int32_t> tileSize_{64};

  std::atomic<int32_t> worldNumber_{0};
  std::atomic<int32_t> defaultWorldNumber_{200};
  std::atomic<int32_t> vocationId_{0};
  std::atomic<int32_t> genderId_{0};
  std::atomic<bool> creatingCharacter_{false};
  std::atomic<int32_t> gamePort_{9191};
  std::atomic<int32_t> viewWidthTiles_{29};
  std::atomic<int32_t> viewHeightTiles_{21};
  std::atomic<bool> viewSizeLocked_{false};
  std::atomic<float> zoomFactor_{1.4f};
};

}  // namespace velmar
