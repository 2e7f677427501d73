#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ExperienceCurve.h"
#include "framework/graphics/Vector2.h"

namespace fw {
class NinePatch;
}  // namespace fw

namespace velmar {

class ClientSettings;

// Small operations shared across the client. Any thread, unless noted.
class ClientUtils {
 public:
  // Scale of the user interface's scaled screen viewport on phones and tablets.
  static constexpr float mobileUiScale = 1.6f;
  static constexpr float uiDensityScale = mobileUiScale;

  // Look types drawn as one whole creature sprite instead of a layered
  // outfit; on the wire such a look type carries no outfit block.
  static bool isEnlargedSprite(int32_t lookType);
  static bool isEnlargedSpriteId(int32_t lookType) { return isEnlargedSprite(lookType); }
  static bool isSingleSpriteLook(int32_t lookType) { return isEnlargedSprite(lookType); }

  // Portrait icon of the player's look type; the first two arguments are unused.
  static int32_t lookTypeIconId(const std::string& unused, int32_t unusedNumber, int32_t lookType);
  static int32_t lookTypeIconIdFor(const std::string& unused, int32_t unusedNumber, int32_t lookType) {
    return lookTypeIconId(unused, unusedNumber, lookType);
  }
  // Records the vocation and gender of the player's look type on the
  // current character's saved entry (and saves). No settings, nothing.
  static void applyLookType(int32_t lookType, ClientSettings* settings);
  static void applyPlayerLookType(int32_t lookType, ClientSettings* settings) { applyLookType(lookType, settings); }
  // The sub-outfit number of values 2 to 15 (value / 2); -1 otherwise.
  static int32_t outfitLayerGroup(int32_t subOutfit);
  static int32_t outfitLayerGroupOf(int32_t subOutfit) { return outfitLayerGroup(subOutfit); }
  // Experience needed for a level, from the experience curve.
  static int64_t experienceForLevel(int32_t level) { return ExperienceCurve::experienceForLevel(level); }

  // Each UTF-16 code unit exclusive-or the key character at its position
  // modulo the key length; its own inverse. The form the game server expects.
  static std::string scramble(std::string_view text);
  static std::string scramble(std::string_view text, const std::string& key);
  // The key scramble uses: the configured one (ClientConfig) unless replaced.
  // Throws std::invalid_argument for a key that is not 14 letters A to Z.
  static void setScrambleKey(const std::string& key);
  // The stored form of a password: the version marker, then each scrambled
  // UTF-16 code unit as 16 binary digits, so every character survives.
  static constexpr std::string_view kStoredPasswordMarker = "v2:";
  static std::string encodeStoredPassword(std::string_view password);
  // The older stored form: only each scrambled unit's low 8 bits as 8 binary
  // digits (characters from U+0100 up do not survive). Still read, and
  // recognised by the crash report redactor; never written.
  static std::string encodeLegacyStoredPassword(std::string_view password);
  // Reads both forms. Throws std::invalid_argument unless the text is whole
  // groups of binary digits of its form.
  static std::string decodeStoredPassword(std::string_view stored);

  // Trimmed; a first letter (any script) upper-cased.
  static std::string capitalizeFirst(std::string_view text);
  // 999, 1k, 2M, 1B: the whole part, plus one from 95 % of the divisor up.
  static std::string formatCompactNumber(int64_t n);
  // An https link, or none for empty text or another scheme.
  static std::optional<std::string> normalizeUrl(const std::optional<std::string>& text);

  // Size rules of the user interface.
  static float baseUiSize(const ClientSettings* settings);
  static float baseUiSizeFor(const ClientSettings* settings) { return baseUiSize(settings); }
  static float compactUiSize(const ClientSettings* settings);
  static float compactUiSizeFor(const ClientSettings* settings) { return compactUiSize(settings); }
  static float borderWidthOf(float size);
  static float borderWidthFor(float size) { return borderWidthOf(size); }
  // Top plus bottom border heights of a nine-patch; the fallback without one.
  static float totalHeightOf(const fw::NinePatch* patch, float fallback);
  static float totalHeightFor(const fw::NinePatch* patch, float fallback) { return totalHeightOf(patch, fallback); }

  // Desktop window: resizable with a 640 x 360 minimum, unless the size is
  // exactly 640 x 360. Nothing where there is no desktop window.
  static void setDesktopWindowLimits(int32_t width, int32_t height);
  static void applyWindowLimits(int32_t width, int32_t height) { setDesktopWindowLimits(width, height); }
  // A window size fitting the display (1920 x 1080 when unknown), in whole
  // steps, at least 640 x 360.
  static fw::Vector2 recommendedWindowSize(int32_t step, float fraction, float aspect);
  // The same from a given display size (0 x 0 when unknown).
  static fw::Vector2 recommendedWindowSize(int32_t step, float fraction, float aspect, int32_t displayWidth,
                                           int32_t displayHeight);
};

}  // namespace velmar
