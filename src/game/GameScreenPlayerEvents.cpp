/*
 * Turns player, chat, slot and creature events into changes of the screen. The handlers copy their
 * arguments into a task for post, and the task updates the world state, the avatar or the HUD
 * through the screen it is given. The HUD may be absent: its part is then skipped, while world and
 * avatar changes still happen. Events that carry the player's health end in checkDeath, which
 * starts the death sequence when health is zero or below.
 */
#include "game/GameScreen.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "render/PlayerAvatar.h"
#include "world/Creature.h"
#include "world/GameUiPort.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

// Text after the first n bytes (the prefixes are ASCII).
std::string after(const std::string& text, size_t n) { return text.size() > n ? text.substr(n) : std::string(); }

}  // namespace

// ---------------------------------------------------------------- player events

void GameScreen::onPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown, int64_t experience,
                               int64_t nextLevelExperience, int64_t firstCounter, int level, int statusIconMask) {
  post([=](GameScreen& s) {
    if (s.hud_) {
      s.hud_->applyPlayerStats(health, maxHealth, mana, maxMana, manaCooldown, experience, nextLevelExperience,
                               firstCounter, level, statusIconMask);
    }
    // The maxima go in before the current values, so the new limits are in place when setHealth
    // and setMana run. checkDeath comes last because on death it copies the health and mana
    // fractions into the shown values, and those should belong to this update.
    PlayerStatus& player = s.world_->player();
    player.setMaxHealth(maxHealth);
    player.setMaxMana(maxMana);
    player.setHealth(health);
    player.setMana(mana);
    if (s.hud_) s.hud_->setManaCooldown(manaCooldown);
    player.manaCooldownActive = manaCooldown > 0;
    s.checkDeath(health);
  });
}

// Leaves the maximum as it was. A value of 0 or below makes checkDeath lock stepping and show the
// death dialog, unless the player is already marked dead.
void GameScreen::onHealth(int health) {
  post([health](GameScreen& s) {
    if (s.hud_) s.hud_->setCurrentHealth(health);
    s.world_->player().setHealth(health);
    s.checkDeath(health);
  });
}

void GameScreen::onMana(int mana) {
  post([mana](GameScreen& s) {
    if (s.hud_) s.hud_->setCurrentMana(mana);
    s.world_->player().setMana(mana);
  });
}

void GameScreen::onManaCooldown(int value) {
  post([value](GameScreen& s) {
    // Set ahead of the HUD check, so the flag follows the value even without a HUD; 0 or less
    // clears it.
    s.world_->player().manaCooldownActive = value > 0;
    if (!s.hud_) return;
    s.hud_->setManaCooldown(value);
    // Zero has no branch of its own: it still reaches addTimerBar, with both amounts 0.
    s.hud_->addTimerBar("mana_cooldown", static_cast<float>(value), static_cast<float>(value), 0x7F7F7F);
  });
}

void GameScreen::onExperience(int64_t first, int64_t second) {
  post([first, second](GameScreen& s) {
    if (s.hud_) s.hud_->setExperience(first, second);
  });
}

void GameScreen::onExtraStatA(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->updateUnusedStatA(value);
  });
}

void GameScreen::onExtraStatB(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->updateUnusedStatB(value);
  });
}

void GameScreen::onBoostTimer(int kind, int first, int second) {
  // Kinds other than 1 are dropped before a task is posted.
  if (kind != 1) return;
  post([first, second](GameScreen& s) {
    if (!s.hud_) return;
    const std::vector<fw::TextureRegion>& icons = Assets::getStatusSymbolIcons();
    // Index 3 needs at least four icons; with fewer, the bar is added with a null icon.
    const fw::TextureRegion* boost = icons.size() > 3 ? &icons[3] : nullptr;
    // The two numbers change places: the event's second goes in ahead of its first.
    s.hud_->addTimerBarWithIcon("boost_ep", static_cast<float>(second), static_cast<float>(first), 0x66CCFF, boost);
  });
}

void GameScreen::onCreatureBar(int creatureId, int percent) {
  // The float division keeps the fraction: 45 gives 0.45. Nothing is clamped here, so 120 goes on
  // as 1.2.
  const float fraction = static_cast<float>(percent) / 100.0f;
  post([creatureId, fraction](GameScreen& s) {
    if (s.hud_) s.hud_->showCreatureBar(creatureId, fraction);
  });
}

void GameScreen::onChannelChat(const std::string& sender, const std::string& text) {
  post([sender, text](GameScreen& s) { s.routeChannelChat(sender, text); });
}

// Picks the chat channel from a prefix on the sender's name. Sender "[Party] Mira" with text "hi"
// adds the party line "Mira: hi" and speech of kind 5; a sender with none of the prefixes falls
// through to private chat and kind 1.
void GameScreen::routeChannelChat(const std::string& sender, const std::string& text) {
  struct Route {
    const char* prefix;
    void (GameUiPort::*addLine)(const std::string&);
    int speechKind;
  };
  // The trailing space belongs to the prefix, because exactly the prefix's length is cut from the
  // name. A new channel needs a row here.
  static const Route kRoutes[] = {{"[Global] ", &GameUiPort::addGlobalChatLine, 3},
                                  {"[Party] ", &GameUiPort::addPartyChatLine, 5},
                                  {"[Trade] ", &GameUiPort::addTradeChatLine, 4}};
  for (const Route& route : kRoutes) {
    const std::string prefix = route.prefix;
    // Searching backwards from position 0 can match only at the very start, so a tag later in the
    // name does not count.
    if (sender.rfind(prefix, 0) != 0) continue;
    // The member-pointer call needs the raw pointer, since the standard smart pointers have no ->*
    // operator.
    if (hud_) (hud_.get()->*route.addLine)(after(sender, prefix.size()) + ": " + text);
    // The avatar receives the sender with the prefix still on, unlike the chat line.
    avatar_->setSpeech(sender, text, route.speechKind);
    return;
  }
  if (hud_) hud_->addPrivateChatLine(sender + ": " + text);
  avatar_->setSpeech(sender, text, 1);
}

// Lines from this event go to guild chat, with speech kind 2, and the sender's name is not
// searched for a prefix.
void GameScreen::onChatLine(const std::string& sender, const std::string& text) {
  post([sender, text](GameScreen& s) {
    if (s.hud_) s.hud_->addGuildChatLine(sender + ": " + text);
    s.avatar_->setSpeech(sender, text, 2);
  });
}

void GameScreen::onChannelCommand(const std::string& command) {
  post([command](GameScreen& s) {
    if (s.hud_) s.hud_->applyChannelCommand(command);
  });
}

void GameScreen::onOwnMessageEcho(const std::string& text) {
  post([text](GameScreen& s) {
    // The echo brings only the text, so the speaker's name is read from the settings when the task
    // runs.
    const std::string own = s.settings_.getCharacterName();
    if (s.hud_) s.hud_->addLocalChatLine(own + ": " + text);
    s.avatar_->setSpeech(own, text, 0);
  });
}

void GameScreen::onStatusIconMask(int mask) {
  post([mask](GameScreen& s) {
    if (s.hud_) s.hud_->setStatusIconMask(mask);
  });
}

void GameScreen::onStepDuration(int millis) {
  post([millis](GameScreen& s) { s.avatar_->setStepDuration(millis); });
}

void GameScreen::onCreatureBars(int creatureId, int percentA, int percentB) {
  // These fractions come from PlayerStatus::fraction with 100 as the maximum, whereas
  // onCreatureBar and onCreatureBarsWithValue divide directly.
  const float a = PlayerStatus::fraction(percentA, 100), b = PlayerStatus::fraction(percentB, 100);
  post([creatureId, a, b](GameScreen& s) {
    // The task carries the id and looks the creature up when it runs, so it never holds a pointer
    // to one that has since gone. An unknown id is ignored.
    if (Creature* c = s.world_->findCreature(creatureId)) c->setBarFractions(a, b);
  });
}

void GameScreen::onCreatureBarA(int creatureId, int percent) {
  const float f = PlayerStatus::fraction(percent, 100);
  post([creatureId, f](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) c->setBarFraction(f);
  });
}

void GameScreen::onCreatureBarsWithValue(int creatureId, int percentA, int percentC, int value) {
  post([creatureId, percentA, percentC, value](GameScreen& s) {
    if (Creature* c = s.world_->findCreature(creatureId)) {
      c->setBarFractionsAndStatus(static_cast<float>(percentA) / 100.0f, static_cast<float>(percentC) / 100.0f,
                                  value);
    }
  });
}

void GameScreen::onCounterB(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->setCounterB(static_cast<int64_t>(value));
  });
}

void GameScreen::onCounterC(int value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->setCounterC(static_cast<int64_t>(value));
  });
}

void GameScreen::onCounterA(int64_t value) {
  post([value](GameScreen& s) {
    if (s.hud_) s.hud_->setCounterA(value);
  });
}

void GameScreen::onWideStatusMask(int mask) {
  post([mask](GameScreen& s) {
    if (s.hud_) s.hud_->setWideStatusIcons(mask);
  });
}

void GameScreen::onHealthPair(int current, int maximum) {
  post([current, maximum](GameScreen& s) {
    PlayerStatus& player = s.world_->player();
    // Maximum before current, as in onPlayerStats, and the death check after both.
    player.setMaxHealth(maximum);
    if (s.hud_) s.hud_->setHealth(current, maximum);
    player.setHealth(current);
    s.checkDeath(current);
  });
}

// The same order as onHealthPair but without a death check, as mana at zero does not kill.
void GameScreen::onManaPair(int current, int maximum) {
  post([current, maximum](GameScreen& s) {
    PlayerStatus& player = s.world_->player();
    player.setMaxMana(maximum);
    if (s.hud_) s.hud_->setMana(current, maximum);
    player.setMana(current);
  });
}

void GameScreen::onLevelLabel(int level) {
  post([level](GameScreen& s) {
    if (s.hud_) s.hud_->setLevelLabel(level);
  });
}

// Only the preset has an effect; the second number is ignored.
void GameScreen::onScreenPreset(int preset, int) {
  post([preset](GameScreen& s) { s.world_->screenEffects().setColourFlash(preset); });
}

void GameScreen::onSkillSlot(int slot, int skillId, int value, int cooldownMillis) {
  post([=](GameScreen& s) {
    if (s.hud_) s.hud_->setSkillSlot(slot, skillId, value, cooldownMillis);
  });
}

void GameScreen::onSlotCooldown(int slot, int kind, int value) {
  post([=](GameScreen& s) {
    if (s.hud_) s.hud_->showSlotCooldown(slot, kind, value);
  });
}

void GameScreen::onAllSlots(const SlotValues& itemIds, const SlotValues& counts) {
  // Both lists are copied into the task, so the pointer and length given to the world state refer
  // to the task's own copy.
  post([itemIds, counts](GameScreen& s) {
    s.world_->setAllSlotIds(itemIds.data(), itemIds.size());
    if (s.hud_) s.hud_->setAllSlots(itemIds, counts);
  });
}

void GameScreen::onSlotCleared(int slot) {
  post([slot](GameScreen& s) {
    // Item id 0 stands for an empty slot in the world state.
    s.world_->setSlotId(slot, 0);
    if (s.hud_) s.hud_->clearSlot(slot);
  });
}

void GameScreen::onSlot(int slot, int itemId, int count) {
  post([slot, itemId, count](GameScreen& s) {
    s.world_->setSlotId(slot, itemId);
    if (s.hud_) s.hud_->setSlot(slot, itemId, count);
  });
}

void GameScreen::onInfoText(const std::string& text) {
  post([text](GameScreen& s) {
    if (s.hud_) s.hud_->setInfoText(text);
  });
}

}  // namespace velmar
