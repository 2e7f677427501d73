#pragma once

namespace velmar {

// The game screen's mirrors of the player's own state, written by the
// player events and read by the death check, walking, targeting and the
// circle bars. Render thread only.
struct PlayerStatus {
  static constexpr int kOutfitRetryLimit = 5;
  static constexpr float kFirstOutfitRetrySeconds = 0.5f;
  static constexpr float kOutfitRetrySeconds = 2.0f;

  int currentHealth = 1;
  int maxHealth = 1;
  int maxMana = 1;
  float healthFraction = 1;
  float manaFraction = 1;
  float shownHealth = 1;
  float shownMana = 1;
  float barRate = 6.0f;
  bool manaCooldownActive = false;
  bool isWizard = false;
  bool outfitReceived = false;
  float outfitRetryTimer = 0;
  int outfitRetryCount = 0;
  bool outfitRetryStarted = false;
  bool playerDead = false;
  bool deathDialogShown = false;

  // value / maximum (a maximum below 1 counts as 1), clamped to 0..1.
  static float fraction(int value, int maximum);

  void setMaxHealth(int maximum) { maxHealth = maximum < 1 ? 1 : maximum; }
  void setMaxMana(int maximum) { maxMana = maximum < 1 ? 1 : maximum; }
  void setHealth(int health) { healthFraction = fraction(health, maxHealth); }
  void setMana(int mana) { manaFraction = fraction(mana, maxMana); }
};

}  // namespace velmar
