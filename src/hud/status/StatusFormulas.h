#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// The numbers behind the status panel: bar texts, bar widths, the level
// shown and the experience bar. Pure functions so the rules can be checked
// without a stage.
class StatusFormulas {
 public:
  static constexpr int kHighestLevel = 65535;

  // Up to 9999 the digits; then thousands ("12k", "12.3k") below 999950,
  // millions above ("1.0M", "2M"). One decimal, halves upward, computed on
  // the integer so no locale or float rounding creeps in.
  static std::string formatBarNumber(int32_t n);

  // "current/maximum" in bar numbers, or the rounded percent ("25%"; "0%"
  // for a maximum below 1).
  static std::string barText(int32_t current, int32_t maximum, bool asPercent);

  // current / maximum within 0..1; a maximum of 0 gives 1 for a positive
  // current and 0 otherwise.
  static float barFraction(int32_t current, int32_t maximum);

  // The fraction of fullWidth, rounded, saturating.
  static int32_t barWidth(float fullWidth, int32_t current, int32_t maximum);

  // The highest level L in 1..max(1, highest) whose experience threshold is
  // at most experience.
  static int32_t findLevelForExperience(int64_t experience, int32_t highestLevel);

  // Width of the experience bar (of fullWidth) for the experience and the
  // server's next-level value; a next value not above the level's own
  // threshold means the next level's threshold; a span of 0 fills the bar.
  static int32_t experienceBarWidth(int64_t experience, int64_t nextExperience, float fullWidth);

  // The stats message carries the level in 16 bits; a separate message the
  // full level. Keeps the full level while its low 16 bits match.
  struct LevelShown {
    int32_t shown;
    int32_t fullLevel;  // what to remember (0: unknown)
  };
  static LevelShown levelFromStats(int32_t fullLevel, int32_t statsLevel);
};

}  // namespace velmar
