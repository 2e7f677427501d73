#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/TilePosition.h"
#include "net/dispatch/GameScreenPort.h"
#include "net/game/InventoryListener.h"
#include "net/windows/GameHudPort.h"
#include "world/WorldMaps.h"

namespace fw {
class Table;
class TextureRegion;
}  // namespace fw

namespace velmar {

// The HUD as the game screen drives it (render thread): layout, the states
// the frame reads, and every operation the world and player events call.
class GameUiPort : public GameHudPort {
 public:
  // --- layout and hooks ---
  virtual void relayout(int width, int height) = 0;
  virtual void setStatusInfoTable(std::shared_ptr<fw::Table> table) = 0;
  virtual void setWorldMapTileConsumer(std::function<void(const TilePosition&)> consumer) = 0;
  // The touch HUD hands each pad code 100..103 to the consumer while the pad
  // is held and runs the release action when it is let go.
  virtual void setDirectionPadActions(std::function<void(int)> onDirection, std::function<void()> onRelease) = 0;
  // The touch HUD's pad (nothing on the desktop HUD): forget the last code
  // sent, measure a point of the pad (pad coordinates, y up), and the
  // release action given above.
  virtual void resetDirectionPadCode() {}
  virtual void updateDirectionPad(float x, float y) {}
  virtual std::function<void()> getStopWalkingAction() { return {}; }
  // How the screen leaves the world; the logout ends with it.
  virtual void setLeaveWorldAction(std::function<void()> leave) {}

  // --- states ---
  virtual bool isHudBlocked() = 0;
  // True from the moment the player chose to log out: the lost connection
  // that follows is no failure.
  virtual bool isLoggingOut() { return false; }
  virtual bool isNpcDialogOpen() = 0;
  virtual bool isCraftingWindowOpen() = 0;
  virtual bool isTradeWindowOpen() = 0;
  virtual bool isChatBarVisible() = 0;
  // The flag the chat input sets when a line is submitted; cleared by reading.
  virtual bool consumeChatSubmitted() = 0;

  // --- world and windows ---
  virtual void setShopEntryPending(bool pending) = 0;
  virtual void setNpcDialogOpen(bool open) = 0;
  virtual void setNpcDialogEscapeAction(std::function<void()> action) = 0;
  virtual void setInfoText(const std::string& text) = 0;
  virtual void setNavigationMarker(const std::optional<TilePosition>& tile) = 0;
  virtual void exploreAroundPlayer(const WorldTileMap& tiles) = 0;
  // Returns how many cells were new to the minimap.
  virtual int mergeServerMinimapTiles(const PositionMap& tiles) = 0;
  virtual void saveMinimapNow() = 0;
  virtual void toggleWorldMap() = 0;
  virtual void openChatInput() = 0;
  virtual void focusChatInput() = 0;
  virtual void closeChatInput() = 0;
  virtual void openPrivateChat(const std::string& name) = 0;
  virtual void useBackpackSlot(int slot) = 0;

  // --- player ---
  virtual void setPlayerLookType(int lookType) = 0;
  // The 11 outfit values in their usual order.
  virtual void setPlayerOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor,
                               int skinColor, int bodyColor1, int bodyColor2, int miscColor) = 0;
  virtual void applyPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown,
                                int64_t experience, int64_t nextExperience, int64_t counter, int level,
                                int iconMask) = 0;
  virtual void setCurrentHealth(int health) = 0;
  virtual void setCurrentMana(int mana) = 0;
  virtual void setHealth(int health, int maxHealth) = 0;
  virtual void setMana(int mana, int maxMana) = 0;
  virtual void setManaCooldown(int value) = 0;
  virtual void setExperience(int64_t experience, int64_t nextExperience) = 0;
  virtual void setLevelLabel(int level) = 0;
  virtual void setCounterA(int64_t value) = 0;
  virtual void setCounterB(int64_t value) = 0;
  virtual void setCounterC(int64_t value) = 0;
  virtual void updateUnusedStatA(int value) = 0;
  virtual void updateUnusedStatB(int value) = 0;
  virtual void setStatusIconMask(int mask) = 0;
  virtual void setWideStatusIcons(int mask) = 0;
  // Colours 0xRRGGBB; the icon may be none.
  virtual void addTimerBar(const std::string& key, float time1, float time2, int colour) = 0;
  virtual void addTimerBarWithIcon(const std::string& key, float time1, float time2, int colour,
                                   const fw::TextureRegion* icon) = 0;
  virtual void showCreatureBar(int creatureId, float fraction) = 0;
  virtual void setSkillSlot(int slot, int skillId, int value, int cooldownMillis) = 0;
  virtual void showSlotCooldown(int slot, int kind, int value) = 0;
  virtual void setAllSlots(const InventoryListener::SlotValues& itemIds, const InventoryListener::SlotValues& counts) = 0;
  virtual void setSlot(int slot, int itemId, int badge) = 0;
  virtual void clearSlot(int slot) = 0;

  // --- chat ---
  virtual void addGlobalChatLine(const std::string& line) = 0;
  virtual void addPartyChatLine(const std::string& line) = 0;
  virtual void addTradeChatLine(const std::string& line) = 0;
  virtual void addPrivateChatLine(const std::string& line) = 0;
  virtual void addGuildChatLine(const std::string& line) = 0;
  virtual void addLocalChatLine(const std::string& line) = 0;
  virtual void applyChannelCommand(const std::string& command) = 0;
};

}  // namespace velmar
