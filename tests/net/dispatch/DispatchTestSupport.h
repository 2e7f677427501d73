/*
 * Runs a real game client against in-memory fakes so that dispatch tests can compare its behaviour
 * as plain strings. The fixture creates one Recorder, lends it by reference to the fakes and plugs
 * those into the client and its dispatcher. A test builds messages, feeds them as one frame and
 * reads back the strings recorded on the way; work the client posts as tasks shows up only after
 * runTasks has driven the application. Flags and values set on the fakes beforehand decide what
 * the client is told, while stored maps, offers, menu specs and callbacks keep what a string
 * cannot hold. Taking the calls empties the list, so the order of feed and runTasks decides which
 * result a call lands in.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeGameServer.h"
#include "TempDir.h"
#include "TestApplication.h"
#include "TestGameSettings.h"
#include "mapgen/DictionaryGenerator.h"
#include "mapgen/MapStreamEncoder.h"
#include "mapgen/ServerMessages.h"
#include "net/windows/ClientUiPort.h"
#include "net/dispatch/DispatchEnvironment.h"
#include "net/game/EffectTimerListener.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/windows/GameHudPort.h"
#include "net/menus/GameMenuPresenter.h"
#include "net/dispatch/GameMessageDispatcher.h"
#include "net/dispatch/GameReplySender.h"
#include "net/dispatch/GameScreenPort.h"
#include "net/map/ViewTileStore.h"
#include "net/game/InventoryListener.h"
#include "net/login/LoginProgressListener.h"
#include "net/windows/NpcDialogView.h"
#include "net/windows/OutfitShopOffer.h"
#include "net/game/PlayerEventListener.h"
#include "assets/TileDictionary.h"
#include "net/game/WorldEventListener.h"

namespace velmar::dispatchtest {

using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::string>;
using mapgen::MessageBytes;

// Every call that reaches a fake, in order, as "name(arg,arg)".
class Recorder {
 public:
  // Arguments go through operator<<, so add("onSlot", 3, 120, 2) gives "onSlot(3,120,2)" and a
  // bool prints as 1 or 0. Commas inside a text are not escaped: one argument "a,b" looks the same
  // as two arguments a and b.
  template <typename... Args>
  void add(const std::string& name, const Args&... args) {
    // The text is built in a local stream before the lock is taken, so the mutex covers only the
    // append.
    std::ostringstream out;
    out << name << "(";
    // Counts the arguments already written: the fold puts a comma before each one but the first,
    // and with no arguments the result is "name()".
    int i = 0;
    ((out << (i++ ? "," : "") << args), ...);
    out << ")";
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(out.str());
  }
  // Hands over the calls made since the previous take and leaves an empty list, so two takes in a
  // row return the second one empty unless something was recorded between them.
  Calls take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping under the lock means a call added by another thread lands either in this result or
    // in the next one, but is never lost or seen twice.
    return std::exchange(calls_, {});
  }

 private:
  std::mutex mutex_;
  Calls calls_;
};

// Separates with spaces because Recorder::add uses commas between arguments: {3, 4} becomes "[3
// 4]" and stays one argument to the eye. An empty list gives "[]".
inline std::string join(const std::vector<int>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(values[i]);
  }
  return out + "]";
}
// Uses a bar as separator since texts often contain spaces: {"Yes", "No thanks"} becomes "[Yes|No
// thanks]". A list holding one empty string prints "[]", just like an empty list.
inline std::string join(const std::vector<std::string>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "|" : "") + values[i];
  return out + "]";
}
// Covers the fixed-size slot arrays by copying them to a vector, so arrays and vectors share one
// format.
template <size_t N>
std::string join(const std::array<int, N>& values) {
  return join(std::vector<int>(values.begin(), values.end()));
}

// Handed to the client by RecordingScreen::showNpcDialogWindow. It holds only a reference to the
// recorder, so a pointer to the window must not be used after the recorder is gone.
class RecordingNpcWindow : public NpcDialogView {
 public:
  explicit RecordingNpcWindow(Recorder& r) : r_(r) {}
  void update(const std::string& name, const std::vector<std::string>& lines,
              const std::vector<std::string>& replies) override {
    r_.add("npc.update", name, join(lines), join(replies));
  }
  void bringToFront() override { r_.add("npc.bringToFront"); }
  void close() override { r_.add("npc.close"); }

 private:
  Recorder& r_;
};

// Menu fake with two directions: show and dismiss are recorded, while the input getters return
// what the test has set and leave no trace in the calls.
class RecordingMenus : public GameMenuPresenter {
 public:
  explicit RecordingMenus(Recorder& r) : r_(r) {}
  GameMenuBuilder newBuilder() override { return GameMenuBuilder(nullptr); }
  void show(std::shared_ptr<const GameMenuSpec> spec) override {
    // Shares ownership of the whole spec so a test can inspect rows and options later; the
    // recorded string carries the title alone. A spec without a title records "menu.show()". The
    // pointer must not be null, since the next line dereferences it.
    shown = spec;
    r_.add("menu.show", spec->title.value_or(""));
  }
  void dismiss() override { r_.add("menu.dismiss"); }
  std::string getInputText() override {
    // Throws in place of returning a text, which lets a test drive the caller's path for input
    // that cannot be read.
    if (failInput) throw std::runtime_error("no menu");
    return inputText;
  }
  int getSelectedRowId() override {
    if (failSelection) throw std::runtime_error("no menu");
    return selectedRow;
  }
  std::shared_ptr<const GameMenuSpec> shown;
  std::string inputText;
  // Starts at -1, so a test that needs a chosen row has to set it first.
  int selectedRow = -1;
  bool failInput = false;
  bool failSelection = false;

 private:
  Recorder& r_;
};

// HUD fake. Open and close calls are recorded but do not change shopOpen, so the test itself must
// keep that flag in step with the situation it wants to show the client.
class RecordingHud : public GameHudPort {
 public:
  explicit RecordingHud(Recorder& r) : r_(r) {}
  bool isShopWindowOpen() override { return shopOpen; }
  void closeShopWindow() override { r_.add("hud.closeShopWindow"); }
  void openShopWindow(const std::string& title, int number, int usable, int total, const std::vector<int>& ids,
                      const std::vector<int>& counts) override {
    r_.add("hud.openShopWindow", title, number, usable, total, join(ids), join(counts));
  }
  void updateShopSlot(int entry, int item, int count) override { r_.add("hud.updateShopSlot", entry, item, count); }
  void hideTradeWindow() override { r_.add("hud.hideTradeWindow"); }
  void showTradeRequest(const std::string& name, const std::string& text) override {
    r_.add("hud.showTradeRequest", name, text);
  }
  void updateTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                         const std::string& status) override {
    // The offers are copied to fields and left out of the recorded string, which has only title
    // and status. Each update or show overwrites both, so check them before the next trade message
    // is fed.
    lastOwn = own;
    lastPartner = partner;
    r_.add("hud.updateTradeOffers", title, status);
  }
  void showTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                       const std::string& status) override {
    lastOwn = own;
    lastPartner = partner;
    r_.add("hud.showTradeOffers", title, status);
  }
  void setHudBlocked(bool blocked) override { r_.add("hud.setHudBlocked", blocked); }
  void showCraftingList(const std::string& title, const std::vector<int>& ids, const std::vector<std::string>& names,
                        const std::vector<bool>& flags, const std::vector<int>& counts,
                        const std::vector<bool>& second) override {
    // join has no overload for vector<bool>, so both flag lists are turned into ints first: {true,
    // false} is recorded as "[1 0]".
    std::vector<int> f(flags.begin(), flags.end()), s(second.begin(), second.end());
    r_.add("hud.showCraftingList", title, join(ids), join(names), join(f), join(counts), join(s));
  }
  void showCraftingRecipe(const std::string& title, int value, const std::string& text, bool flag,
                          const std::string& second, const std::vector<int>& ids,
                          const std::vector<std::string>& names, const std::vector<int>& first,
                          const std::vector<int>& amounts, bool secondFlag) override {
    r_.add("hud.showCraftingRecipe", title, value, text, flag, second, join(ids), join(names), join(first),
           join(amounts), secondFlag);
  }
  bool shopOpen = false;
  TradeOffer lastOwn;
  TradeOffer lastPartner;

 private:
  Recorder& r_;
};

// Stands in for the game screen: all four listeners and the screen port.
class RecordingScreen : public WorldEventListener,
                        public PlayerEventListener,
                        public EffectTimerListener,
                        public InventoryListener,
                        public GameScreenPort {
  // Declared ahead of the other members; the two nested fakes receive the same recorder, so HUD,
  // menu and screen calls end up in one ordered list.
  Recorder& r_;

 public:
  explicit RecordingScreen(Recorder& r) : r_(r), hud(r), menuPresenter(r) {}

  // World.
  void onMapReplaced(MapWindow tiles) override {
    // Held for the whole method, so the stored map and the recorded call appear together to anyone
    // who reads maps under this mutex. The recorder's own lock is taken inside it; code that needs
    // both must keep that order to avoid a deadlock.
    std::lock_guard<std::mutex> lock(mapMutex);
    TileMap byPosition;
    // Turns the window's flat index into a position, so tests can look up a tile by coordinates
    // without knowing how the window is laid out.
    for (size_t i = 0; i < tiles.size(); ++i) byPosition.emplace(tiles.positionAt(i), tiles.tiles()[i]);
    maps.push_back(std::move(byPosition));
    // Records the tile count alone; the contents are in the last element of maps.
    r_.add("onMapReplaced", tiles.size());
  }
  void onGroundItemSet(int i, int item, int count) override { r_.add("onGroundItemSet", i, item, count); }
  void onGroundItemRemoved(int i) override { r_.add("onGroundItemRemoved", i); }
  void onTileEffect(int i, int e) override { r_.add("onTileEffect", i, e); }
  void onFloatingText(int i, int k, const std::string& t) override { r_.add("onFloatingText", i, k, t); }
  void onResetMovement(bool changed) override { r_.add("onResetMovement", changed); }
  void onPlayerAction(int a) override { r_.add("onPlayerAction", a); }
  void onPlayerFacing(int d) override { r_.add("onPlayerFacing", d); }
  void onCreatureStepDuration(int id, int ms) override { r_.add("onCreatureStepDuration", id, ms); }
  void onPlayerOutfitChanged(int sub, int look, int hair, int skin, int body, int misc, int c1, int c2, int c3, int c4,
                             int c5) override {
    r_.add("onPlayerOutfitChanged", sub, look, hair, skin, body, misc, c1, c2, c3, c4, c5);
  }
  // Here look comes before sub, whereas onCreatureOutfit and onPlayerOutfitChanged have sub before
  // look. Expected strings must follow the order of the method concerned.
  void onCreatureAppeared(int id, int index, int facing, const std::string& name, int kind, int look, int sub,
                          int hair, int skin, int body, int misc, int c1, int c2, int c3, int c4, int c5, int level,
                          int icon) override {
    r_.add("onCreatureAppeared", id, index, facing, name, kind, look, sub, hair, skin, body, misc, c1, c2, c3, c4, c5,
           level, icon);
  }
  void onCreatureRemoved(int id) override { r_.add("onCreatureRemoved", id); }
  void onCreatureLevel(int id, int level) override { r_.add("onCreatureLevel", id, level); }
  void onCreatureAura(int id, int aura) override { r_.add("onCreatureAura", id, aura); }
  void onCreatureNameIcon(int id, int icon) override { r_.add("onCreatureNameIcon", id, icon); }
  void onCreatureStep(int id, int d) override { r_.add("onCreatureStep", id, d); }
  void onCreaturePlaced(int id, int index, int8_t facing) override {
    // A stream prints int8_t as a character, so without the cast a facing of 2 would show up as an
    // unprintable byte and not as "2".
    r_.add("onCreaturePlaced", id, index, static_cast<int>(facing));
  }
  void onCreatureFacing(int id, int d) override { r_.add("onCreatureFacing", id, d); }
  void onCreatureAnimation(int id, int a) override { r_.add("onCreatureAnimation", id, a); }
  void onCreatureOutfit(int id, int sub, int look, int hair, int skin, int body, int misc, int c1, int c2, int c3,
                        int c4, int c5) override {
    r_.add("onCreatureOutfit", id, sub, look, hair, skin, body, misc, c1, c2, c3, c4, c5);
  }
  void onCreatureSpeech(int id, const std::string& t) override { r_.add("onCreatureSpeech", id, t); }

  // Player.
  void onPlayerStats(int h, int mh, int m, int mm, int cd, int64_t xp, int64_t next, int64_t counter, int level,
                     int mask) override {
    r_.add("onPlayerStats", h, mh, m, mm, cd, xp, next, counter, level, mask);
  }
  void onHealth(int v) override { r_.add("onHealth", v); }
  void onMana(int v) override { r_.add("onMana", v); }
  void onManaCooldown(int v) override { r_.add("onManaCooldown", v); }
  void onExperience(int64_t a, int64_t b) override { r_.add("onExperience", a, b); }
  void onExtraStatA(int v) override { r_.add("onExtraStatA", v); }
  void onExtraStatB(int v) override { r_.add("onExtraStatB", v); }
  void onBoostTimer(int a, int b, int c) override { r_.add("onBoostTimer", a, b, c); }
  void onCreatureBar(int id, int p) override { r_.add("onCreatureBar", id, p); }
  void onChannelChat(const std::string& s, const std::string& t) override { r_.add("onChannelChat", s, t); }
  void onChatLine(const std::string& s, const std::string& t) override { r_.add("onChatLine", s, t); }
  void onChannelCommand(const std::string& c) override { r_.add("onChannelCommand", c); }
  void onOwnMessageEcho(const std::string& t) override { r_.add("onOwnMessageEcho", t); }
  void onStatusIconMask(int m) override { r_.add("onStatusIconMask", m); }
  void onStepDuration(int ms) override { r_.add("onStepDuration", ms); }
  void onCreatureBars(int id, int a, int b) override { r_.add("onCreatureBars", id, a, b); }
  void onCreatureBarA(int id, int p) override { r_.add("onCreatureBarA", id, p); }
  void onCreatureBarsWithValue(int id, int a, int c, int v) override { r_.add("onCreatureBarsWithValue", id, a, c, v); }
  void onCounterB(int v) override { r_.add("onCounterB", v); }
  void onCounterC(int v) override { r_.add("onCounterC", v); }
  void onCounterA(int64_t v) override { r_.add("onCounterA", v); }
  void onWideStatusMask(int m) override { r_.add("onWideStatusMask", m); }
  void onHealthPair(int a, int b) override { r_.add("onHealthPair", a, b); }
  void onManaPair(int a, int b) override { r_.add("onManaPair", a, b); }
  void onLevelLabel(int l) override { r_.add("onLevelLabel", l); }
  void onScreenPreset(int p, int v) override { r_.add("onScreenPreset", p, v); }

  // Timers and inventory.
  void onSkillSlot(int slot, int skill, int value, int cd) override { r_.add("onSkillSlot", slot, skill, value, cd); }
  void onSlotCooldown(int slot, int kind, int value) override { r_.add("onSlotCooldown", slot, kind, value); }
  // Both arrays are recorded whole, in slot order, so an expected string needs a number for each
  // slot, even for unchanged ones.
  void onAllSlots(const SlotValues& ids, const SlotValues& counts) override {
    r_.add("onAllSlots", join(ids), join(counts));
  }
  void onSlotCleared(int slot) override { r_.add("onSlotCleared", slot); }
  void onSlot(int slot, int item, int count) override { r_.add("onSlot", slot, item, count); }
  void onInfoText(const std::string& t) override { r_.add("onInfoText", t); }

  // Screen.
  GameHudPort* getGameUI() override { return hasHud ? &hud : nullptr; }
  GameMenuPresenter* menus() override { return &menuPresenter; }
  void setTileIds(int x, int y, int floor, const std::vector<int>& ids) override {
    r_.add("setTileIds", x, y, floor, join(ids));
  }
  // Same pattern as onMapReplaced: the tiles are stored under mapMutex and only their number is
  // recorded.
  void mergeServerMinimapTiles(const PositionMap& tiles) override {
    std::lock_guard<std::mutex> lock(mapMutex);
    merged.push_back(tiles);
    r_.add("mergeServerMinimapTiles", tiles.size());
  }
  void reloadTilesAround(int x, int y, int floor) override { r_.add("reloadTilesAround", x, y, floor); }
  void setPurpleTint(bool on) override { r_.add("setPurpleTint", on); }
  void setRedTint(bool on) override { r_.add("setRedTint", on); }
  void setColorGrading(int s, int p) override { r_.add("setColorGrading", s, p); }
  void setWeatherMode(int m) override { r_.add("setWeatherMode", m); }
  void beginShopEntry(const TilePosition& p) override { r_.add("beginShopEntry", p.getX(), p.getY(), p.getFloor()); }
  void endShopEntry() override { r_.add("endShopEntry"); }
  // The position is ignored: the flag answers for all tiles at once.
  bool hasUsableSprite(const TilePosition&) override { return usableSprite; }
  bool isPlayerOnUsableTile() override { return onUsableTile; }
  void closeOutfitShopWindow() override { r_.add("closeOutfitShopWindow"); }
  void openOutfitShop(const OutfitShopOffer& offer, GameClient* client) override {
    // The lists are joined one after another without a separator, since each brings its own
    // brackets: {1, 2} and {3} give "[1 2][3]".
    std::string parts, colours;
    for (const auto& l : offer.partLists) parts += join(l);
    for (const auto& l : offer.colourLists) colours += join(l);
    // The client pointer is recorded as 1 or 0, because its address would differ from run to run.
    r_.add("openOutfitShop", offer.title, join(offer.outfit), parts, colours, client != nullptr);
  }
  void setNavigationTarget(const TilePosition& p, const std::string& text) override {
    r_.add("setNavigationTarget", p.getX(), p.getY(), p.getFloor(), text);
  }
  void updateNavigationHint() override { r_.add("updateNavigationHint"); }
  void clearNavigationTarget() override { r_.add("clearNavigationTarget"); }
  void onNpcDialogOpened() override { r_.add("onNpcDialogOpened"); }
  void onNpcDialogClosed() override { r_.add("onNpcDialogClosed"); }
  std::shared_ptr<NpcDialogView> showNpcDialogWindow(const std::string& name, const std::vector<std::string>& lines,
                                                     const std::vector<std::string>& replies,
                                                     std::function<void()> farewell, std::function<void(int)> onReply,
                                                     std::function<void()> onClosed) override {
    r_.add("npc.show", name, join(lines), join(replies));
    // The callbacks are kept, not called, so a test can play the user by invoking them. Opening a
    // second dialog replaces all three, and the first dialog's callbacks can then no longer be
    // reached from here.
    npcFarewell = std::move(farewell);
    npcReply = std::move(onReply);
    npcClosed = std::move(onClosed);
    // A new window for each dialog. Its later updates and its closing are recorded under "npc."
    // names, after the "npc.show" entry above.
    return std::make_shared<RecordingNpcWindow>(r_);
  }
  void showTopMessage(const std::string& t) override { r_.add("showTopMessage", t); }
  void showPopupMessage(const std::string& t) override { r_.add("showPopupMessage", t); }
  void showItemPopup(int id, int kind, const std::string& a, const std::string& b, const std::string& c,
                     bool close) override {
    r_.add("showItemPopup", id, kind, a, b, c, close);
  }

  // Guards maps and merged, which are written from whichever thread delivers the map. The flags
  // and callbacks below are not covered by it.
  std::mutex mapMutex;
  std::vector<TileMap> maps;
  std::vector<PositionMap> merged;
  bool hasHud = true;
  bool usableSprite = false;
  bool onUsableTile = false;
  // These three are empty until a dialog has been shown; calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> npcFarewell;
  std::function<void(int)> npcReply;
  std::function<void()> npcClosed;
  RecordingHud hud;
  RecordingMenus menuPresenter;
};

// Gives the client its way to the screen: the dispatcher gets the RecordingScreen from here,
// separately from the listener pointers set on the client.
class RecordingUi : public ClientUiPort {
 public:
  RecordingUi(Recorder& r, RecordingScreen& screen) : r_(r), screen_(screen) {}
  // With onGameScreen off the client finds no current game screen, although the same object stays
  // registered as its listener and can still receive those calls.
  GameScreenPort* currentGameScreen() override { return onGameScreen ? &screen_ : nullptr; }
  bool showNoticeOnCurrentScreen(const std::string& text) override {
    // A refused notice is not recorded, so a test for a screen without a stage sees the false
    // return only through what the client does next.
    if (!screenHasStage) return false;
    r_.add("ui.notice", text);
    return true;
  }
  // Reports success in all cases; there is no flag to make it fail.
  bool showNameProposals(const std::vector<std::string>& names) override {
    r_.add("ui.showNameProposals", join(names));
    return true;
  }
  void playMusic(int n) override { r_.add("ui.playMusic", n); }
  void playSound(int n) override { r_.add("ui.playSound", n); }
  void playEventStream(const std::string& name) override { r_.add("ui.playEventStream", name); }
  bool onGameScreen = true;
  bool screenHasStage = true;

 private:
  Recorder& r_;
  RecordingScreen& screen_;
};

class RecordingSender : public GameReplySender {
 public:
  explicit RecordingSender(Recorder& r) : r_(r) {}
  void sendProbeReply() override { r_.add("send.probe"); }
  void requestCharacterInfo() override {
    // Recorded before the throw, so the attempt is visible in the calls even when the failure is
    // switched on.
    r_.add("send.characterInfo");
    if (failCharacterInfo) throw std::runtime_error("not connected");
  }
  void sendMenuFooterChoice(int m, int c) override { r_.add("send.footer", m, c); }
  void sendMenuOptionChoice(int m, int f, int o) override { r_.add("send.option", m, f, o); }
  void sendMenuTextInput(int m, int n, const std::string& t) override { r_.add("send.text", m, n, t); }
  void sendMenuClosed(int m, int a, int b) override { r_.add("send.closed", m, a, b); }
  void sendNpcReply(int reply) override { r_.add("send.npcReply", reply); }
  void requestLeaveShop() override { r_.add("send.leaveShop"); }
  void markLeavingShop() override { r_.add("send.markLeavingShop"); }
  void sendLocalSpeech(const std::string& t) override { r_.add("send.speech", t); }
  bool failCharacterInfo = false;

 private:
  Recorder& r_;
};

class RecordingLoading : public LoginProgressListener {
 public:
  explicit RecordingLoading(Recorder& r) : r_(r) {}
  void onStatus(const std::string& t) override { r_.add("loading.onStatus", t); }
  // Floats use the stream's default format, with at most six significant digits: 0.5f is recorded
  // as "loading.onProgress(0.5)".
  void onProgress(float p) override { r_.add("loading.onProgress", p); }
  void onMessageOfTheDay(int n, const std::string& t) override { r_.add("loading.onMessageOfTheDay", n, t); }
  void onError(int code, const std::string& t) override { r_.add("loading.onError", code, t); }

 private:
  Recorder& r_;
};

class TestHost : public GameClientHost {
 public:
  explicit TestHost(Recorder& r) : r_(r) {}
  // Joins language and key, so an expected text shows which key was asked for and in which
  // language: "en" and "full" give "en:full". The lookup itself is not recorded.
  std::string translate(const std::string& language, const std::string& key) override { return language + ":" + key; }
  void showGameScreen(GameClient&) override { r_.add("host.showGameScreen"); }
  void showConnectingScreen() override { r_.add("host.showConnectingScreen"); }
  bool hasClientMapCache() override { return mapCache; }
  bool mapCache = false;

 private:
  Recorder& r_;
};

// Supplies the dispatcher with the surroundings it asks for. Apart from playSpellEffect the
// methods answer from fields or fixed rules and record nothing.
class TestEnvironment : public DispatchEnvironment {
 public:
  explicit TestEnvironment(Recorder& r) : r_(r) {}
  TilePosition getPlayerPosition() const override {
    // The position may be read on one thread while another moves the player; the lock keeps a
    // reader from seeing half of an old and half of a new position.
    std::lock_guard<std::mutex> lock(mutex_);
    return position;
  }
  void setPlayerPosition(const TilePosition& p) override {
    std::lock_guard<std::mutex> lock(mutex_);
    position = p;
  }
  bool isEnlargedSprite(int look) const override { return enlarged.count(look) > 0; }
  // The wrapper makes it plain in an expected string that a text went through scrambling, and
  // exactly once: twice would give "scrambled<scrambled<hi>>".
  std::string scramble(const std::string& text) const override { return "scrambled<" + text + ">"; }
  std::optional<std::string> normalizeUrl(const std::string& link) const override {
    // rfind with start 0 can match only at the very beginning, so this is a prefix test. Links
    // with another scheme, and an empty one, give nullopt.
    if (link.rfind("https://", 0) == 0) return link;
    return std::nullopt;
  }
  std::shared_ptr<TileDictionary> catalogueDictionary() override { return dictionary; }
  void playSpellEffect(int e, int x, int y) override { r_.add("playSpellEffect", e, x, y); }

  // Where the player stands at the start of each test. Writing the field directly bypasses mutex_,
  // so do that only while no other thread uses the environment.
  TilePosition position{100, 200, 7};
  // Only look 500 counts as enlarged unless a test adds more.
  std::set<int> enlarged{500};
  // Null until useDictionary fills it, so call that before feeding anything that needs the
  // catalogue.
  std::shared_ptr<TileDictionary> dictionary;

 private:
  Recorder& r_;
  // Mutable because the const getter has to lock it too.
  mutable std::mutex mutex_;
};

// A game client wired to recording fakes, fed frames directly.
class DispatchFixture : public ::testing::Test {
 protected:
  // Initialises the fakes in the order in which the members are declared: rec must exist before
  // the fakes that refer to it, and screen before ui, which returns it.
  DispatchFixture() : host(rec), screen(rec), ui(rec, screen), sender(rec), loading(rec), environment(rec) {
    NetConfig config;
    config.secrets = test::FakeGameServerOptions::testSecrets();
    config.desyncFolder = desyncDir.path();
    client = std::make_unique<GameClient>(settings, host, nullptr, config);
    // One object takes all four listener roles, so world, player, timer and inventory calls keep
    // their relative order in the recorder.
    client->setWorldEventListener(&screen);
    client->setPlayerEventListener(&screen);
    client->setEffectTimerListener(&screen);
    client->setInventoryListener(&screen);
    client->setLoadingListener(&loading);
    // The dispatcher belongs to the client, so its environment, UI and sender can be replaced only
    // once the client exists, and before the first frame is fed.
    dispatcher().setEnvironment(&environment);
    dispatcher().setUi(&ui);
    dispatcher().setReplySender(&sender);
    // A view of 29 by 21 tiles, 609 in all; tests that compute tile indexes depend on these sizes.
    settings.viewWidth = 29;
    settings.viewHeight = 21;
  }
  ~DispatchFixture() override {
    // The client holds plain pointers to the fakes, so it goes first, while they are all still
    // alive and can take calls made during its shutdown.
    client.reset();
  }

  GameMessageDispatcher& dispatcher() { return client->dispatcher(); }

  // Dispatches one frame of these messages; returns the reader-thread calls.
  Calls feed(const std::vector<Bytes>& messages) {
    // The frame is built twice, once for the pointer and once for the size, which relies on
    // frameOf giving the same bytes for the same messages. Both temporaries live until the call
    // returns, so the pointer is valid during dispatch but not after it.
    client->dispatchFrame(mapgen::frameOf(messages).data(), mapgen::frameOf(messages).size());
    return rec.take();
  }
  // Runs the posted tasks; returns what they did.
  Calls runTasks() {
    // Frames until the queue is empty: a frame runs tasks only within its
    // budget, and a task may post another, which runs in a later frame.
    for (int i = 0; i < 10'000; ++i) {
      app.frame();
      // Checked after the frame, so at least one frame runs even with an empty queue.
      if (app->tasks().pending() == 0) break;
    }
    // Also reached when tasks are still pending after 10,000 frames; that limit stops a task that
    // keeps posting itself from hanging the test, and the calls recorded so far are returned
    // without an error.
    return rec.take();
  }

  // Derives the client's dictionary and the test's encoder from the same generated data, so map
  // streams written by the encoder refer to entries the client can find. Calling it again replaces
  // both.
  void useDictionary(int count = 1300) {
    generated = mapgen::DictionaryGenerator::generate(count);
    environment.dictionary = std::make_shared<TileDictionary>(generated.fileBytes);
    encoder = std::make_unique<mapgen::MapStreamEncoder>(generated);
  }

  // Declared first, so it is built before the client and destroyed after the other members.
  test::TestApplication app;
  test::TempDir desyncDir{"velmar-desync"};
  // Must stay above the fakes: they keep references to it, and members are destroyed in reverse
  // order.
  Recorder rec;
  test::TestGameSettings settings;
  TestHost host;
  RecordingScreen screen;
  RecordingUi ui;
  RecordingSender sender;
  RecordingLoading loading;
  TestEnvironment environment;
  std::unique_ptr<GameClient> client;
  mapgen::GeneratedDictionary generated;
  // Null until useDictionary has run.
  std::unique_ptr<mapgen::MapStreamEncoder> encoder;
};

// Starts a message with its opcode as a single byte; the caller appends the fields after it.
inline MessageBytes msg(int opcode) {
  MessageBytes m;
  m.u8(opcode);
  return m;
}

}  // namespace velmar::dispatchtest
