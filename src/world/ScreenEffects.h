#pragma once

#include <array>

namespace velmar {

// The full-screen effects the game server switches (tints, colour flash,
// weather, colour grading): targets set here, current strengths moved by the
// overlay pass. Render thread only.
struct ScreenEffects {
  // Rows of the flash colour table and of the grading preset table.
  static constexpr int kFlashRows = 12;
  static constexpr int kGradingPresets = 8;
  static constexpr int kNightWeather = 6;

  struct Zone {
    int fromX, toX, fromY, toY;
  };
  // Bounds included.
  static constexpr std::array<Zone, 2> kWeatherZones{{{30371, 30495, 31409, 31484}, {29692, 30167, 31077, 31454}}};
  static constexpr std::array<int, 2> kZoneLightIds{7003, 5432};
  // (242, 189, 28, 128) / 255.
  static constexpr std::array<float, 4> kZoneGlowColor{0.9490196f, 0.7411765f, 0.10980392f, 0.5019608f};

  float redTintTarget = 0, redTint = 0;
  float purpleTintTarget = 0, purpleTint = 0;
  int flashColorIndex = 0;
  float flashTarget = 0, flashStrength = 0;
  int weatherMode = 0;
  float weatherTarget = 0, weatherStrength = 0, weatherClock = 0;
  float gradingTarget = 0, gradingStrength = 0;
  int gradingPreset = 0;
  bool gradingActive = false;

  void setRedTint(bool on) { redTintTarget = on ? 1.0f : 0.0f; }
  void setPurpleTint(bool on) { purpleTintTarget = on ? 1.0f : 0.0f; }
  // Modes 1..6 switch the weather on; anything else only fades it out (the
  // overlay resets the mode once faded).
  void setWeatherMode(int mode);
  // percent clamped to 0..100; a preset outside the table keeps the current one.
  void setColorGrading(int percent, int preset);
  // Rows 1..11 switch the flash on; anything else switches it off.
  void setColourFlash(int index);

  bool isInWeatherZone(int x, int y, int floor) const;
  static bool isZoneLightId(int lightId);
};

}  // namespace velmar
