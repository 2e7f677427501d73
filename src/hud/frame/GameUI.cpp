/*
 * Builds the HUD's panels on one stage, places them and passes calls from outside on to them.
 * Construction runs build, which creates the panels in drawing order and puts the input catcher on
 * top. layoutHud then works as a chain in which later panels read the positions of earlier ones,
 * so a change of size or tile goes through the whole chain. Panels talk to each other through
 * hooks that lead back here. Forwarding methods test their panel pointer first, and sends to the
 * server allow for a null client.
 */
#include "hud/frame/GameUI.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/graphics/Align.h"
#include "framework/scene/DragAndDrop.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "core/ClientUtils.h"
#include "hud/chat/ChatPanel.h"
#include "hud/status/CounterBar.h"
#include "hud/status/CreatureBar.h"
#include "hud/frame/GameUIKeyListener.h"
#include "hud/frame/HudCraftingView.h"
#include "hud/frame/HudHost.h"
#include "hud/frame/HudTradeView.h"
#include "hud/frame/HudWindowFactory.h"
#include "hud/frame/InputCatcherListener.h"
#include "framework/scene/Container.h"
#include "hud/map/MinimapPanel.h"
#include "hud/status/PlayerStatusPanel.h"
#include "hud/frame/GameMenuPanel.h"
#include "hud/frame/InfoTextBox.h"
#include "hud/shop/ShopWindow.h"
#include "hud/frame/TopButtons.h"
#include "framework/scene/Stack.h"
#include "hud/slots/SlotBar.h"
#include "hud/slots/SlotMenu.h"
#include "hud/status/StatusIconSlots.h"
#include "hud/status/TimerBarColumn.h"
#include "hud/map/WorldMapWindow.h"
#include "net/game/GameClient.h"
#include "net/menus/GameMenuBuilder.h"
#include "ui/ClientUtilsUi.h"
#include "ui/GameMenuOverlay.h"
#include "world/Creature.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

// The pixels are white so that whoever draws the texture can tint it; whitePixel_, a single opaque
// pixel, is shared by the slot bar and the timer column.
std::shared_ptr<fw::Texture> filledTexture(int width, int height, float alpha) {
  fw::Pixmap pixmap(width, height);
  pixmap.setColor(1, 1, 1, alpha);
  pixmap.fill();
  return std::make_shared<fw::Texture>(pixmap);
}

}  // namespace

GameUI::GameUI(fw::Stage& stage, HudHost& host, GameClient* client, ClientSettings& settings, WorldState& world,
               PlayerAvatar& avatar, LayoutMode mode)
    : stage_(stage),
      host_(host),
      client_(client),
      settings_(settings),
      world_(world),
      avatar_(avatar),
      layoutMode_(mode) {
  // Runs last because the panels are given *this, the stage and the settings while they are being
  // built.
  build();
}

// Defined here, where the panels' full types are included: a unique_ptr needs the complete type to
// delete what it owns.
GameUI::~GameUI() = default;

void GameUI::build() {
  // Flags and numbers start at their member initialisers.
  whitePixel_ = filledTexture(1, 1, 1.0f);

  // First on the stage: every other HUD actor draws over it.
  interfacePanel_ = std::make_shared<fw::Image>(Assets::getInterfaceBackdrop());
  stage_.addActor(interfacePanel_);

  // The order counts twice. Actors added later draw over earlier ones, and the world map window
  // takes the minimap's exploration map, so buildMinimap must come before buildWorldMapWindow.
  buildSlotBar();
  buildInfoTextBox();
  buildStatusPanel();
  buildCreatureBar();
  buildCounterBar();
  buildMinimap();
  buildWorldMapWindow();
  buildTopButtons();
  buildChat();
  buildStatusIconSlots();

  // Only the desktop mode gets its first full layout here; in another mode the panels keep the
  // places they were built with until a layout runs.
  if (layoutMode_ == LayoutMode::desktop) {
    layoutHud(static_cast<int>(stage_.getWidth()), static_cast<int>(stage_.getHeight()));
  }

  stage_.addListener(std::make_shared<GameUIKeyListener>(*this));

  // A bare actor over the whole stage, hidden until setHudBlocked shows it. It is added after the
  // panels and brought to the front so that it lies above them.
  inputCatcher_ = std::make_shared<fw::Actor>();
  inputCatcher_->setBounds(0, 0, stage_.getWidth(), stage_.getHeight());
  inputCatcher_->setTouchable(fw::Touchable::enabled);
  inputCatcher_->addListener(std::make_shared<InputCatcherListener>());
  inputCatcher_->setVisible(false);
  stage_.addActor(inputCatcher_);
  inputCatcher_->toFront();

  dragAndDrop_ = std::make_unique<fw::DragAndDrop>();
  dragAndDrop_->setDragTime(kDragTimeMillis);
}

void GameUI::buildStatusPanel() {
  // The timer column draws between the highlight and the portrait.
  auto addTimerColumn = [this] {
    // The callback moves the status info table, whose top edge hangs below this column, when the
    // column reports a change.
    timerBars_ = std::make_unique<TimerBarColumn>(stage_, whitePixel_, [this] { positionStatusInfo(); });
  };
  GameClient* client = client_;
  auto askCharacterInfo = [client] {
    // The same choice, 14, that the character info row of the game menu sends.
    if (client != nullptr) client->sendMenuFooterChoice(0, 14);
  };
  statusPanel_ = std::make_unique<PlayerStatusPanel>(stage_, settings_, addTimerColumn, askCharacterInfo);
}

void GameUI::buildSlotBar() {
  slots_ = std::make_unique<SlotBar>(*this, stage_, settings_, whitePixel_);
  slotMenu_ = std::make_unique<SlotMenu>(*this, stage_, settings_);
}

void GameUI::buildCreatureBar() { creatureBarPanel_ = std::make_unique<CreatureBar>(stage_); }

void GameUI::buildCounterBar() {
  counterBar_ = std::make_unique<CounterBar>(stage_);
  // Placed at once, because build runs the full layout only in desktop mode. The status panel
  // already exists by now, so its background can serve as the anchor.
  layoutCounterBar(static_cast<int>(stage_.getWidth()), static_cast<int>(stage_.getHeight()));
}

void GameUI::buildStatusIconSlots() {
  statusIcons_ = std::make_unique<StatusIconSlots>(stage_, StatusIconTable::kSlotCount);
}

// These accessors give null while their panel does not exist, so users such as
// layoutStatusInfoTable and layoutStatusIcons test the result first.
fw::ImageButton* GameUI::portraitButton() const { return statusPanel_ ? statusPanel_->portrait() : nullptr; }
fw::Image* GameUI::portraitHighlight() const { return statusPanel_ ? statusPanel_->highlight() : nullptr; }
fw::Image* GameUI::statusBackground() const { return statusPanel_ ? statusPanel_->background() : nullptr; }
fw::Image* GameUI::healthBar() const { return statusPanel_ ? statusPanel_->healthBar() : nullptr; }
fw::Image* GameUI::manaBar() const { return statusPanel_ ? statusPanel_->manaBar() : nullptr; }
fw::Image* GameUI::experienceBar() const { return statusPanel_ ? statusPanel_->experienceBar() : nullptr; }
fw::Label* GameUI::healthText() const { return statusPanel_ ? statusPanel_->healthText() : nullptr; }
fw::Label* GameUI::manaText() const { return statusPanel_ ? statusPanel_->manaText() : nullptr; }
fw::Label* GameUI::experienceText() const { return statusPanel_ ? statusPanel_->experienceText() : nullptr; }
fw::Label* GameUI::levelLabel() const { return statusPanel_ ? statusPanel_->levelLabel() : nullptr; }
fw::Group* GameUI::timerBarColumn() const { return timerBars_ ? timerBars_->group() : nullptr; }
fw::Group* GameUI::creatureBar() const { return creatureBarPanel_ ? creatureBarPanel_->group() : nullptr; }
fw::Image* GameUI::creatureBackdrop() const { return creatureBarPanel_ ? creatureBarPanel_->backdrop() : nullptr; }

// ---------------------------------------------------------------- layout

void GameUI::layoutHud(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float tile = static_cast<float>(settings_.getTileSize());
  // Every mobile device is compact, and so is a desktop window taller than wide: 720 x 1280 is,
  // 800 x 800 is not. The flag is kept because layoutMinimap reads it further down.
  compactLayout_ = (fw::Application::hasCurrent() && fw::Application::current().isMobile()) || width < height;

  if (statusPanel_) {
    fw::ImageButton* portrait = statusPanel_->portrait();
    fw::Image* background = statusPanel_->background();
    fw::Image* highlight = statusPanel_->highlight();
    // The y axis points up, so a top margin is subtracted from the height: with h 600 and a
    // portrait 64 high, y is 526 and the top edge lies at 590.
    portrait->setPosition(10, h - 10 - portrait->getHeight());
    background->setPosition(portrait->getX() + portrait->getWidth() + 5, h - 10 - background->getHeight());
    highlight->setSize(tile, tile);
    // The highlight is centred on the portrait, 2 lower. A portrait at (10, 526) of size 64 has
    // its centre at (42, 558); with a tile of 48 the highlight lands at (18, 532). Rounding keeps
    // it on whole pixels.
    const float centreX = portrait->getX() + portrait->getWidth() / 2;
    const float centreY = portrait->getY() + portrait->getHeight() / 2 - 2;
    highlight->setPosition(std::round(centreX - tile / 2), std::round(centreY - tile / 2));
    // One step behind the portrait, so that the portrait draws over it; the lower bound avoids a
    // negative index.
    highlight->setZIndex(std::max(0, portrait->getZIndex() - 1));
  }
  // The timer column is placed from the portrait and the counter bar from the status background,
  // so both must follow the block above.
  layoutTimerBars();
  if (statusPanel_) statusPanel_->placeBars();
  layoutCounterBar(width, height);

  // Three tile columns with a margin of 2 on either side. For a tile of 48 the panel is 148 wide;
  // on a stage 1280 wide it starts at 1132 and the grid at 1134.
  const float panelWidth = 3 * tile + 4;
  if (interfacePanel_) interfacePanel_->setBounds(w - panelWidth, 0, panelWidth, h);
  const float panelX = w - panelWidth;
  const float gridX = panelX + 2;
  const float gridY = 2;
  layoutEquipment(gridX, gridY, tile);

  // This reads the configured window height, not the height passed in, and compact layouts never
  // count as low.
  const bool lowWindow = !compactLayout_ && settings_.getWindowHeight() <= 400;
  // The minimap goes before the top buttons and the text box, since both read the position of its
  // box.
  layoutMinimap(w, h, tile, lowWindow);
  layoutTopButtons(gridX, h, tile, lowWindow);
  placeCreatureBar(panelX, h);
  // The second argument is the upper edge of the backpack: four tile rows, a gap of 4 and three
  // more rows above gridY. For a tile of 48 that is 2 + 192 + 4 + 144 = 342.
  layoutTextBox(gridX, gridY + 4 * tile + 4 + 3 * tile, tile);
  layoutChat(w, h);
  layoutStatusIcons(w, h);
  layoutShopWindow(w, h);
  layoutWorldMapWindow(w, h);
}

void GameUI::placeCreatureBar(float panelX, float height) {
  if (!creatureBarPanel_) return;
  fw::Image* backdrop = creatureBarPanel_->backdrop();
  // The right edge stays 2 left of the side panel and the top edge 10 below the stage's top,
  // whatever the size of the backdrop.
  creatureBarPanel_->place(panelX - 2 - backdrop->getWidth(), height - 10 - backdrop->getHeight());
}

void GameUI::layoutCreatureLabel(float width, float labelY) {
  if (creatureBarPanel_) creatureBarPanel_->layoutLabel(width, labelY);
}

void GameUI::layoutCreatureBar() {
  if (creatureBarPanel_) creatureBarPanel_->layoutStretched();
}

void GameUI::fitCreatureLabel() {
  if (creatureBarPanel_) creatureBarPanel_->fitLabel();
}

void GameUI::layoutCounterBar(int width, int height) {
  if (counterBar_) counterBar_->layout(static_cast<float>(width), static_cast<float>(height), statusBackground());
}

void GameUI::layoutTimerBars() {
  if (timerBars_) timerBars_->layoutTimerBars(portraitButton(), static_cast<float>(settings_.getTileSize()));
}

void GameUI::layoutTimerBarsInPlace() {
  if (timerBars_) timerBars_->layoutTimerBarsInPlace(portraitButton(), static_cast<float>(settings_.getTileSize()));
}

void GameUI::layoutStatusIcons(float width, float) {
  fw::Image* background = statusBackground();
  if (!statusIcons_ || background == nullptr) return;
  const float x0 = background->getX() + 6;
  float limit = width;
  // The side panel limits the rows only if at least one icon step fits before it. Otherwise the
  // full width stays the limit, so that a panel left of the icons does not leave them without
  // room.
  if (interfacePanel_ && interfacePanel_->getX() >= x0 + StatusIconSlots::kStep) limit = interfacePanel_->getX();
  statusIcons_->layoutRows(x0, background->getY() - StatusIconSlots::kStep, limit);
}

void GameUI::relayoutHud() { layoutHud(static_cast<int>(stage_.getWidth()), static_cast<int>(stage_.getHeight())); }

void GameUI::relayout(int width, int height) {
  layoutHud(width, height);
  layoutCounterBar(width, height);
}

// No application or a failing query counts as no inset, so callers need no handling of their own.
float GameUI::getSafeInsetTop() const {
  try {
    if (!fw::Application::hasCurrent()) return 0;
    return fw::Application::current().getSafeInsetTop();
  } catch (const std::exception&) {
    return 0;
  }
}

float GameUI::getNotchAllowance() const {
  if (!fw::Application::hasCurrent()) return 0;
  fw::Application& app = fw::Application::current();
  if (app.getType() != fw::ApplicationType::iOS || getSafeInsetTop() <= 0) return 0;
  std::optional<fw::Application::PixelsPerInch> ppi = app.getPixelsPerInch();
  // The allowance grows with the pixel density: 163 pixels per inch give 62.5 and 326 give 125.
  // Without a usable density the fixed 187.5 is taken, which the formula would give at 489.
  if (ppi && ppi->x > 0) return ppi->x / 163.0f * 125.0f * 0.5f;
  return 187.5f;
}

float GameUI::getNotchOffset(float size) const {
  const float allowance = getNotchAllowance();
  // Half the size is added only when there is an allowance: 125 with a size of 40 gives 145, while
  // a device without one gets 0 and not 20.
  return allowance > 0 ? allowance + 0.5f * size : 0.0f;
}

// Walks up the parents, so an actor counts as inside itself; a null actor or a null ancestor gives
// false.
bool GameUI::isSameOrInside(const fw::Actor* actor, const fw::Actor* ancestor) {
  if (ancestor == nullptr) return false;
  for (const fw::Actor* at = actor; at != nullptr; at = at->getParent()) {
    if (at == ancestor) return true;
  }
  return false;
}

void GameUI::setStatusInfoTable(std::shared_ptr<fw::Table> table) { statusInfoTable_ = std::move(table); }

void GameUI::positionStatusInfo() { layoutStatusInfoTable(); }

void GameUI::layoutStatusInfoTable() {
  fw::ImageButton* portrait = portraitButton();
  if (!statusInfoTable_ || portrait == nullptr) return;
  // The table starts 6 below the reference line, which is the lower edge of a visible, non-empty
  // timer column, or else 50 below the portrait. On a stage 600 high with the portrait at 526 the
  // line is 476 and the top padding 130; a column reaching down to 440 makes it 166.
  float referenceY = portrait->getY() - 50;
  fw::Group* column = timerBarColumn();
  if (column != nullptr && column->isVisible() && column->getHeight() > 0) referenceY = column->getY();
  statusInfoTable_->align(fw::Align::topLeft);
  statusInfoTable_->padTop(std::max(0.0f, stage_.getHeight() - (referenceY - 6)));
  statusInfoTable_->padLeft(std::max(0.0f, portrait->getX()));
  // Changed padding takes effect only when the table is laid out again.
  statusInfoTable_->invalidate();
  statusInfoTable_->toFront();
}

// ---------------------------------------------------------------- input state

void GameUI::setHudBlocked(bool blocked) {
  // Blocking and unblocking both close the slot menu, hide the chat bar and the shop and drop the
  // keyboard focus; only the catcher's visibility depends on the argument.
  hudBlocked_ = blocked;
  closeSlotMenu();
  hideChatBar();
  // The window stays open underneath: it only reports closed while hidden.
  if (shop_) shop_->hide();
  if (inputCatcher_) {
    inputCatcher_->setVisible(blocked);
    // Brought forward and resized at each call, since actors may have been added and the stage
    // resized since the last one.
    inputCatcher_->toFront();
    inputCatcher_->setBounds(0, 0, stage_.getWidth(), stage_.getHeight());
  }
  stage_.setKeyboardFocus(nullptr);
}

void GameUI::runNpcDialogEscape() {
  if (npcDialogEscape_) npcDialogEscape_();
  // Cleared even when no action is set, and after the action has run, so that the dialog counts as
  // closed in either case.
  npcDialogOpen_ = false;
}

bool GameUI::handleEscape() {
  // While the HUD is blocked for a shop entry still pending, the key is swallowed and nothing
  // closes.
  if (hudBlocked_ && shopEntryPending_) return true;
  // One press closes one layer, in this fixed order: world map, shop, slot menu, NPC dialog. With
  // the map open over the shop, the first press closes the map and the second leaves the shop.
  if (isWorldMapOpen()) {
    closeWorldMap();
    return true;
  }
  if (isShopWindowOpen()) {
    leaveShop();
    return true;
  }
  if (isSlotMenuOpen()) {
    closeSlotMenu();
    return true;
  }
  if (npcDialogOpen_) {
    runNpcDialogEscape();
    return true;
  }
  // False tells the caller that the key was not used here; without this test the logout question
  // would replace the menu on show.
  if (GameMenuOverlay::isShowing()) return false;
  showLogoutConfirm();
  return true;
}

// ---------------------------------------------------------------- logout

void GameUI::showLogoutConfirm() {
  const std::string language = settings_.getLanguage();
  GameMenuBuilder builder = GameMenuOverlay::newBuilder(&settings_);
  // The "no" button has no action of its own, and the close button is hidden, so logging out takes
  // an explicit "yes".
  builder.setTitle(Assets::translate(language, "id_sure_header"))
      .addTextLine(Assets::translate(language, "id_sure_save_and_logout_text"), 0)
      .hideCloseButton()
      .setConfirmButtons(Assets::translate(language, "id_yes"), Assets::translate(language, "id_no"),
                         [this] { confirmLogout(); }, nullptr);
  GameMenuOverlay::show(stage_, builder.build());
}

void GameUI::confirmLogout() { logout(); }

void GameUI::logout() {
  // One way: the HUD goes with its screen.
  if (loggingOut_) return;
  // Set before the steps below, so that a further call, even one made from within them, returns at
  // once.
  loggingOut_ = true;
  GameMenuOverlay::clear();
  AudioManager::stopMusic();
  AudioManager::stopAllSounds();
  if (client_ != nullptr) {
    // A request that fails is logged and the disconnect still follows; the player leaves in any
    // case.
    try {
      client_->requestLogout();
    } catch (const std::exception& failure) {
      if (fw::Application::hasCurrent()) {
        fw::Application::current().error(kNetTag, std::string("Falha ao enviar logout: ") + failure.what());
      }
    }
    // Errors while disconnecting are dropped, because the way back to the menu must not depend on
    // them.
    try {
      client_->disconnect();
    } catch (...) {
    }
  }
  // The screen leaves the world as after any lost connection (it is
  // disposed on the way).
  if (leaveWorld_) {
    // The callback may destroy this HUD along with its screen, so no member may be used after it;
    // hence the direct return.
    leaveWorld_();
    return;
  }
  // Next frame, so this frame ends with the old screen. The task holds the
  // host: this HUD may be gone with its screen by then.
  HudHost* host = &host_;
  if (fw::Application::hasCurrent()) {
    fw::Application::current().postRunnable([host] { host->showMainMenu(); });
  } else {
    // Without an application there is no queue to post to, so the host is called directly.
    host->showMainMenu();
  }
}

void GameUI::returnToMainMenu() { host_.showMainMenu(); }

void GameUI::saveSettingsAndResize() {
  // The save happens now and the resize in a posted task, so that the menu callback asking for it
  // finishes first. The task captures the host and not this HUD. Without an application only the
  // save takes place.
  ConfigManager::save(settings_);
  HudHost* host = &host_;
  if (fw::Application::hasCurrent()) fw::Application::current().postRunnable([host] { host->resizeCurrentScreen(); });
}

void GameUI::resizeCurrentScreen() { host_.resizeCurrentScreen(); }

// ---------------------------------------------------------------- hooks

void GameUI::setWorldMapTileConsumer(std::function<void(const TilePosition&)> consumer) {
  // A copy is kept because the world map window may not exist yet; buildWorldMapWindow hands it
  // over in that case.
  worldMapTileConsumer_ = consumer;
  if (worldMap_) worldMap_->setWorldMapTileConsumer(std::move(consumer));
}

void GameUI::setDirectionPadActions(std::function<void(int)> onDirection, std::function<void()> onRelease) {
  padDirection_ = std::move(onDirection);
  padRelease_ = std::move(onRelease);
}

// ---------------------------------------------------------------- chat

void GameUI::buildChat() {
  ChatPanelHooks hooks;
  // Lets the chat ask for the full layout without knowing the other panels.
  hooks.relayout = [this] { relayoutHud(); };
  // Echoes and notices go through the adders, which the touch HUD replaces.
  hooks.addLine = [this](ChatChannel channel, const std::string& line) {
    // There is no default case: a channel added to the enum needs its own line here, or what is
    // echoed to it would be dropped.
    switch (channel) {
      case ChatChannel::LOCAL: addLocalChatLine(line); break;
      case ChatChannel::PRIVATE: addPrivateChatLine(line); break;
      case ChatChannel::GUILD: addGuildChatLine(line); break;
      case ChatChannel::GLOBAL: addGlobalChatLine(line); break;
      case ChatChannel::TRADE: addTradeChatLine(line); break;
      case ChatChannel::PARTY: addPartyChatLine(line); break;
    }
  };
  chat_ = std::make_unique<ChatPanel>(stage_, settings_, client_, avatar_, world_, std::move(hooks));
  chat_->buildChatPanel();
  chat_->buildChatHistory();
}

void GameUI::layoutChat(float width, float) {
  if (!chat_) return;
  const float tile = static_cast<float>(settings_.getTileSize());
  // The same formula as the side panel's left edge in layoutHud; the two must change together, or
  // the bar would run under the panel or stop short of it.
  const float slotPanelX = width - (3 * tile + 4);
  // The chat toggle button's place.
  chat_->layoutDesktop(10, 10, slotPanelX, tile);
}

// Before the chat is built, the queries answer false and the calls below do nothing.
bool GameUI::isChatBarVisible() { return chat_ && chat_->isChatBarVisible(); }
bool GameUI::consumeChatSubmitted() { return chat_ && chat_->consumeChatSubmitted(); }
void GameUI::openChatInput() {
  if (chat_) chat_->openChatInput();
}
void GameUI::focusChatInput() {
  if (chat_) chat_->focusChatInput();
}
void GameUI::closeChatInput() {
  if (chat_) chat_->closeChatInput();
}
void GameUI::hideChatBar() {
  if (chat_) chat_->hideChatBar();
}
void GameUI::openPrivateChat(const std::string& name) {
  if (chat_) chat_->openPrivateChat(name);
}
// The adders end in ChatPanel::addLine, while the panel's own echoes reach them through the hook
// set in buildChat. That method must therefore not call the hook again, or a line would go round
// endlessly.
void GameUI::addGlobalChatLine(const std::string& line) {
  if (chat_) chat_->addLine(ChatChannel::GLOBAL, line);
}
void GameUI::addPartyChatLine(const std::string& line) {
  if (chat_) chat_->addLine(ChatChannel::PARTY, line);
}
void GameUI::addTradeChatLine(const std::string& line) {
  if (chat_) chat_->addLine(ChatChannel::TRADE, line);
}
void GameUI::addPrivateChatLine(const std::string& line) {
  if (chat_) chat_->addLine(ChatChannel::PRIVATE, line);
}
void GameUI::addGuildChatLine(const std::string& line) {
  if (chat_) chat_->addLine(ChatChannel::GUILD, line);
}
void GameUI::addLocalChatLine(const std::string& line) {
  if (chat_) chat_->addLine(ChatChannel::LOCAL, line);
}
void GameUI::applyChannelCommand(const std::string& command) {
  if (chat_) chat_->applyChannelCommand(command);
}

// ---------------------------------------------------------------- panels still to come
// The windows, chat, minimap and slots fill these in with their panels.

bool GameUI::isShopWindowOpen() { return shop_ && shop_->isOpen(); }
// Closing goes through leave, the same way Escape takes; setHudBlocked uses hide instead, which
// keeps the window open underneath.
void GameUI::closeShopWindow() { leaveShop(); }

void GameUI::openShopWindow(const std::string& title, int number, int usableSlots, int totalSlots,
                            const std::vector<int>& itemIds, const std::vector<int>& badges) {
  // Made at the first opening and reused afterwards, which is why the other shop methods must cope
  // with a null pointer.
  if (!shop_) shop_ = std::make_unique<ShopWindow>(*this, stage_, settings_);
  shop_->open(title, number, usableSlots, totalSlots, itemIds, badges);
}

void GameUI::updateShopSlot(int entry, int itemId, int badge) {
  if (shop_) shop_->updateEntry(entry, itemId, badge);
}

void GameUI::leaveShop() {
  if (shop_) shop_->leave();
}

// Gives 0 as long as no shop window has been made.
int GameUI::firstFreeShopSlot() { return shop_ ? shop_->firstFreeEntry() : 0; }

void GameUI::layoutShopWindow(float width, float height) {
  if (shop_) shop_->layout(width, height);
}

// Covers the top buttons, the info text and the minimap only; slots, chat and status panel keep
// their own setting. The minimap's actors are tested one by one, as either may be null.
void GameUI::setHudTouchable(fw::Touchable touchable) {
  if (topButtons_) {
    topButtons_->menuButton()->setTouchable(touchable);
    topButtons_->marketplaceButton()->setTouchable(touchable);
    topButtons_->chatButton()->setTouchable(touchable);
  }
  if (infoText_) {
    infoText_->background()->setTouchable(touchable);
    infoText_->container()->setTouchable(touchable);
  }
  if (minimap_) {
    if (fw::Actor* box = minimap_->box()) box->setTouchable(touchable);
    if (fw::Actor* image = minimap_->image()) image->setTouchable(touchable);
  }
}
HudTradeView* GameUI::getTradeWindow() {
  // Created on first use, and null while no factory is set, so every caller tests the result.
  // isTradeWindowOpen reads the member directly, so that asking does not create a window.
  if (!tradeWindow_ && windowFactory_ != nullptr) tradeWindow_ = windowFactory_->makeTradeWindow(stage_, *this);
  return tradeWindow_.get();
}

HudCraftingView* GameUI::getCraftingWindow() {
  // Works like getTradeWindow: the window is made once, on first use, and the result may be null.
  if (!craftingWindow_ && windowFactory_ != nullptr) {
    craftingWindow_ = windowFactory_->makeCraftingWindow(stage_, *this);
  }
  return craftingWindow_.get();
}

void GameUI::hideTradeWindow() {
  if (tradeWindow_) tradeWindow_->hide();
}

void GameUI::showTradeRequest(const std::string& partnerName, const std::string& text) {
  // The window exists and holds no offers of an earlier trade.
  updateTradeOffers("", TradeOffer(), TradeOffer(), "");
  if (HudTradeView* window = getTradeWindow()) window->showRequest(partnerName, text);
}

void GameUI::updateTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                               const std::string& status) {
  if (HudTradeView* window = getTradeWindow()) window->refreshOffers(title, own, partner, status);
}

void GameUI::showTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                             const std::string& status) {
  updateTradeOffers(title, own, partner, status);
  if (HudTradeView* window = getTradeWindow()) window->showOffers(title, own, partner, status);
}

bool GameUI::isTradeWindowOpen() { return tradeWindow_ && tradeWindow_->isOpen(); }

// Does nothing without a connection; a failed send is logged here and does not reach the window
// that called.
void GameUI::sendTradeOption(int menuId, int code) {
  if (client_ == nullptr) return;
  try {
    client_->sendMenuFooterChoice(menuId, code);
  } catch (const std::exception& failure) {
    fw::Log::error("GameUI", "trade option failed", failure);
  }
}

void GameUI::showCraftingList(const std::string& title, const std::vector<int>& recipeIds,
                              const std::vector<std::string>& names, const std::vector<bool>& flags,
                              const std::vector<int>& counts, const std::vector<bool>& secondFlags) {
  // In wire order: ready flags, categories, favourite flags.
  if (HudCraftingView* window = getCraftingWindow()) {
    window->showRecipeList(title, recipeIds, names, flags, counts, secondFlags);
  }
}

void GameUI::showCraftingRecipe(const std::string& title, int value, const std::string& text, bool flag,
                                const std::string& secondText, const std::vector<int>& itemIds,
                                const std::vector<std::string>& itemNames, const std::vector<int>& firstAmounts,
                                const std::vector<int>& secondAmounts, bool secondFlag) {
  // In wire order: name, item id, description, brew allowed, warning, the
  // ingredients with what the player has and needs, favourite.
  if (HudCraftingView* window = getCraftingWindow()) {
    window->showRecipeDetail(title, value, text, flag, secondText, itemIds, itemNames, firstAmounts, secondAmounts,
                             secondFlag);
  }
}

bool GameUI::isCraftingWindowOpen() { return craftingWindow_ && craftingWindow_->isOpen(); }

// Handles a missing client and a failed send in the same way as sendTradeOption.
void GameUI::sendCraftAction(int action, int argument) {
  if (client_ == nullptr) return;
  try {
    client_->sendCraftAction(action, argument);
  } catch (const std::exception& failure) {
    fw::Log::error("GameUI", "craft action failed", failure);
  }
}


void GameUI::setInfoText(const std::string& text) {
  if (infoText_) infoText_->setText(text);
}
// ---------------------------------------------------------------- minimap and world map

void GameUI::buildMinimap() {
  MinimapPanel::Hooks hooks;
  hooks.toggleWorldMap = [this] { toggleWorldMapFromMinimap(); };
  hooks.afterRedraw = [this] {
    // An open world map is redrawn along with the minimap, as it shows the same exploration map.
    // The pointer test is needed because the minimap is built, and its file loaded, before the
    // world map window exists.
    if (worldMap_ && worldMap_->isWorldMapOpen()) worldMap_->redrawWorldMap();
  };
  minimap_ = std::make_unique<MinimapPanel>(stage_, settings_, std::move(hooks));
  minimap_->buildMinimap();
  minimap_->loadMinimapFile();
}

void GameUI::buildWorldMapWindow() {
  // Without a minimap there is no exploration map to show, so the window is left out and the world
  // map calls do nothing.
  if (!minimap_) return;
  WorldMapWindow::Hooks hooks;
  hooks.selectTile = [this](const TilePosition& tile) { selectWorldMapTile(tile); };
  hooks.relayout = [this] { relayoutHud(); };
  worldMap_ = std::make_unique<WorldMapWindow>(stage_, settings_, minimap_->explorationMap(), std::move(hooks));
  worldMap_->buildWorldMapWindow();
  // Passes on a consumer that was set before the window existed.
  if (worldMapTileConsumer_) worldMap_->setWorldMapTileConsumer(worldMapTileConsumer_);
}

void GameUI::layoutMinimap(float width, float height, float tile, bool lowWindow) {
  if (minimap_) minimap_->layout(width, height, tile, lowWindow, compactLayout_);
}

void GameUI::layoutWorldMapWindow(float width, float height) { layoutWorldMap(width, height); }

void GameUI::layoutWorldMap(float width, float height) {
  if (worldMap_) worldMap_->layoutWorldMap(width, height);
}

void GameUI::setNavigationMarker(const std::optional<TilePosition>& tile) {
  if (minimap_) minimap_->setNavigationMarker(tile);
}

void GameUI::exploreAroundPlayer(const WorldTileMap& tiles) {
  if (minimap_) minimap_->exploreAroundPlayer(tiles);
}

int GameUI::mergeServerMinimapTiles(const PositionMap& tiles) {
  return minimap_ ? minimap_->mergeServerMinimapTiles(tiles) : 0;
}

void GameUI::saveMinimapNow() {
  if (minimap_) minimap_->saveMinimapNow();
}

// The selectTile hook of the world map ends here, so the choice reaches the minimap without either
// panel knowing the other. An empty value is passed on as it is.
void GameUI::selectWorldMapTile(const std::optional<TilePosition>& tile) {
  if (minimap_) minimap_->selectWorldMapTile(tile);
}

void GameUI::toggleWorldMap() {
  if (worldMap_) worldMap_->toggleWorldMap();
}

void GameUI::toggleWorldMapFromMinimap() { toggleWorldMap(); }

void GameUI::openWorldMap() {
  if (worldMap_) worldMap_->openWorldMap();
}

void GameUI::closeWorldMap() {
  if (worldMap_) worldMap_->closeWorldMap();
}

bool GameUI::isWorldMapOpen() const { return worldMap_ && worldMap_->isWorldMapOpen(); }

// ---------------------------------------------------------------- game menu, text box, top buttons

void GameUI::buildInfoTextBox() { infoText_ = std::make_unique<InfoTextBox>(*this, stage_); }

void GameUI::buildTopButtons() {
  topButtons_ = std::make_unique<TopButtons>(*this, stage_, settings_);
  gameMenu_ = std::make_unique<GameMenuPanel>(*this, stage_, settings_);
}

void GameUI::layoutTopButtons(float gridX, float height, float tile, bool lowWindow) {
  if (!topButtons_) return;
  // Without a minimap box the buttons are placed from the grid's left edge and the stage's top.
  float boxX = gridX, boxTop = height;
  if (minimap_ && minimap_->box()) {
    boxX = minimap_->box()->getX();
    boxTop = minimap_->box()->getTop();
  }
  topButtons_->layout(gridX, height, tile, lowWindow, boxX, boxTop);
}

void GameUI::layoutTextBox(float gridX, float backpackTop, float tile) {
  if (!infoText_) return;
  // The box fills what is left between the backpack and the minimap, less 2. With the backpack's
  // top at 342 and the minimap at 450 it is 106 high; with the minimap at 340 the space is -4 and
  // the box is hidden, keeping its old bounds. Without a minimap the stage's top is the limit.
  const float boxY = minimap_ && minimap_->box() ? minimap_->box()->getY() : stage_.getHeight();
  const float space = boxY - 2 - backpackTop;
  fw::Stack& box = *infoText_->box();
  box.setVisible(space > 0);
  if (space > 0) box.setBounds(gridX, backpackTop, 3 * tile, space);
}

void GameUI::openGameMenu() {
  if (gameMenu_) gameMenu_->openGameMenu();
}

void GameUI::openSettingsPanel() {
  if (gameMenu_) gameMenu_->openSettingsPanel();
}

void GameUI::applyHpMpPercent(bool on) {
  // Stored before the texts are refreshed, since showBarTexts is not given the new value.
  settings_.setHpMpShownAsPercent(on);
  ConfigManager::save(settings_);
  if (statusPanel_) statusPanel_->showBarTexts();
}

// ---------------------------------------------------------------- slots

void GameUI::layoutEquipment(float gridX, float gridY, float tile) {
  if (slots_) slots_->layout(gridX, gridY, tile);
}

void GameUI::showOutfitPortrait(const std::shared_ptr<fw::Texture>& texture) {
  if (slots_) slots_->showOutfitPortrait(texture);
}

void GameUI::useBackpackSlot(int slot) {
  // An open shop or a blocked HUD takes no hotkey, and with the slot menu open the key only closes
  // that menu.
  if (isShopWindowOpen() || isHudBlocked()) return;
  if (isSlotMenuOpen()) {
    closeSlotMenu();
    return;
  }
  // Slots count from 1; a number outside the backpack is ignored before anything is sent.
  if (!slots_ || !client_ || slot < 1 || slot > SlotBar::kBackpackSlots) return;
  // Hotkeys drop a failed send silently.
  try {
    // A filled slot is used; an empty one takes the item lying under the player, if there is one.
    // With neither, nothing is sent.
    if (slots_->holdsSomething(slot)) {
      client_->requestUseSlot(slot);
    } else if (hasGroundItemUnderPlayer()) {
      client_->requestTake(slot);
    }
  } catch (const std::exception&) {
  }
}

void GameUI::setSkillSlot(int slot, int skillId, int, int cooldownMillis) {
  if (slots_) slots_->setSkillSlot(slot, skillId, cooldownMillis);
}

void GameUI::clearSkillSlot(int slot) {
  if (slots_) slots_->clearSkillSlot(slot);
}

void GameUI::showSlotCooldown(int slot, int kind, int value) {
  if (slots_) slots_->showSlotCooldown(slot, kind, value);
}

void GameUI::removeSlotCooldown(int slot) {
  if (slots_) slots_->removeSlotCooldown(slot);
}

void GameUI::setAllSlots(const InventoryListener::SlotValues& itemIds, const InventoryListener::SlotValues& badges) {
  // Copied into vectors so that the fixed-size arrays of the inventory go down the same path as
  // other slot updates.
  applySlotArrays(std::vector<int>(itemIds.begin(), itemIds.end()), std::vector<int>(badges.begin(), badges.end()));
}

void GameUI::applySlotArrays(const std::vector<int>& itemIds, const std::vector<int>& badges) {
  if (slots_) slots_->applySlotArrays(itemIds, badges);
}

void GameUI::setSlot(int slot, int itemId, int badge) {
  if (slots_) slots_->setSlot(slot, itemId, badge);
}

void GameUI::clearSlot(int slot) {
  if (slots_) slots_->clearSlot(slot);
}

int GameUI::firstFreeBackpackSlot() { return slots_ ? slots_->firstFreeBackpackSlot() : 0; }

bool GameUI::hasGroundItemUnderPlayer() {
  // Looks up the player's current position, as the settings hold it, among the ground items of the
  // world.
  return world_.groundItems().count(settings_.getPlayerPosition()) > 0;
}

bool GameUI::isSlotMenuOpen() { return slotMenu_ && slotMenu_->isOpen(); }

void GameUI::openSlotMenu(int slot, float x, float y) {
  if (slotMenu_) slotMenu_->openSlotMenu(slot, x, y);
}

void GameUI::openTakeMenu(int slot, float x, float y) {
  if (slotMenu_) slotMenu_->openTakeMenu(slot, x, y);
}

void GameUI::closeSlotMenu() {
  if (slotMenu_) slotMenu_->close();
}

void GameUI::storeFromSlot(int slot) {
  if (shop_) shop_->storeFrom(slot);
}

// ---------------------------------------------------------------- player status

void GameUI::setPlayerLookType(int lookType) {
  // The icon is chosen first, then the look type is applied. This comes before the early returns,
  // so the new look type holds even when there is no icon to show for it.
  const int iconId = ClientUtils::lookTypeIconIdFor(settings_.getCharacterName(), settings_.getWorldNumber(), lookType);
  ClientUtils::applyLookType(lookType, &settings_);
  std::shared_ptr<IconLoader> icons = Assets::getIconLoader();
  if (iconId < 1 || !icons || !statusPanel_) return;
  const IconAnimation* icon = icons->getIcon(iconId);
  const fw::TextureRegion* frame = icon != nullptr ? icon->getFrameAt(0) : nullptr;
  if (frame == nullptr) return;
  statusPanel_->setPortrait(*frame);
  // The portrait is the anchor for the status background, the highlight and the timer column, so
  // the whole HUD is laid out again.
  relayoutHud();
}

void GameUI::setPlayerOutfit(int subOutfit, int lookType, int hair, int skin, int body, int misc, int hairColor,
                             int skinColor, int bodyColor1, int bodyColor2, int miscColor) {
  // Rendering leaves its result in Assets, so the texture must be fetched after this call; if
  // there is none, the portrait on show stays.
  Assets::renderOutfitPortrait(settings_, {subOutfit, lookType, hair, skin, body, misc, hairColor, skinColor,
                                           bodyColor1, bodyColor2, miscColor});
  if (std::shared_ptr<fw::Texture> texture = Assets::getOutfitPortraitTexture()) showOutfitPortrait(texture);
}

void GameUI::applyPlayerStats(int health, int maxHealth, int mana, int maxMana, int manaCooldown, int64_t experience,
                              int64_t nextExperience, int64_t counter, int level, int iconMask) {
  // Spreads one set of values over the status panel, the counter bar and the icons. The icon mask
  // comes last, and its setter ends with a full layout that takes in the changes before it.
  if (statusPanel_) statusPanel_->applyStats(health, maxHealth, mana, maxMana, manaCooldown);
  setLevelFromStats(level);
  setExperience(experience, nextExperience);
  setCounterA(counter);
  setStatusIconMask(iconMask);
}

void GameUI::setCurrentHealth(int health) {
  if (statusPanel_) statusPanel_->setCurrentHealth(health);
}

void GameUI::setCurrentMana(int mana) {
  if (statusPanel_) statusPanel_->setCurrentMana(mana);
}

void GameUI::setHealth(int health, int maxHealth) {
  if (statusPanel_) statusPanel_->setHealth(health, maxHealth);
}

void GameUI::setMana(int mana, int maxMana) {
  if (statusPanel_) statusPanel_->setMana(mana, maxMana);
}

void GameUI::setManaCooldown(int value) {
  if (statusPanel_) statusPanel_->setManaCooldown(value);
}

void GameUI::setExperience(int64_t experience, int64_t nextExperience) {
  if (statusPanel_) statusPanel_->setExperience(experience, nextExperience);
}

void GameUI::setLevelLabel(int level) {
  if (statusPanel_) statusPanel_->setLevelLabel(level);
}

void GameUI::setLevelFromStats(int level) {
  if (statusPanel_) statusPanel_->setLevelFromStats(level);
}

void GameUI::setCounterA(int64_t value) {
  // Counters A, B and C are indices 0, 1 and 2 of the same bar, which is laid out again after each
  // new value.
  if (counterBar_) counterBar_->setCounter(0, value);
  relayoutCounterBar();
}

void GameUI::setCounterB(int64_t value) {
  if (counterBar_) counterBar_->setCounter(1, value);
  relayoutCounterBar();
}

void GameUI::setCounterC(int64_t value) {
  if (counterBar_) counterBar_->setCounter(2, value);
  relayoutCounterBar();
}

void GameUI::relayoutCounterBar() {
  layoutCounterBar(static_cast<int>(stage_.getWidth()), static_cast<int>(stage_.getHeight()));
}

// Values the server sends that this client shows nowhere.
void GameUI::updateUnusedStatA(int) {}
void GameUI::updateUnusedStatB(int) {}

StatusIconTable::ScreenState GameUI::screenState() const {
  // Read from the world at each call, so the icons follow the effects active when a mask arrives;
  // a change of weather alone does not redraw them here.
  const ScreenEffects& effects = world_.screenEffects();
  return {effects.weatherMode, effects.gradingActive, effects.gradingPreset};
}

int GameUI::getGradingIconIndex() const { return StatusIconTable::gradingIconIndex(screenState()); }

void GameUI::setStatusIconSlot(int index, bool visible, int iconIndex) {
  if (statusIcons_) statusIcons_->setSlot(index, visible, iconIndex);
}

void GameUI::setStatusIconMask(int mask) {
  // The same mask can give different icons, because the table also looks at the weather and
  // grading state.
  for (const StatusIconTable::SlotIcon& slot : StatusIconTable::maskSlots(mask, screenState())) {
    setStatusIconSlot(slot.slot, slot.visible, slot.icon);
  }
  if (counterBar_) counterBar_->setTierIcon(StatusIconTable::tierIcon(mask));
  // One layout after the last slot and the tier icon, instead of one for each slot.
  relayoutHud();
}

void GameUI::setWideStatusIcons(int mask) {
  // These slots depend on the mask alone, and the tier icon is left as it is.
  for (const StatusIconTable::SlotIcon& slot : StatusIconTable::wideSlots(mask)) {
    setStatusIconSlot(slot.slot, slot.visible, slot.icon);
  }
  relayoutHud();
}

void GameUI::addTimerBar(const std::string& key, float duration, float remaining, int colour) {
  putTimerBar(key, duration, remaining, colour, nullptr);
}

void GameUI::addTimerBarWithIcon(const std::string& key, float duration, float remaining, int colour,
                                 const fw::TextureRegion* icon) {
  putTimerBar(key, duration, remaining, colour, icon);
}

void GameUI::putTimerBar(const std::string& key, float duration, float remaining, std::optional<int> colour,
                         const fw::TextureRegion* icon) {
  if (!timerBars_) return;
  std::optional<fw::Color> fill;
  // The colour is packed as 0xRRGGBB: 0xFF8000 means red 255, green 128 and blue 0. Without a
  // colour the fill stays empty and the column is told so.
  if (colour) fill = fw::Color::fromRgb888(static_cast<uint32_t>(*colour));
  // The column needs its anchor before the first bar places it.
  timerBars_->setAnchor(portraitButton(), static_cast<float>(settings_.getTileSize()));
  timerBars_->putTimerBar(key, duration, remaining, fill, icon);
}

void GameUI::removeTimerBar(const std::string& key) {
  if (timerBars_) timerBars_->removeTimerBar(key);
}

void GameUI::removeTimerBarNow(const std::string& key) {
  if (timerBars_) timerBars_->removeTimerBarNow(key);
}

void GameUI::showCreatureBar(int creatureId, float fraction) {
  // The bar shows a name, which only the world knows, so the creature must still be there. For an
  // unknown id the bar stays as it was and is not hidden.
  const Creature* creature = world_.findCreature(creatureId);
  if (creature == nullptr || !creatureBarPanel_) return;
  creatureBarPanel_->show(creature->getName(), fraction);
}

void GameUI::hideCreatureBar() {
  if (creatureBarPanel_) creatureBarPanel_->hide();
}

}  // namespace velmar
