/*
 * Turns raw counters into the texts and pixel widths of the status panel, with no state kept
 * between calls. Bar texts go through formatBarNumber, and bar widths through barFraction, which
 * does the clamping. The experience bar first searches the curve for the level, then measures
 * progress from that level's threshold to the next.
 */
#include "hud/status/StatusFormulas.h"

#include <algorithm>

#include "core/ExperienceCurve.h"
#include "framework/core/Numbers.h"

namespace velmar {

namespace {

// value / unit with one decimal, halves upward, for a positive value.
std::string oneDecimal(int64_t value, int64_t unit, const char* suffix) {
  // Adding half a tenth before the division rounds: 12350 with unit 1000 gives (12350 + 50) / 100
  // = 124, so "12.4k".
  const int64_t tenths = (value + unit / 20) / (unit / 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + suffix;
}

}  // namespace

std::string StatusFormulas::formatBarNumber(int32_t n) {
  const int64_t value = n;
  if (value <= 9999) return std::to_string(value);
  // From 999950 on, rounding to a tenth would print "1000.0k"; the millions branch gives "1.0M"
  // instead, while 999949 is still "999.9k".
  if (value < 999950) {
    if (value % 1000 == 0) return std::to_string(value / 1000) + "k";
    return oneDecimal(value, 1000, "k");
  }
  if (value % 1000000 == 0) return std::to_string(value / 1000000) + "M";
  return oneDecimal(value, 1000000, "M");
}

std::string StatusFormulas::barText(int32_t current, int32_t maximum, bool asPercent) {
  if (!asPercent) return formatBarNumber(current) + "/" + formatBarNumber(maximum);
  if (maximum < 1) return "0%";
  const double percent = static_cast<double>(current) * 100.0 / static_cast<double>(maximum);
  return std::to_string(fw::Numbers::roundHalfUpLong(percent)) + "%";
}

float StatusFormulas::barFraction(int32_t current, int32_t maximum) {
  if (maximum == 0) return current > 0 ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(current) / static_cast<float>(maximum), 0.0f, 1.0f);
}

int32_t StatusFormulas::barWidth(float fullWidth, int32_t current, int32_t maximum) {
  return fw::Numbers::roundHalfUp(static_cast<double>(fullWidth) * barFraction(current, maximum));
}

int32_t StatusFormulas::findLevelForExperience(int64_t experience, int32_t highestLevel) {
  int32_t low = 1;
  int32_t high = std::max(1, highestLevel);
  while (low < high) {
    // The middle rounds up so that low = middle always advances: with low 4 and high 5, rounding
    // down would pick 4 again and never end.
    const int32_t middle = low + (high - low + 1) / 2;
    if (ExperienceCurve::experienceForLevel(middle) > experience) {
      high = middle - 1;
    } else {
      low = middle;
    }
  }
  return low;
}

int32_t StatusFormulas::experienceBarWidth(int64_t experience, int64_t nextExperience, float fullWidth) {
  const int32_t level = findLevelForExperience(experience, kHighestLevel);
  const int64_t base = ExperienceCurve::experienceForLevel(level);
  int64_t next = nextExperience;
  if (next <= base) next = ExperienceCurve::experienceForLevel(level + 1);
  const int64_t progress = std::max<int64_t>(0, experience - base);
  const int64_t span = next - base;
  // Still possible when the curve's next threshold is no higher than base; returning here also
  // avoids dividing by zero.
  if (span <= 0) return fw::Numbers::roundHalfUp(fullWidth);
  const double fraction = std::clamp(static_cast<double>(progress) / static_cast<double>(span), 0.0, 1.0);
  return fw::Numbers::roundHalfUp(fraction * fullWidth);
}

StatusFormulas::LevelShown StatusFormulas::levelFromStats(int32_t fullLevel, int32_t statsLevel) {
  // A full level of 70000 has low bits 4464, so a stats level of 4464 shows 70000. With 4465 the
  // full level is stale: 4465 is shown and the remembered value drops to 0.
  if (fullLevel >= 1 && (fullLevel & 0xFFFF) == (statsLevel & 0xFFFF)) return {fullLevel, fullLevel};
  return {statsLevel, 0};
}

}  // namespace velmar
