/*
 * Helpers for look types, stored passwords, number and link texts, and the sizes of the interface
 * and the window. The one piece of shared state is the scramble key, which keySlot holds, keyMutex
 * guards and setScrambleKey replaces. A password is scrambled with that key and then written as
 * binary digits; decoding reads the digits and scrambles once more, so both ends need the same
 * key. The size helpers fall back to fixed values when there are no settings, no nine-patch or no
 * desktop.
 */
#include "core/ClientUtils.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/ClientConfig.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/Application.h"
#include "framework/core/Numbers.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/NinePatch.h"

namespace velmar {

namespace {

// Both ends belong to a range: 2565 and 2578 match, 2564 does not. The first range starts right
// after 2561 to 2564, the look types that applyLookType maps to a vocation and gender.
constexpr std::array<std::pair<int32_t, int32_t>, 11> kEnlargedRanges{{
    {2565, 2578},
    {5121, 5142},
    {5377, 5392},
    {5633, 5653},
    {5889, 5906},
    {6145, 6162},
    {6401, 6412},
    {6657, 6673},
    {6913, 6918},
    {8449, 8452},
    {11265, 11314},
}};

std::mutex& keyMutex() {
  static std::mutex m;
  return m;
}

// Callers must hold keyMutex for as long as they use the reference. The configuration is read on
// the first call only, so a later change of the environment does not reach the key.
std::string& keySlot() {
  static std::string key = ClientConfig::fromEnvironment().scrambleKey;
  return key;
}

// Hands out a copy made under the lock, so one scramble uses a single key throughout even if
// another thread replaces it meanwhile.
std::string currentKey() {
  std::lock_guard<std::mutex> lock(keyMutex());
  return keySlot();
}

}  // namespace

bool ClientUtils::isEnlargedSprite(int32_t lookType) {
  for (const auto& [low, high] : kEnlargedRanges) {
    if (lookType >= low && lookType <= high) return true;
  }
  return false;
}

int32_t ClientUtils::lookTypeIconId(const std::string&, int32_t, int32_t lookType) {
  switch (lookType) {
    case 2562: return 530;
    case 2563: return 529;
    case 2564: return 531;
    default: return 528;
  }
}

void ClientUtils::applyLookType(int32_t lookType, ClientSettings* settings) {
  if (settings == nullptr) return;
  std::optional<std::string> vocation;
  std::optional<std::string> gender;
  // A look type not listed here leaves both values unset; the saved vocation and gender then stay,
  // but the entry is still written.
  switch (lookType) {
    case 2561: vocation = "warrior"; gender = "male"; break;
    case 2562: vocation = "wizard"; gender = "male"; break;
    case 2563: vocation = "warrior"; gender = "female"; break;
    case 2564: vocation = "wizard"; gender = "female"; break;
    default: break;
  }
  // No last login is passed, so a saved one is kept and an entry without one gets the current
  // local time.
  ConfigManager::upsertSavedCharacter(*settings, settings->getCharacterName(), settings->getWorldNumber(), vocation,
                                      gender, std::nullopt);
}

// The integer division pairs the values: 2 and 3 give 1, 14 and 15 give 7.
int32_t ClientUtils::outfitLayerGroup(int32_t subOutfit) { return subOutfit >= 2 && subOutfit <= 15 ? subOutfit / 2 : -1; }

std::string ClientUtils::scramble(std::string_view text) { return scramble(text, currentKey()); }

// A key character has eight bits, so only the low byte of a unit changes. Surrogate halves stay
// surrogate halves, and the result survives the trip through UTF-8. For example, 0x61 with key
// character 0x42 gives 0x23, and 0x23 with 0x42 gives 0x61 again.
std::string ClientUtils::scramble(std::string_view text, const std::string& key) {
  if (text.empty()) return {};
  // The modulo below needs a key length above zero. Empty text has already returned, so it is
  // accepted with any key.
  if (key.empty()) throw std::invalid_argument("empty scramble key");
  std::u16string units = fw::TextUtil::toUtf16(text);
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(static_cast<unsigned char>(key[i % key.size()])));
  }
  return fw::TextUtil::fromUtf16(units);
}

// The check comes before the assignment, so a rejected key leaves the present one in use.
void ClientUtils::setScrambleKey(const std::string& key) {
  if (!ClientConfig::isValidScrambleKey(key)) throw std::invalid_argument("scramble key must be 14 letters A to Z");
  std::lock_guard<std::mutex> lock(keyMutex());
  keySlot() = key;
}

namespace {

// The highest of the chosen bits comes first. Unit 0x0141 becomes 0000000101000001 with 16 bits,
// but 01000001 with 8, where its upper byte is lost.
std::string binaryGroups(std::string_view password, int bits) {
  std::u16string units = fw::TextUtil::toUtf16(ClientUtils::scramble(password));
  std::string out;
  out.reserve(units.size() * bits);
  for (char16_t unit : units) {
    for (int bit = bits - 1; bit >= 0; --bit) out += ((unit >> bit) & 1) != 0 ? '1' : '0';
  }
  return out;
}

// Each digit shifts the unit left and enters at the bottom, so 01000001 gives 0x41. Empty input is
// zero groups and gives no units, which lets an empty stored password decode to empty text.
std::u16string readBinaryGroups(std::string_view digits, size_t bits) {
  if (digits.size() % bits != 0) {
    throw std::invalid_argument("stored password is not whole groups of " + std::to_string(bits) + " digits");
  }
  std::u16string units;
  units.reserve(digits.size() / bits);
  for (size_t i = 0; i < digits.size(); i += bits) {
    char16_t unit = 0;
    for (size_t j = 0; j < bits; ++j) {
      char c = digits[i + j];
      if (c != '0' && c != '1') throw std::invalid_argument("stored password holds a character other than 0 and 1");
      unit = static_cast<char16_t>((unit << 1) | (c == '1' ? 1 : 0));
    }
    units.push_back(unit);
  }
  return units;
}

}  // namespace

std::string ClientUtils::encodeStoredPassword(std::string_view password) {
  if (password.empty()) return {};
  return std::string(kStoredPasswordMarker) + binaryGroups(password, 16);
}

std::string ClientUtils::encodeLegacyStoredPassword(std::string_view password) { return binaryGroups(password, 8); }

std::string ClientUtils::decodeStoredPassword(std::string_view stored) {
  // The marker begins with a letter, which the older form cannot contain, so the prefix alone
  // tells the two forms apart.
  const bool current = stored.substr(0, kStoredPasswordMarker.size()) == kStoredPasswordMarker;
  std::u16string units = current ? readBinaryGroups(stored.substr(kStoredPasswordMarker.size()), 16)
                                 : readBinaryGroups(stored, 8);
  return scramble(fw::TextUtil::fromUtf16(units));
}

std::string ClientUtils::capitalizeFirst(std::string_view text) {
  std::string trimmed = fw::TextUtil::trim(text);
  if (trimmed.empty()) return trimmed;
  int32_t length = static_cast<int32_t>(trimmed.size());
  int32_t end = 0;
  UChar32 first;
  // Moves end past the first code point, however many bytes it has; ill-formed UTF-8 makes first
  // negative and the text is returned as trimmed.
  U8_NEXT(reinterpret_cast<const uint8_t*>(trimmed.data()), end, length, first);
  if (first < 0 || !u_isalpha(first)) return trimmed;
  UChar32 upper = u_toupper(first);
  char buffer[U8_MAX_LENGTH];
  int32_t written = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<uint8_t*>(buffer), written, U8_MAX_LENGTH, upper, error);
  if (error) return trimmed;
  // The upper-case letter may take a different number of bytes, so the text is rebuilt rather than
  // changed in place.
  return std::string(buffer, static_cast<size_t>(written)) + trimmed.substr(static_cast<size_t>(end));
}

std::string ClientUtils::formatCompactNumber(int64_t n) {
  if (n < 1000) return std::to_string(n);
  // 1949 gives 1k, because 949 times 100 is below 95000; 1950 reaches it and gives 2k.
  const char* suffix = "k";
  int64_t divisor = 1000;
  if (n >= 1'000'000'000) {
    suffix = "B";
    divisor = 1'000'000'000;
  } else if (n >= 1'000'000) {
    suffix = "M";
    divisor = 1'000'000;
  }
  // Exact: the remainder is below 10^9, so times 100 cannot overflow.
  int64_t whole = n / divisor + ((n % divisor) * 100 >= divisor * 95 ? 1 : 0);
  return std::to_string(whole) + suffix;
}

std::optional<std::string> ClientUtils::normalizeUrl(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string url = fw::TextUtil::trim(*text);
  if (url.empty()) return std::nullopt;
  // Text without a scheme gets https; an http link keeps its own scheme.
  if (url.find("://") == std::string::npos) url = "https://" + url;
  std::string lower = fw::TextUtil::toLowerAscii(url);
  if (!fw::TextUtil::startsWith(lower, "http://") && !fw::TextUtil::startsWith(lower, "https://")) return std::nullopt;
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    if (c == ' ') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

float ClientUtils::baseUiSize(const ClientSettings* settings) {
  return settings == nullptr ? 37.0f : static_cast<float>(settings->getTileSize());
}

// Tile size 64 gives 35.2 and is raised to 37; tile size 100 gives 55.
float ClientUtils::compactUiSize(const ClientSettings* settings) { return std::max(37.0f, 0.55f * baseUiSize(settings)); }

float ClientUtils::borderWidthOf(float size) {
  return std::max(2.0f, static_cast<float>(fw::Numbers::roundHalfUp(size * 0.04f)));
}

float ClientUtils::totalHeightOf(const fw::NinePatch* patch, float fallback) {
  if (patch == nullptr) return fallback;
  try {
    return patch->getTopHeight() + patch->getBottomHeight();
  } catch (...) {
    return fallback;
  }
}

void ClientUtils::setDesktopWindowLimits(int32_t width, int32_t height) {
  try {
    if (!fw::Application::hasCurrent()) return;
    fw::DesktopFacilities* desktop = fw::Application::current().desktop();
    if (desktop == nullptr) return;
    // The arguments only choose between the two modes; the limits themselves are fixed.
    bool resizable = !(width == 640 && height == 360);
    desktop->setWindowResizable(resizable);
    if (resizable) {
      desktop->setWindowSizeLimits(640, 360, -1, -1);
    } else {
      desktop->setWindowSizeLimits(640, 360, 640, 360);
    }
  } catch (...) {
    // The window keeps its limits.
  }
}

fw::Vector2 ClientUtils::recommendedWindowSize(int32_t step, float fraction, float aspect) {
  int32_t w = 0;
  int32_t h = 0;
  try {
    if (fw::Application::hasCurrent()) {
      if (fw::DesktopFacilities* desktop = fw::Application::current().desktop()) {
        fw::DisplayMode mode = desktop->getDisplayMode();
        w = mode.width;
        h = mode.height;
      }
    }
  } catch (...) {
    // Clears a half-read display mode, so the overload below falls back to its default display.
    w = 0;
    h = 0;
  }
  return recommendedWindowSize(step, fraction, aspect, w, h);
}

fw::Vector2 ClientUtils::recommendedWindowSize(int32_t step, float fraction, float aspect, int32_t displayWidth,
                                               int32_t displayHeight) {
  if (displayWidth <= 0 || displayHeight < 0) {
    displayWidth = 1920;
    displayHeight = 1080;
  }
  float maxW = static_cast<float>(displayWidth) * fraction;
  float maxH = static_cast<float>(displayHeight) * fraction;
  float ratio;
  if (aspect > 0.01f) {
    ratio = aspect;
  } else if (displayHeight != 0) {
    ratio = static_cast<float>(displayWidth) / static_cast<float>(displayHeight);
  } else {
    ratio = 16.0f / 9.0f;
  }
  // The full width is tried first, and the height takes over if the result is too tall. Half of
  // 1920 x 1080 with aspect 1 gives 960 x 960, then 540 x 540.
  float w = maxW;
  float h = w / ratio;
  if (h > maxH) {
    h = maxH;
    w = h * ratio;
  }
  // A step below 1 would divide by zero or turn the rounding around. The minimum is applied after
  // the rounding and wins over step and aspect: 540 x 540 with step 100 becomes 500 x 500, then
  // 640 x 500.
  int32_t s = std::max(1, step);
  int32_t width = std::max(640, fw::Numbers::toIntSaturating(std::trunc(w)) / s * s);
  int32_t height = std::max(360, fw::Numbers::toIntSaturating(std::trunc(h)) / s * s);
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace velmar
