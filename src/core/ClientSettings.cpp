/*
 * Keeps settings and login state in atomics and two locked groups: textMutex_ covers texts, player
 * position, hooks and the password keeper, listMutex_ the saved characters. Setters that persist a
 * value store it, release their lock and only then save, because the mutexes are not recursive and
 * a save reads the settings back. Passwords that the credential store answers later come in
 * through restorePassword, which merges them into the list only where the entry is unchanged.
 * getDeviceId tries its sources in order and writes the winner back.
 */
#include "core/ClientSettings.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/ClientUtils.h"
#include "core/ConfigManager.h"
#include "core/MachineId.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"

namespace velmar {

namespace {

// Guards overrideSlot. Both are function-local statics built on first use, so the override can be
// set before any ClientSettings exists, whatever the order of static initialisation.
std::mutex& classMutex() {
  static std::mutex m;
  return m;
}

std::optional<std::string>& overrideSlot() {
  static std::optional<std::string> value;
  return value;
}

// Serialises getDeviceId, so two threads asking at once agree on one identifier.
std::mutex& deviceIdMutex() {
  static std::mutex m;
  return m;
}

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// The parameter is moved into config_, so the body must read config_ and not config. A malformed
// key is not handed on and leaves the key in ClientUtils as it was. The password keeper starts
// without a store until setCredentialStore brings one.
ClientSettings::ClientSettings(ClientConfig config)
    : config_(std::move(config)),
      machineIdSource_([] { return MachineId::get(); }),
      savedPasswords_(std::make_shared<SavedPasswords>(nullptr)) {
  // The wire form of passwords follows the configured key.
  if (ClientConfig::isValidScrambleKey(config_.scrambleKey)) ClientUtils::setScrambleKey(config_.scrambleKey);
}

ClientSettings::~ClientSettings() {
  // The store's thread refers to this: it is told to stop first.
  if (std::shared_ptr<SavedPasswords> passwords = getSavedPasswords()) passwords->shutdown();
}

void ClientSettings::save() { ConfigManager::save(*this); }

void ClientSettings::setLastMessageOfTheDayNumber(int32_t number) {
  lastMessageOfTheDayNumber_.store(number);
  save();
}

std::string ClientSettings::getLanguage() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return language_;
}

void ClientSettings::setLanguage(const std::string& code) {
  // The hook is copied under the lock but called after it, so that it may call getLanguage without
  // deadlocking. By then language_ already holds the new code.
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(textMutex_);
    language_ = code;
    hook = languageFontHook_;
  }
  if (hook) hook(code);
  save();
}

void ClientSettings::setLandscapeMode(bool landscape) {
  landscapeMode_.store(landscape);
  save();
}

void ClientSettings::setMobileZoomPercent(int32_t percent) {
  // For example, 250 is stored as 200 and 80 as 100.
  mobileZoomPercent_.store(std::clamp(percent, 100, 200));
  save();
}

void ClientSettings::setHpMpShownAsPercent(bool percent) {
  hpMpShowPercent_.store(percent);
  save();
}

void ClientSettings::setShowFps(bool show) {
  showFps_.store(show);
  save();
}

std::string ClientSettings::getProxyRegion() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return proxyRegion_;
}

void ClientSettings::setProxyRegion(const std::optional<std::string>& region) {
  {
    std::lock_guard<std::mutex> lock(textMutex_);
    // No region means "DIRECT", which differs from the "AUTO" a new object starts with.
    proxyRegion_ = region.value_or("DIRECT");
  }
  save();
}

void ClientSettings::setWindowWidth(int32_t width) {
  windowWidth_.store(width);
  save();
}

void ClientSettings::setWindowHeight(int32_t height) {
  windowHeight_.store(height);
  save();
}

// The volume setters do not save; a new volume reaches the stored settings with the next save that
// something else causes.
void ClientSettings::setMasterVolume(float volume) { masterVolume_.store(clampVolume(volume)); }
void ClientSettings::setSfxVolume(float volume) { sfxVolume_.store(clampVolume(volume)); }
void ClientSettings::setMusicVolume(float volume) { musicVolume_.store(clampVolume(volume)); }

std::vector<SavedCharacter> ClientSettings::getSavedCharacters() const {
  std::lock_guard<std::mutex> lock(listMutex_);
  return savedCharacters_;
}

size_t ClientSettings::getSavedCharacterCount() const {
  std::lock_guard<std::mutex> lock(listMutex_);
  return savedCharacters_.size();
}

void ClientSettings::addSavedCharacter(const SavedCharacter& character) {
  {
    std::lock_guard<std::mutex> lock(listMutex_);
    savedCharacters_.push_back(character);
  }
  save();
}

void ClientSettings::clearSavedCharacters() {
  {
    std::lock_guard<std::mutex> lock(listMutex_);
    savedCharacters_.clear();
  }
  save();
}

void ClientSettings::putSavedCharacter(int index, const SavedCharacter& character) {
  std::lock_guard<std::mutex> lock(listMutex_);
  // The negative test must come before the cast, which would turn -1 into a huge index. With three
  // entries, index 1 replaces the second, while 3 or -1 appends a fourth.
  if (index < 0 || static_cast<size_t>(index) >= savedCharacters_.size()) {
    savedCharacters_.push_back(character);
  } else {
    savedCharacters_[static_cast<size_t>(index)] = character;
  }
}

bool ClientSettings::removeSavedCharacter(int index) {
  std::lock_guard<std::mutex> lock(listMutex_);
  if (index < 0 || static_cast<size_t>(index) >= savedCharacters_.size()) return false;
  // Later entries move down by one, so an index a caller still holds may now mean another
  // character.
  savedCharacters_.erase(savedCharacters_.begin() + index);
  return true;
}

// The change must not call the other saved-character methods or anything that saves: they take
// listMutex_ again, and this thread already holds it.
void ClientSettings::editSavedCharacters(const std::function<void(std::vector<SavedCharacter>&)>& change) {
  std::lock_guard<std::mutex> lock(listMutex_);
  change(savedCharacters_);
}

void ClientSettings::setCredentialStore(std::shared_ptr<CredentialStore> store) {
  auto passwords = std::make_shared<SavedPasswords>(std::move(store));
  SavedPasswords::Listener listener;
  listener.restored = [this](const SavedCharacter& asRead, const std::string& storedForm) {
    restorePassword(asRead, storedForm);
  };
  listener.saveAgain = [this] { save(); };
  // The listener is in place before the new keeper is published below, so no other thread can
  // reach it without one.
  passwords->setListener(std::move(listener));
  std::shared_ptr<SavedPasswords> old;
  {
    std::lock_guard<std::mutex> lock(textMutex_);
    old = std::move(savedPasswords_);
    savedPasswords_ = std::move(passwords);
  }
  // Shut down outside the lock, so that nothing the old keeper does while stopping has to wait for
  // a textMutex_ held by this thread.
  if (old) old->shutdown();
}

// Puts a late password into the entry it was read for, found by comparing the whole entry and not
// by index, since the list may have shifted meanwhile. Of several equal entries only the first is
// filled.
void ClientSettings::restorePassword(const SavedCharacter& asRead, const std::string& storedForm) {
  bool applied = false;
  editSavedCharacters([&](std::vector<SavedCharacter>& list) {
    for (SavedCharacter& entry : list) {
      if (entry != asRead) continue;
      entry = asRead.withPassword(storedForm);
      applied = true;
      // Leaves only the lambda; the applied check after it still runs, once listMutex_ is free.
      return;
    }
  });
  // The player changed the entry meanwhile: the store follows that change.
  if (!applied) save();
}

// Returns a shared pointer, so the caller's keeper stays alive even if setCredentialStore replaces
// it during use.
std::shared_ptr<SavedPasswords> ClientSettings::getSavedPasswords() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return savedPasswords_;
}

std::string ClientSettings::getCharacterName() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return characterName_;
}

void ClientSettings::setCharacterName(const std::string& name) {
  std::lock_guard<std::mutex> lock(textMutex_);
  characterName_ = name;
}

std::string ClientSettings::getPassword() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return password_;
}

void ClientSettings::setPassword(const std::string& scrambled) {
  std::lock_guard<std::mutex> lock(textMutex_);
  password_ = scrambled;
}

std::string ClientSettings::getGameHost() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return gameHost_;
}

void ClientSettings::setGameHost(const std::string& host) {
  std::lock_guard<std::mutex> lock(textMutex_);
  gameHost_ = host;
}

// Each of these takes the lock separately, so three calls in a row can mix two positions. Use
// getPlayerPosition when the coordinates must belong together.
int32_t ClientSettings::getPlayerX() const { return getPlayerPosition().getX(); }
int32_t ClientSettings::getPlayerY() const { return getPlayerPosition().getY(); }
int32_t ClientSettings::getPlayerFloor() const { return getPlayerPosition().getFloor(); }

TilePosition ClientSettings::getPlayerPosition() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return {playerX_, playerY_, playerFloor_};
}

void ClientSettings::setPlayerPosition(int32_t x, int32_t y, int32_t floor) {
  std::lock_guard<std::mutex> lock(textMutex_);
  playerX_ = x;
  playerY_ = y;
  playerFloor_ = floor;
}

// Desktop example: 1468 x 918 pixels with 64-pixel tiles and a margin of 3 gives 23 + 6 = 29
// columns and 15 + 6 = 21 rows, both already odd. The mobile sizes ignore tile size and margin and
// end as 23 x 17 in landscape and 17 x 39 in portrait; a square screen counts as portrait.
void ClientSettings::computeViewSize(int32_t width, int32_t height, int32_t margin) {
  if (viewSizeLocked_.load()) return;
  bool mobile = fw::Application::hasCurrent() && fw::Application::current().isMobile();
  // Counted in 64 bits because a saturated 32-bit tile count plus twice the margin could overflow
  // an int.
  int64_t columns;
  int64_t rows;
  if (mobile) {
    if (height < width) {
      columns = 22;
      rows = 16;
    } else {
      columns = 16;
      rows = 39;
    }
  } else {
    // A tile size of zero or less counts as 1, which avoids dividing by zero.
    int32_t tile = std::max(1, getTileSize());
    columns = static_cast<int64_t>(fw::Numbers::toIntSaturating(std::ceil(static_cast<float>(width) / static_cast<float>(tile)))) +
              2 * static_cast<int64_t>(margin);
    rows = static_cast<int64_t>(fw::Numbers::toIntSaturating(std::ceil(static_cast<float>(height) / static_cast<float>(tile)))) +
           2 * static_cast<int64_t>(margin);
    // Both caps are odd, so the rounding up to odd below cannot push a capped count past them.
    columns = std::min<int64_t>(columns, 55);
    rows = std::min<int64_t>(rows, 41);
    // A margin can push the count below the 32-bit range; keep it there.
    columns = std::max<int64_t>(columns, INT32_MIN + 1);
    rows = std::max<int64_t>(rows, INT32_MIN + 1);
    fw::Log::info("VIEWCALC", "desktop sw=" + std::to_string(width) + " sh=" + std::to_string(height) +
                                  " ts=" + std::to_string(tile) + " viewX=" + std::to_string(columns) +
                                  " viewY=" + std::to_string(rows));
  }
  if (columns % 2 == 0) ++columns;
  if (rows % 2 == 0) ++rows;
  setViewWidthTiles(static_cast<int32_t>(columns));
  setViewHeightTiles(static_cast<int32_t>(rows));
}

// With 64-pixel tiles, 512 gives 1.0, 1000 about 1.95 and 1792 the upper limit of 3.5; values
// beyond either end are clamped.
void ClientSettings::setZoomFactor(float value) {
  int32_t tile = getTileSize();
  float t = tile > 0 ? static_cast<float>(tile) : 32.0f;
  zoomFactor_.store(std::clamp(value * 0.125f / t, 1.0f, 3.5f));
}

std::string ClientSettings::getStoredDeviceId() const {
  std::lock_guard<std::mutex> lock(textMutex_);
  return deviceId_;
}

std::string ClientSettings::getDeviceId() {
  // Held through the whole search, saving included, so neither the machine source nor anything a
  // save runs may call getDeviceId on this thread.
  std::lock_guard<std::mutex> serial(deviceIdMutex());
  std::optional<std::string> forced = getDeviceIdOverride();
  // An empty override counts as none, and the search goes on to the machine's identifier.
  if (forced && !forced->empty()) {
    // Writes only on a difference, so that repeated calls do not save the settings each time.
    if (*forced != getStoredDeviceId()) setDeviceId(*forced);
    return getStoredDeviceId();
  }
  std::function<std::optional<std::string>()> source;
  {
    std::lock_guard<std::mutex> lock(textMutex_);
    source = machineIdSource_;
  }
  // Called on a copy with textMutex_ released, so a slow source does not hold up readers of the
  // texts. An empty function counts as no answer.
  std::optional<std::string> machine = source ? source() : std::nullopt;
  if (machine) {
    if (*machine != getStoredDeviceId()) setDeviceId(*machine);
    return getStoredDeviceId();
  }
  std::string stored = getStoredDeviceId();
  // The placeholder is the same in every new settings object, so it must not pass for a real
  // identifier. Once a "dev-" one is stored, later calls return it here.
  if (!stored.empty() && stored != kDeviceIdPlaceholder) return stored;
  std::string made = "dev-" + randomUuid();
  setDeviceId(made);
  return made;
}

void ClientSettings::setDeviceId(const std::string& id) {
  {
    std::lock_guard<std::mutex> lock(textMutex_);
    deviceId_ = id;
  }
  save();
}

void ClientSettings::setMachineIdSource(std::function<std::optional<std::string>()> source) {
  std::lock_guard<std::mutex> lock(textMutex_);
  machineIdSource_ = std::move(source);
}

void ClientSettings::setLanguageFontHook(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(textMutex_);
  languageFontHook_ = std::move(hook);
}

void ClientSettings::setDeviceIdOverride(const std::optional<std::string>& id) {
  std::lock_guard<std::mutex> lock(classMutex());
  overrideSlot() = id;
}

std::optional<std::string> ClientSettings::getDeviceIdOverride() {
  std::lock_guard<std::mutex> lock(classMutex());
  return overrideSlot();
}

std::optional<std::string> ClientSettings::getHardwareInfo() { return std::nullopt; }

std::string ClientSettings::randomUuid() {
  unsigned char bytes[16];
  // A failure throws instead of falling back to weaker randomness; getDeviceId lets the exception
  // through, with nothing stored.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no cryptographic random source");
  // The high half of byte 6 becomes the version, 4: 0xA7 turns into 0x47.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 become the variant, binary 10: 0xFF turns into 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  // 32 hexadecimal digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

}  // namespace velmar
