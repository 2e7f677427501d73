/*
 * Turns mode, percent and row numbers into target strengths, leaving the current strengths alone,
 * and checks positions and light ids against the fixed zone tables.
 */
#include "world/ScreenEffects.h"

#include <algorithm>

namespace velmar {

void ScreenEffects::setWeatherMode(int mode) {
  if (mode >= 1 && mode <= 6) {
    weatherMode = mode;
    weatherTarget = 1.0f;
  } else {
    weatherTarget = 0.0f;
  }
}

void ScreenEffects::setColorGrading(int percent, int preset) {
  gradingTarget = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  if (preset >= 0 && preset < kGradingPresets) gradingPreset = preset;
  gradingActive = gradingTarget > 0;
}

void ScreenEffects::setColourFlash(int index) {
  if (index >= 1 && index < kFlashRows) {
    flashColorIndex = index;
    flashTarget = 1.0f;
  } else {
    // The row is kept, so a flash still fading out has its colour.
    flashTarget = 0.0f;
  }
}

bool ScreenEffects::isInWeatherZone(int x, int y, int floor) const {
  // Switching the weather off zeroes the target, so the zones stop matching at once even while
  // weatherMode is still kNightWeather.
  if (weatherMode != kNightWeather || floor != 7 || weatherTarget < 1.0f) return false;
  for (const Zone& zone : kWeatherZones) {
    if (x >= zone.fromX && x <= zone.toX && y >= zone.fromY && y <= zone.toY) return true;
  }
  return false;
}

bool ScreenEffects::isZoneLightId(int lightId) {
  return std::find(kZoneLightIds.begin(), kZoneLightIds.end(), lightId) != kZoneLightIds.end();
}

}  // namespace velmar
