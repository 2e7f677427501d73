#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/scene/Touchable.h"
#include "hud/status/StatusIconTable.h"
#include "world/GameUiPort.h"

namespace fw {
class Actor;
class DragAndDrop;
class Group;
class Image;
class ImageButton;
class Label;
class Stage;
class Table;
class Texture;
}  // namespace fw

namespace velmar {

class ChatPanel;
class ClientSettings;
class CounterBar;
class CreatureBar;
class GameClient;
class HudCraftingView;
class HudHost;
class HudTradeView;
class HudWindowFactory;
class MinimapPanel;
class WorldMapWindow;
class PlayerAvatar;
class PlayerStatusPanel;
class ShopWindow;
class SlotBar;
class GameMenuPanel;
class InfoTextBox;
class TopButtons;
class SlotMenu;
class StatusIconSlots;
class TimerBarColumn;
class WorldState;

// The controller of everything the game screen draws over the map. It
// builds its panels on the screen's stage in a fixed order (later actors
// draw over earlier ones), lays them out, blocks the HUD while the server
// decides about a shop, runs the Escape chain and the logout.
//
// Render thread only. Every public operation is virtual: the touch variant
// replaces the layout and some updates.
class GameUI : public GameUiPort {
 public:
  // Which layout the frame runs. A base constructor cannot ask a derived
  // object which variant it is, so the caller says: the desktop frame lays
  // itself out at construction; the touch frame waits for the first
  // viewport size the game screen reports.
  enum class LayoutMode { desktop, touch };

  static constexpr const char* kNetTag = "Net";
  static constexpr float kHealthBarWidth = 105;
  static constexpr float kHealthBarHeight = 14;
  static constexpr float kManaBarWidth = 105;
  static constexpr float kManaBarHeight = 14;
  static constexpr float kExperienceBarWidth = 105;
  static constexpr float kExperienceBarHeight = 6;
  static constexpr int kDragTimeMillis = 120;
  static constexpr int kPortraitIconId = 528;

  // client may be null (no game connection): the logout then only returns
  // to the main menu.
  GameUI(fw::Stage& stage, HudHost& host, GameClient* client, ClientSettings& settings, WorldState& world,
         PlayerAvatar& avatar, LayoutMode mode = LayoutMode::desktop);
  ~GameUI() override;
  GameUI(const GameUI&) = delete;
  GameUI& operator=(const GameUI&) = delete;

  // --- frame ---
  virtual void layoutHud(int width, int height);
  // layoutHud with the stage's size.
  virtual void relayoutHud();
  void relayout(int width, int height) override;
  virtual bool isCompactLayout() const { return compactLayout_; }
  virtual float getSafeInsetTop() const;
  virtual float getNotchAllowance() const;
  virtual float getNotchOffset(float size) const;
  // True when actor is ancestor or lies inside it; false for a null ancestor.
  static bool isSameOrInside(const fw::Actor* actor, const fw::Actor* ancestor);
  void setStatusInfoTable(std::shared_ptr<fw::Table> table) override;
  virtual void positionStatusInfo();
  virtual void layoutStatusInfoTable();

  // --- input state ---
  bool isHudBlocked() override { return hudBlocked_; }
  void setHudBlocked(bool blocked) override;
  void setShopEntryPending(bool pending) override { shopEntryPending_ = pending; }
  virtual bool isShopEntryPending() const { return shopEntryPending_; }
  bool isNpcDialogOpen() override { return npcDialogOpen_; }
  void setNpcDialogOpen(bool open) override { npcDialogOpen_ = open; }
  void setNpcDialogEscapeAction(std::function<void()> action) override { npcDialogEscape_ = std::move(action); }
  virtual void runNpcDialogEscape();
  // The Escape chain; true when the key was consumed.
  virtual bool handleEscape();
  bool isLoggingOut() override { return loggingOut_; }

  // --- logout and settings ---
  virtual void showLogoutConfirm();
  virtual void confirmLogout();
  virtual void logout();
  virtual void returnToMainMenu();
  virtual void saveSettingsAndResize();
  virtual void resizeCurrentScreen();

  // --- hooks set by the game screen ---
  void setWorldMapTileConsumer(std::function<void(const TilePosition&)> consumer) override;
  void setDirectionPadActions(std::function<void(int)> onDirection, std::function<void()> onRelease) override;
  void setLeaveWorldAction(std::function<void()> leave) override { leaveWorld_ = std::move(leave); }

  // --- windows hosted by the HUD (their panels fill these in) ---
  bool isShopWindowOpen() override;
  void closeShopWindow() override;
  void openShopWindow(const std::string& title, int number, int usableSlots, int totalSlots,
                      const std::vector<int>& itemIds, const std::vector<int>& counts) override;
  void updateShopSlot(int entry, int itemId, int count) override;
  // Closes the shop window and tells the server the player left.
  virtual void leaveShop();
  // 1-based first free shop entry; 0 when none.
  virtual int firstFreeShopSlot();
  // The HUD parts that stay on screen beside the shop window.
  virtual void setHudTouchable(fw::Touchable touchable);
  ShopWindow* shopWindow() const { return shop_.get(); }

  // --- game menu, settings panel, text box, top buttons ---
  virtual void openGameMenu();
  virtual void openSettingsPanel();
  // The settings row "Show HP/MP as %": stored, saved and shown at once.
  virtual void applyHpMpPercent(bool on);
  InfoTextBox* infoTextBox() const { return infoText_.get(); }
  TopButtons* topButtons() const { return topButtons_.get(); }
  void hideTradeWindow() override;
  void showTradeRequest(const std::string& partnerName, const std::string& text) override;
  void updateTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                         const std::string& status) override;
  void showTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                       const std::string& status) override;
  void showCraftingList(const std::string& title, const std::vector<int>& recipeIds,
                        const std::vector<std::string>& names, const std::vector<bool>& flags,
                        const std::vector<int>& counts, const std::vector<bool>& secondFlags) override;
  void showCraftingRecipe(const std::string& title, int value, const std::string& text, bool flag,
                          const std::string& secondText, const std::vector<int>& itemIds,
                          const std::vector<std::string>& itemNames, const std::vector<int>& firstAmounts,
                          const std::vector<int>& secondAmounts, bool secondFlag) override;
  bool isCraftingWindowOpen() override;
  bool isTradeWindowOpen() override;
  // Where the trade and crafting windows come from; none: they stay closed.
  void setWindowFactory(HudWindowFactory* factory) { windowFactory_ = factory; }
  // A trade button, as a footer choice of its menu; nothing without a client.
  virtual void sendTradeOption(int menuId, int code);
  // A crafting choice (opcode 171); nothing without a client.
  virtual void sendCraftAction(int action, int argument);
  // Made on first use; null without a factory.
  HudTradeView* getTradeWindow();
  HudCraftingView* getCraftingWindow();

  // --- chat ---
  bool isChatBarVisible() override;
  bool consumeChatSubmitted() override;
  void openChatInput() override;
  void focusChatInput() override;
  void closeChatInput() override;
  void openPrivateChat(const std::string& name) override;
  void addGlobalChatLine(const std::string& line) override;
  void addPartyChatLine(const std::string& line) override;
  void addTradeChatLine(const std::string& line) override;
  void addPrivateChatLine(const std::string& line) override;
  void addGuildChatLine(const std::string& line) override;
  void addLocalChatLine(const std::string& line) override;
  void applyChannelCommand(const std::string& command) override;
  // The chat toggle button and the shop window hide the whole bar.
  virtual void hideChatBar();

  // --- minimap, world map, text box ---
  void setInfoText(const std::string& text) override;
  void setNavigationMarker(const std::optional<TilePosition>& tile) override;
  void exploreAroundPlayer(const WorldTileMap& tiles) override;
  int mergeServerMinimapTiles(const PositionMap& tiles) override;
  void saveMinimapNow() override;
  void toggleWorldMap() override;
  virtual void toggleWorldMapFromMinimap();
  virtual void openWorldMap();
  virtual void closeWorldMap();
  virtual bool isWorldMapOpen() const;
  virtual void selectWorldMapTile(const std::optional<TilePosition>& tile);
  virtual void layoutWorldMap(float width, float height);
  // Built by buildMinimap and buildWorldMapWindow; null before.
  MinimapPanel* minimap() const { return minimap_.get(); }
  WorldMapWindow* worldMap() const { return worldMap_.get(); }

  // --- slots ---
  void useBackpackSlot(int slot) override;
  void setSkillSlot(int slot, int skillId, int value, int cooldownMillis) override;
  void showSlotCooldown(int slot, int kind, int value) override;
  void setAllSlots(const InventoryListener::SlotValues& itemIds, const InventoryListener::SlotValues& counts) override;
  void setSlot(int slot, int itemId, int badge) override;
  void clearSlot(int slot) override;
  // Slots 1-16 from arrays of exactly 16 entries; any other length does nothing.
  virtual void applySlotArrays(const std::vector<int>& itemIds, const std::vector<int>& badges);
  virtual void clearSkillSlot(int slot);
  virtual void removeSlotCooldown(int slot);
  virtual int firstFreeBackpackSlot();
  // The ground-item map has an item on the player's tile.
  virtual bool hasGroundItemUnderPlayer();
  virtual bool isSlotMenuOpen();
  virtual void openSlotMenu(int slot, float x, float y);
  virtual void openTakeMenu(int slot, float x, float y);
  virtual void closeSlotMenu();
  // A tap on a slot while the shop window is open: store its item there.
  virtual void storeFromSlot(int slot);
  SlotBar* slotBar() const { return slots_.get(); }
  SlotMenu* slotMenu() const { return slotMenu_.get(); }
  // None when the HUD runs without a game connection.
  GameClient* gameClient() const { return client_; }

  // --- player status ---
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
  void addTimerBar(const std::string& key, float duration, float remaining, int colour) override;
  void addTimerBarWithIcon(const std::string& key, float duration, float remaining, int colour,
                           const fw::TextureRegion* icon) override;
  void showCreatureBar(int creatureId, float fraction) override;
  virtual void hideCreatureBar();
  virtual void setLevelFromStats(int level);
  // One status-icon slot; an index beyond the slots is ignored.
  virtual void setStatusIconSlot(int index, bool visible, int iconIndex);
  virtual int getGradingIconIndex() const;

  // --- timer bars ---
  // Colour 0xRRGGBB, or none to keep the bar's colour; the icon may be none.
  virtual void putTimerBar(const std::string& key, float duration, float remaining, std::optional<int> colour,
                           const fw::TextureRegion* icon);
  virtual void removeTimerBar(const std::string& key);
  virtual void removeTimerBarNow(const std::string& key);
  virtual void layoutTimerBarsInPlace();

  // --- what layouts and tests read ---
  fw::Stage& stage() { return stage_; }
  fw::Image* interfacePanel() const { return interfacePanel_.get(); }
  fw::ImageButton* portraitButton() const;
  fw::Image* portraitHighlight() const;
  fw::Image* statusBackground() const;
  fw::Image* healthBar() const;
  fw::Image* manaBar() const;
  fw::Image* experienceBar() const;
  fw::Label* healthText() const;
  fw::Label* manaText() const;
  fw::Label* experienceText() const;
  fw::Label* levelLabel() const;
  fw::Group* timerBarColumn() const;
  fw::Group* creatureBar() const;
  fw::Image* creatureBackdrop() const;
  PlayerStatusPanel* statusPanel() const { return statusPanel_.get(); }
  TimerBarColumn* timerBars() const { return timerBars_.get(); }
  CreatureBar* creatureBarPanel() const { return creatureBarPanel_.get(); }
  CounterBar* counterBar() const { return counterBar_.get(); }
  StatusIconSlots* statusIcons() const { return statusIcons_.get(); }
  fw::Actor* inputCatcher() const { return inputCatcher_.get(); }
  const std::shared_ptr<fw::Texture>& whitePixel() const { return whitePixel_; }
  fw::DragAndDrop& dragAndDrop() { return *dragAndDrop_; }
  ChatPanel* chatPanel() const { return chat_.get(); }

 protected:
  LayoutMode layoutMode() const { return layoutMode_; }
  // What the game screen gave setDirectionPadActions; empty before.
  const std::function<void(int)>& directionPadConsumer() const { return padDirection_; }
  const std::function<void()>& directionPadRelease() const { return padRelease_; }
  // The game screen's status info table; null before it gives one.
  fw::Table* statusInfoTable() const { return statusInfoTable_.get(); }
  // The whole construction, in drawing order.
  void build();

  // Panels in construction order. Empty steps are filled by their panels.
  virtual void buildSlotBar();
  virtual void buildInfoTextBox();
  virtual void buildStatusPanel();
  virtual void buildCreatureBar();
  virtual void buildCounterBar();
  virtual void buildMinimap();
  virtual void buildWorldMapWindow();
  virtual void buildTopButtons();
  virtual void buildChat();
  virtual void buildStatusIconSlots();

  // Steps of the desktop layout pass; each does nothing while its widgets
  // do not exist.
  virtual void layoutTimerBars();
  virtual void layoutCounterBar(int width, int height);
  virtual void layoutEquipment(float gridX, float gridY, float tile);
  virtual void layoutMinimap(float width, float height, float tile, bool lowWindow);
  virtual void layoutTopButtons(float gridX, float height, float tile, bool lowWindow);
  virtual void layoutTextBox(float gridX, float backpackTop, float tile);
  virtual void layoutChat(float width, float height);
  virtual void layoutStatusIcons(float width, float height);
  virtual void layoutShopWindow(float width, float height);
  virtual void layoutWorldMapWindow(float width, float height);
  virtual void layoutCreatureLabel(float width, float labelY);
  virtual void layoutCreatureBar();
  virtual void fitCreatureLabel();
  // Shows the rendered outfit where the equipment grid keeps the portrait
  // (the slots panel fills this in).
  virtual void showOutfitPortrait(const std::shared_ptr<fw::Texture>& texture);

  fw::Stage& stage_;
  HudHost& host_;
  GameClient* client_;
  ClientSettings& settings_;
  WorldState& world_;
  PlayerAvatar& avatar_;

 private:
  void placeCreatureBar(float panelX, float height);
  void relayoutCounterBar();
  StatusIconTable::ScreenState screenState() const;

  const LayoutMode layoutMode_;
  bool hudBlocked_ = false;
  bool shopEntryPending_ = false;
  bool npcDialogOpen_ = false;
  bool loggingOut_ = false;
  // The screen's way out; none: the logout only shows the main menu.
  std::function<void()> leaveWorld_;
  bool compactLayout_ = false;
  std::function<void()> npcDialogEscape_;
  std::function<void(const TilePosition&)> worldMapTileConsumer_;
  std::function<void(int)> padDirection_;
  std::function<void()> padRelease_;

  std::shared_ptr<fw::Texture> whitePixel_;
  std::shared_ptr<fw::Image> interfacePanel_;
  std::unique_ptr<PlayerStatusPanel> statusPanel_;
  std::unique_ptr<TimerBarColumn> timerBars_;
  std::unique_ptr<CreatureBar> creatureBarPanel_;
  std::unique_ptr<CounterBar> counterBar_;
  std::unique_ptr<StatusIconSlots> statusIcons_;
  std::unique_ptr<SlotBar> slots_;
  std::unique_ptr<SlotMenu> slotMenu_;
  std::unique_ptr<ShopWindow> shop_;
  std::unique_ptr<InfoTextBox> infoText_;
  std::unique_ptr<TopButtons> topButtons_;
  std::unique_ptr<GameMenuPanel> gameMenu_;
  std::shared_ptr<fw::Table> statusInfoTable_;
  std::shared_ptr<fw::Actor> inputCatcher_;
  std::unique_ptr<fw::DragAndDrop> dragAndDrop_;
  HudWindowFactory* windowFactory_ = nullptr;
  std::unique_ptr<HudTradeView> tradeWindow_;
  std::unique_ptr<HudCraftingView> craftingWindow_;
  std::unique_ptr<MinimapPanel> minimap_;
  std::unique_ptr<WorldMapWindow> worldMap_;
  std::unique_ptr<ChatPanel> chat_;
};

}  // namespace velmar
