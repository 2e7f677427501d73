#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "core/TilePosition.h"
#include "framework/core/Screen.h"
#include "game/GameHudContext.h"
#include "game/GameScreenOptions.h"
#include "net/dispatch/GameScreenPort.h"
#include "net/game/DisconnectListener.h"
#include "net/game/EffectTimerListener.h"
#include "net/game/InventoryListener.h"
#include "net/game/PlayerEventListener.h"
#include "net/game/WorldEventListener.h"
#include "render/CreaturePass.h"
#include "ui/StageScreen.h"
#include "world/CreaturePassPools.h"
#include "world/MapWindowSlot.h"

namespace fw {
class Application;
class InputMultiplexer;
class Batch;
class Label;
class OrthographicCamera;
class ScalingViewport;
class Stage;
class GroupingBatch;
class Table;
class Texture;
class Image;
class ImageButton;
}  // namespace fw

namespace velmar {

class ClientSettings;
class CreatureAnimationLookup;
class FloatingTextLayer;
class ScreenOverlays;
class WorldPass;
class GameClient;
class GameLeaveHost;
class GameMenuPresenter;
class MapTouchInput;
class Movement;
class TileMenu;
struct WalkState;
class GameScreenRequests;
class GameUiPort;
class HudWindowFactory;
class PlayerAvatar;
class ViewWindow;
class WorldMapUpdater;
class WorldState;

// The in-game screen: from the initial world data until the player leaves
// the world. It owns the world state, the player's figure, the cameras, the
// batch, the stage with the HUD and the menus, and it is the receiver of
// every server event of the game connection.
//
// Threads: the listener operations may run on any thread (the connection's
// reader). Each copies its arguments into one task posted to the render
// thread in arrival order, taking at the call only what depends on the
// moment of arrival (a view index's cell, the monotonic time). Everything
// else, the world state included, is render-thread only. A task holds the
// screen weakly and does nothing once the screen is gone or disposed.
//
// Built with create (the screen is owned by a shared pointer); leaving the
// world (a lost connection, the death dialog, the HUD's logout) switches the
// screen through the leave host, then disposes it once in a task posted
// after the switch, which keeps the screen until it has run.
class GameScreen : public fw::ScreenAdapter,
                   public StageScreen,
                   public GameScreenPort,
                   public WorldEventListener,
                   public PlayerEventListener,
                   public EffectTimerListener,
                   public InventoryListener,
                   public DisconnectListener,
                   public std::enable_shared_from_this<GameScreen> {
 public:
  static constexpr const char* kTag = "GameScreen";
  static constexpr float kDesktopCameraOffsetX = -2.0f;
  // A desktop window narrower than this shows this many pixels of the world.
  static constexpr float kMinWorldWidth = 960.0f;
  static constexpr int kViewMargin = 3;
  // Frames longer than this are logged during the screen's first 40 s.
  static constexpr float kHitchMillis = 40.0f;
  static constexpr float kHitchWindowSeconds = 40.0f;
  static constexpr float kWarmUpSeconds = 0.25f;
  static constexpr float kFpsRefreshSeconds = 0.25f;

  using Options = GameScreenOptions;

  // The orders of the creature pass: walking figures, standing figures.
  static constexpr const MovingCreatureComparator& MOVING_ORDER = CreaturePass::kMovingOrder;
  static constexpr const SettledCreatureComparator& SETTLED_ORDER = CreaturePass::kSettledOrder;

  // Render thread. Registers the screen as the receiver of the client's events.
  static std::shared_ptr<GameScreen> create(GameLeaveHost& leaveHost, GameClient& client, ClientSettings& settings,
                                            Options options = {});
  ~GameScreen() override;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // --- screen ---
  void render(float delta) override;
  void resize(int width, int height) override;
  // Saves the minimap, stops receiving events, forgets the stage's menu and
  // frees the batch, stage and textures. Once; later calls do nothing.
  void dispose() override;
  fw::Stage& getStage() override { return *stage_; }

  // --- state the passes, the HUD and the tests read ---
  WorldState& world() { return *world_; }
  PlayerAvatar& avatar() { return *avatar_; }
  GameUiPort* hud() { return hud_.get(); }
  ClientSettings& settings() { return settings_; }
  GameScreenRequests& requests() { return *requests_; }
  fw::OrthographicCamera& worldCamera() { return *worldCamera_; }
  fw::OrthographicCamera& screenCamera() { return *screenCamera_; }
  fw::ScalingViewport& worldViewport() { return *worldViewport_; }
  fw::Batch& batch() { return *batch_; }
  // The world frame's batch: the screen batch, grouped by texture.
  fw::Batch& worldBatch();
  CreaturePass& creaturePass() { return *creaturePass_; }
  WorldPass& worldPass() { return *worldPass_; }
  ScreenOverlays& overlays() { return *overlays_; }
  // None while the catalogue has no UI font.
  FloatingTextLayer* floatingTexts() { return floatingTexts_.get(); }
  fw::Label& fpsLabel() { return *fpsLabel_; }
  bool isWarmedUp() const { return warmedUp_; }
  // The world pass of each layout (the batch must not be drawing).
  void drawWorldDesktop(float delta);
  void drawWorldMobile(float delta);
  // The figures with their auras and spell effects, into the world batch
  // while it draws.
  void drawCreatures(float delta);
  // The FPS line at most four times a second while its setting is on.
  void updateFpsLabel(float delta);
  // Relays the HUD out when the stage's world size changed.
  void checkStageSize();
  bool isInputBlocked() const;
  const std::shared_ptr<fw::Texture>& whiteTexture() const { return whiteTexture_; }
  const std::shared_ptr<fw::Texture>& glowTexture() const { return glowTexture_; }
  float clockSeconds() const { return clockSeconds_; }
  bool isMobileMode() const { return mobileMode_; }
  bool isLandscape() const { return landscape_; }
  float getVisibleTilesAcross() const { return visibleTilesAcross_; }
  float getCameraOffsetX() const { return cameraOffsetX_; }
  float getCameraOffsetY() const { return cameraOffsetY_; }
  bool isDisposed() const { return disposed_; }
  bool hasLeft() const { return left_; }
  bool hasTarget() const;
  bool isGliding() const;
  bool isStepLocked() const;
  bool isShopEntryActive() const;
  // Walking, targeting and the go-to hints; the passes read their state.
  Movement& movement() { return *movement_; }
  TileMenu& tileMenu() { return *tileMenu_; }
  // The tile menu over the tile's centre (through the world camera).
  void openTileMenu(const TilePosition& tile, bool reachable, bool hasItem, bool known);
  void closeTileMenu();
  // The frame's walking steps (after the HUD's key state is known).
  void stepWorldLogic(float delta, bool textFocused);
  // The view window around the server-confirmed player position.
  ViewWindow view() const;

  // The creature pass's pooled records.
  CreaturePassPools& creaturePassPools() { return passPools_; }
  CreatureSortEntry* obtainSortEntry() { return passPools_.obtainSortEntry(); }
  void recycleSortEntries(const std::vector<CreatureSortEntry*>& list) { passPools_.recycleSortEntries(list); }
  TileDrawState* obtainTileDrawState() { return passPools_.obtainTileDrawState(); }
  TileDrawState& getTileDrawState(const TilePosition& tile) { return passPools_.getTileDrawState(tile); }

  // A square image button on the context-menu button frame.
  static std::shared_ptr<fw::ImageButton> makeIconButton(float size, std::shared_ptr<fw::Texture> texture);

  // Puts the world camera on the player's tile (with the camera offsets)
  // and makes that the start of the next camera glide.
  void centerCameraOnPlayer();
  // Asks for the character information until the player's outfit arrives:
  // after 0.5 s, then every 2 s, at most five times. Once a frame.
  void updateOutfitRetry(float delta);
  void checkDeath(int health);
  int firstFreeBackpackSlot() const;
  void sayGoodbyeToNpc();
  // Keeps the close action of the open outfit shop window (closing the
  // previous one); none forgets it.
  void setOutfitShopWindow(std::function<void()> close);
  bool hasOutfitShopWindow() const { return static_cast<bool>(outfitShopClose_); }
  // Ends all walking and puts the camera back on the player.
  void stopWalkingAndRecenter();
  void clearTarget();
  void clearWalkQueue();
  // Loads missing cells around a predicted step's destination from the
  // local map cache (when there is one).
  void fillMissingCellsAround(int x, int y, int floor);

  // --- GameScreenPort ---
  GameHudPort* getGameUI() override;
  GameMenuPresenter* menus() override { return menus_.get(); }
  void setTileIds(int x, int y, int floor, const std::vector<int>& ids) override;
  void mergeServerMinimapTiles(const PositionMap& tiles) override;
  void reloadTilesAround(int x, int y, int floor) override;
  void setPurpleTint(bool on) override;
  void setRedTint(bool on) override;
  void setColorGrading(int strength, int preset) override;
  void setWeatherMode(int mode) override;
  void beginShopEntry(const TilePosition& position) override;
  void endShopEntry() override;
  bool hasUsableSprite(const TilePosition& position) override;
  bool isPlayerOnUsableTile() override;
  void closeOutfitShopWindow() override;
  void openOutfitShop(const OutfitShopOffer& offer, GameClient* client) override;
  void setNavigationTarget(const TilePosition& position, const std::string& text) override;
  void updateNavigationHint() override;
  void clearNavigationTarget() override;
  void onNpcDialogOpened() override;
  void onNpcDialogClosed() override;
  std::shared_ptr<NpcDialogView> showNpcDialogWindow(const std::string& npcName,
                                                     const std::vector<std::string>& textLines,
                                                     const std::vector<std::string>& replies,
                                                     std::function<void()> farewell, std::function<void(int)> onReply,
                                                     std::function<void()> onClosed) override;
  void showTopMessage(const std::string& text) override;
  void showPopupMessage(const std::string& text) override;
  void showItemPopup(int imageId, int imageKind, const std::string& title, const std::string& name,
                     const std::string& description, bool closeButton) override;

  // --- WorldEventListener ---
  void onMapReplaced(MapWindow tiles) override;
  void onGroundItemSet(int tileIndex, int itemId, int tier) override;
  void onGroundItemRemoved(int tileIndex) override;
  void onTileEffect(int tileIndex, int effectId) override;
  void onFloatingText(int tileIndex, int colourKind, const std::string& text) override;
  void onResetMovement(bool positionChanged) override;
  void onPlayerAction(int action) override;
  void onPlayerFacing(int direction) override;
  void onCreatureStepDuration(int creatureId, int millis) override;
  void onPlayerOutfitChanged(int subOutfit, int lookType, int hair, int skin, int body, int misc, int colour1,
                             int colour2, int colour3, int colour4, int colour5) override;
  void onCreatureAppeared(int creatureId, int tileIndex, int facing, const std::string& name, int kind, int lookType,
                          int subOutfit, int hair, int skin, int body, int misc, int colour1, int colour2, int colour3,
                          int colour4, int colour5, int level, int nameIconId) override;
  void onCreatureRemoved(int creatureId) override;
  void onCreatureLevel(int creatureId, int level) override;
  void onCreatureAura(int creatureId, int auraId) override;
  void onCreatureNameIcon(int creatureId, int iconId) override;
  void onCreatureStep(int creatureId, int direction) override;
  void onCreaturePlaced(int creatureId, int tileIndex, int8_t facing) override;
  void onCreatureFacing(int creatureId, int direction) override;
  void onCreatureAnimation(int creatureId, int animation) override;
  void onCreatureOutfit(int creatureId, int subOutfit, int lookType, int hair, int skin, int body, int misc,
                        int colour1, int colour2, int colour3, int colour4, int colour5) override;
  void onCreatureSpeech(int creatureId, const std::string& text) override;

  // --- PlayerEventListener ---
  void onPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown, int64_t experience,
                     int64_t nextLevelExperience, int64_t firstCounter, int level, int statusIconMask) override;
  void onHealth(int health) override;
  void onMana(int mana) override;
  void onManaCooldown(int value) override;
  void onExperience(int64_t first, int64_t second) override;
  void onExtraStatA(int value) override;
  void onExtraStatB(int value) override;
  void onBoostTimer(int kind, int first, int second) override;
  void onCreatureBar(int creatureId, int percent) override;
  void onChannelChat(const std::string& sender, const std::string& text) override;
  void onChatLine(const std::string& sender, const std::string& text) override;
  void onChannelCommand(const std::string& command) override;
  void onOwnMessageEcho(const std::string& text) override;
  void onStatusIconMask(int mask) override;
  void onStepDuration(int millis) override;
  void onCreatureBars(int creatureId, int percentA, int percentB) override;
  void onCreatureBarA(int creatureId, int percent) override;
  void onCreatureBarsWithValue(int creatureId, int percentA, int percentC, int value) override;
  void onCounterB(int value) override;
  void onCounterC(int value) override;
  void onCounterA(int64_t value) override;
  void onWideStatusMask(int mask) override;
  void onHealthPair(int current, int maximum) override;
  void onManaPair(int current, int maximum) override;
  void onLevelLabel(int level) override;
  void onScreenPreset(int preset, int value) override;

  // --- EffectTimerListener ---
  void onSkillSlot(int slot, int skillId, int value, int cooldownMillis) override;
  void onSlotCooldown(int slot, int kind, int value) override;

  // --- InventoryListener ---
  void onAllSlots(const SlotValues& itemIds, const SlotValues& counts) override;
  void onSlotCleared(int slot) override;
  void onSlot(int slot, int itemId, int count) override;
  void onInfoText(const std::string& text) override;

  // --- DisconnectListener ---
  void onDisconnected() override;
  // The server's notice came just before the close: it stays up until the
  // player dismisses it, then the screen leaves as after any lost connection.
  void onDisconnectedAfterNotice(const std::string& notice) override;

  // Render thread: what a lost connection does (also run by tests).
  void handleConnectionLost();
  void leaveAfterDeath();

 private:
  class Key {
    Key() = default;
    friend class GameScreen;
  };

 public:
  GameScreen(Key, GameLeaveHost& leaveHost, GameClient& client, ClientSettings& settings, Options options);

 private:
  using Task = std::function<void(GameScreen&)>;

  void build();
  void registerListeners();
  void unregisterListeners();
  // Posts the task to the render thread; it runs while the screen lives.
  void post(Task task);
  // Posts the task holding the screen until it has run.
  void postHolding(Task task);
  void applyMobileLayout(int width, int height);
  void applyDesktopViewScale();
  void applyPendingMapWindow();
  void exploreAroundPlayer();
  void routeChannelChat(const std::string& sender, const std::string& text);
  void showDeathDialog();
  void showNoticeThenLeave(const std::string& notice);
  void goToMainMenu();
  // Marks the screen left and disposes it in a task after the switch.
  void leave();
  // The HUD's logout: to the main menu, as after a lost connection.
  void leaveAfterLogout();
  void closeNpcChat();
  // Where a floating text of the world goes (the text layer of the passes).
  void showFloatingText(float x, float y, int kind, const std::string& text);
  std::string translateOr(const std::string& key, const std::string& fallback) const;
  TilePosition cellOf(int viewIndex) const;
  static int64_t monotonicMillis();
  void makeMovement();
  void makeWorldPasses();
  void logHitch();
  void drawWorld(float delta);
  CreaturePass::PlayerMotion playerMotion();
  void drawHud(float delta);
  void placeNpcTalkFrame(bool visible, float worldX, float worldY);
  WalkState& walk();

  GameLeaveHost& leaveHost_;
  GameClient& client_;
  ClientSettings& settings_;
  Options options_;
  fw::Application* app_;
  std::unique_ptr<GameScreenRequests> ownRequests_;
  GameScreenRequests* requests_;

  std::unique_ptr<WorldState> world_;
  std::unique_ptr<WorldMapUpdater> mapUpdater_;
  MapWindowSlot mapSlot_;
  CreaturePassPools passPools_;
  std::unique_ptr<PlayerAvatar> avatar_;

  std::shared_ptr<fw::Batch> batch_;
  std::shared_ptr<fw::Texture> whiteTexture_;
  std::shared_ptr<fw::Texture> glowTexture_;
  std::shared_ptr<fw::OrthographicCamera> worldCamera_;
  std::shared_ptr<fw::OrthographicCamera> screenCamera_;
  std::shared_ptr<fw::ScalingViewport> worldViewport_;
  std::shared_ptr<fw::ScalingViewport> stageViewport_;
  std::unique_ptr<fw::Stage> stage_;
  // Before the HUD: the HUD's windows come from it.
  std::unique_ptr<HudWindowFactory> windowFactory_;
  std::unique_ptr<GameUiPort> hud_;
  std::unique_ptr<GameMenuPresenter> menus_;
  std::shared_ptr<fw::Image> npcTalkFrame_;
  std::shared_ptr<fw::Table> statusTable_;
  std::shared_ptr<fw::Label> fpsLabel_;

  bool mobileMode_ = false;
  bool landscape_ = false;
  float visibleTilesAcross_ = 7.0f;
  float mobileCameraOffsetX_ = -0.5f;
  float mobileCameraOffsetY_ = -3.0f;
  float cameraOffsetX_ = kDesktopCameraOffsetX;
  float cameraOffsetY_ = 0.0f;
  int stageWidth_ = -1;
  int stageHeight_ = -1;
  float clockSeconds_ = 0;
  int64_t lastFrameNanos_ = 0;
  bool warmedUp_ = false;
  float fpsElapsed_ = 0;
  std::unique_ptr<fw::GroupingBatch> worldBatch_;
  std::unique_ptr<FloatingTextLayer> floatingTexts_;
  std::unique_ptr<ScreenOverlays> overlays_;
  std::unique_ptr<CreaturePass> creaturePass_;
  std::unique_ptr<WorldPass> worldPass_;

  std::function<void()> outfitShopClose_;

  bool disposed_ = false;
  bool left_ = false;
  bool registered_ = false;
  std::mt19937 random_;
  // Last: it works on the world state, the figure and the camera above.
  std::unique_ptr<Movement> movement_;
  std::unique_ptr<TileMenu> tileMenu_;
  std::unique_ptr<MapTouchInput> mapInput_;
  std::unique_ptr<fw::InputMultiplexer> inputs_;
};

}  // namespace velmar
