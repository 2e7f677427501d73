/*
 * Gives the code that decodes game server messages one interface for reporting the player's state,
 * creature bars and chat. The callbacks up to onStepDuration are pure virtual, so a concrete
 * listener must implement them; those from onCreatureBars on have empty bodies and may be left
 * out. onPlayerStats carries a whole set of values in one call, while onHealth, onMana and
 * onManaCooldown carry single ones.
 */
#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// The player's statistics, counters and chat from the game server. Called
// on the reader thread (onOwnMessageEcho on the render thread). Percent
// values are 0..100.
class PlayerEventListener {
 public:
  virtual ~PlayerEventListener() = default;

  virtual void onPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown, int64_t experience,
                             int64_t nextLevelExperience, int64_t firstCounter, int level, int statusIconMask) = 0;
  virtual void onHealth(int health) = 0;
  virtual void onMana(int mana) = 0;
  virtual void onManaCooldown(int value) = 0;
  virtual void onExperience(int64_t first, int64_t second) = 0;
  virtual void onExtraStatA(int value) = 0;
  virtual void onExtraStatB(int value) = 0;
  virtual void onBoostTimer(int first, int second, int third) = 0;
  virtual void onCreatureBar(int creatureId, int percent) = 0;
  // The strings are references to the caller's data, so a listener that passes them to another
  // thread has to copy them first.
  virtual void onChannelChat(const std::string& sender, const std::string& text) = 0;
  virtual void onChatLine(const std::string& sender, const std::string& text) = 0;
  virtual void onChannelCommand(const std::string& command) = 0;
  virtual void onOwnMessageEcho(const std::string& text) = 0;
  virtual void onStatusIconMask(int mask) = 0;
  virtual void onStepDuration(int millis) = 0;
  // From here on an override should be marked as such: with a slightly different signature it
  // would compile, and the empty body would run instead.
  virtual void onCreatureBars(int creatureId, int percentA, int percentB) {}
  virtual void onCreatureBarA(int creatureId, int percent) {}
  virtual void onCreatureBarsWithValue(int creatureId, int percentA, int percentC, int value) {}
  virtual void onCounterB(int value) {}
  virtual void onCounterC(int value) {}
  virtual void onCounterA(int64_t value) {}
  virtual void onWideStatusMask(int mask) {}
  virtual void onHealthPair(int current, int maximum) {}
  virtual void onManaPair(int current, int maximum) {}
  virtual void onLevelLabel(int level) {}
  virtual void onScreenPreset(int preset, int value) {}
};

}  // namespace velmar
