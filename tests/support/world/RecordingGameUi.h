/*
 * Stands in for the game's HUD in tests: the code under test calls the port's methods, and the
 * test then looks at the recorded lines and public fields. Commands end in record, which appends
 * to lines, while the state queries answer from fields and leave no line. A test sets those fields
 * beforehand to choose the situation, such as an open trade window or a failing minimap save.
 * Callbacks handed in are kept, so that the test can fire them itself.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/GameUiPort.h"

namespace velmar::test {

// A HUD that records each call as one line: the operation's name and its
// arguments separated by blanks ("addLocalChatLine Orc: hi",
// "setHealth 50 0"). The states the screen reads are plain fields.
class RecordingGameUi : public GameUiPort {
 public:
  // GameHudPort
  bool isShopWindowOpen() override { return shopWindowOpen; }
  // Leaves shopWindowOpen as it is; a test that needs the window to count as closed afterwards has
  // to reset the field itself.
  void closeShopWindow() override { record("closeShopWindow"); }
  void openShopWindow(const std::string& title, int number, int usableSlots, int totalSlots,
                      const std::vector<int>& itemIds, const std::vector<int>& counts) override;
  void updateShopSlot(int entry, int itemId, int count) override;
  // Does not touch tradeWindowOpen, so isTradeWindowOpen keeps its answer after this call.
  void hideTradeWindow() override { record("hideTradeWindow"); }
  void showTradeRequest(const std::string& partnerName, const std::string& text) override;
  void updateTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                         const std::string& status) override;
  void showTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                       const std::string& status) override;
  void setHudBlocked(bool blocked) override;
  void showCraftingList(const std::string& title, const std::vector<int>& recipeIds,
                        const std::vector<std::string>& names, const std::vector<bool>& flags,
                        const std::vector<int>& counts, const std::vector<bool>& secondFlags) override;
  void showCraftingRecipe(const std::string& title, int value, const std::string& text, bool flag,
                          const std::string& secondText, const std::vector<int>& itemIds,
                          const std::vector<std::string>& itemNames, const std::vector<int>& firstAmounts,
                          const std::vector<int>& secondAmounts, bool secondFlag) override;

  // GameUiPort
  void relayout(int width, int height) override;
  void setStatusInfoTable(std::shared_ptr<fw::Table> table) override;
  void setWorldMapTileConsumer(std::function<void(const TilePosition&)> consumer) override;
  void setDirectionPadActions(std::function<void(int)> onDirection, std::function<void()> onRelease) override;
  // Follows setHudBlocked, but a test may also write the field directly, which adds no line.
  bool isHudBlocked() override { return hudBlocked; }
  // No method here changes loggingOut; it is false until a test sets it.
  bool isLoggingOut() override { return loggingOut; }
  // Follows setNpcDialogOpen, unlike the crafting, trade and chat bar queries below, whose fields
  // change just when a test writes them.
  bool isNpcDialogOpen() override { return npcDialogOpen; }
  bool isCraftingWindowOpen() override { return craftingWindowOpen; }
  bool isTradeWindowOpen() override { return tradeWindowOpen; }
  bool isChatBarVisible() override { return chatBarVisible; }
  // Reading clears the flag, so a second call returns false until a test sets chatSubmitted again.
  bool consumeChatSubmitted() override;
  void setShopEntryPending(bool pending) override;
  void setNpcDialogOpen(bool open) override;
  void setNpcDialogEscapeAction(std::function<void()> action) override;
  void setInfoText(const std::string& text) override;
  void setNavigationMarker(const std::optional<TilePosition>& tile) override;
  void exploreAroundPlayer(const WorldTileMap& tiles) override;
  // Returns minimapNewCells, or throws when failMinimapMerge is set; the call is recorded in both
  // cases.
  int mergeServerMinimapTiles(const PositionMap& tiles) override;
  void saveMinimapNow() override;
  void toggleWorldMap() override { record("toggleWorldMap"); }
  // Opening, focusing and closing the input are recorded but do not alter chatBarVisible.
  void openChatInput() override { record("openChatInput"); }
  void focusChatInput() override { record("focusChatInput"); }
  void closeChatInput() override { record("closeChatInput"); }
  // The name is appended as it is, so one with a blank in it stays part of the same line.
  void openPrivateChat(const std::string& name) override { record("openPrivateChat " + name); }
  void useBackpackSlot(int slot) override;
  void setPlayerLookType(int lookType) override;
  void setPlayerOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor,
                       int skinColor, int bodyColor1, int bodyColor2, int miscColor) override;
  void applyPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown, int64_t experience,
                        int64_t nextExperience, int64_t counter, int level, int iconMask) override;
  void setCurrentHealth(int health) override;
  void setCurrentMana(int mana) override;
  void setHealth(int health, int maxHealth) override;
  void setMana(int mana, int maxMana) override;
  void setManaCooldown(int value) override;
  void setExperience(int64_t experience, int64_t nextExperience) override;
  void setLevelLabel(int level) override;
  void setCounterA(int64_t value) override;
  void setCounterB(int64_t value) override;
  void setCounterC(int64_t value) override;
  void updateUnusedStatA(int value) override;
  void updateUnusedStatB(int value) override;
  void setStatusIconMask(int mask) override;
  void setWideStatusIcons(int mask) override;
  void addTimerBar(const std::string& key, float time1, float time2, int colour) override;
  void addTimerBarWithIcon(const std::string& key, float time1, float time2, int colour,
                           const fw::TextureRegion* icon) override;
  void showCreatureBar(int creatureId, float fraction) override;
  void setSkillSlot(int slot, int skillId, int value, int cooldownMillis) override;
  void showSlotCooldown(int slot, int kind, int value) override;
  void setAllSlots(const InventoryListener::SlotValues& itemIds, const InventoryListener::SlotValues& counts) override;
  void setSlot(int slot, int itemId, int badge) override;
  void clearSlot(int slot) override;
  // The chat methods put the whole text after the operation name: "Orc: hi" gives
  // "addGlobalChatLine Orc: hi". Each channel has its own name, so a test can tell where a text
  // went.
  void addGlobalChatLine(const std::string& line) override { record("addGlobalChatLine " + line); }
  void addPartyChatLine(const std::string& line) override { record("addPartyChatLine " + line); }
  void addTradeChatLine(const std::string& line) override { record("addTradeChatLine " + line); }
  void addPrivateChatLine(const std::string& line) override { record("addPrivateChatLine " + line); }
  void addGuildChatLine(const std::string& line) override { record("addGuildChatLine " + line); }
  void addLocalChatLine(const std::string& line) override { record("addLocalChatLine " + line); }
  void applyChannelCommand(const std::string& command) override { record("applyChannelCommand " + command); }

  // Lines whose operation name is the given one.
  std::vector<std::string> callsTo(const std::string& operation) const;
  // Counts by operation name whatever the arguments: "setMana 5 10" and "setMana 6 10" make 2.
  int countOf(const std::string& operation) const { return static_cast<int>(callsTo(operation).size()); }
  // True if a line equals the given one in full, arguments included.
  bool has(const std::string& line) const;

  // In call order, so a test can check sequences as well as presence; it may clear the list
  // between steps to look at later calls alone.
  std::vector<std::string> lines;
  bool hudBlocked = false;
  bool npcDialogOpen = false;
  bool shopWindowOpen = false;
  bool craftingWindowOpen = false;
  bool tradeWindowOpen = false;
  bool chatBarVisible = false;
  // Set by a test to pretend that the player has just sent a chat text; consumeChatSubmitted takes
  // it back.
  bool chatSubmitted = false;
  // The number of new cells that the next merges report to their caller; it is not worked out from
  // the tiles.
  int minimapNewCells = 0;
  bool loggingOut = false;
  // While set, each merge throws a runtime_error after being recorded; the flag does not reset
  // itself.
  bool failMinimapMerge = false;
  // The same for saveMinimapNow, independent of the merge flag.
  bool failMinimapSave = false;
  // Empty until an action is set, and again after an empty one is passed; calling an empty
  // std::function throws bad_function_call, so check it first.
  std::function<void()> npcEscapeAction;
  std::function<void(const TilePosition&)> worldMapConsumer;
  std::function<void(int)> padDirection;
  std::function<void()> padRelease;
  std::shared_ptr<fw::Table> statusTable;
  // Size of the tile map at the last exploreAroundPlayer call; 0 means either no call or an empty
  // map.
  size_t lastExploredTiles = 0;
  // Not owned: valid just as long as the caller's region lives. addTimerBar leaves it alone, so it
  // may stem from an earlier bar with an icon.
  const fw::TextureRegion* lastTimerIcon = nullptr;

 private:
  // Takes no lock, so calls and reads of lines must not overlap across threads.
  void record(const std::string& line) { lines.push_back(line); }
};

}  // namespace velmar::test
