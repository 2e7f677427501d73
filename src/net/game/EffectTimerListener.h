#pragma once

namespace velmar {

// Skill buttons and slot cooldowns from the game server (reader thread).
class EffectTimerListener {
 public:
  virtual ~EffectTimerListener() = default;

  virtual void onSkillSlot(int slot, int skillId, int value, int cooldownMillis) = 0;
  virtual void onSlotCooldown(int slot, int kind, int value) = 0;
};

}  // namespace velmar
