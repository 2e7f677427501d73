/*
 * Creates the in-game HUD as actors on one stage, places them for a given size, and handles input
 * blocking, Escape and logout. build() runs from the constructor and adds actors in drawing order;
 * layoutHud() then places them, beginning with the portrait and the status background because
 * later steps read their positions. Everything but the touch variant is laid out at once, and
 * relayout() or relayoutHud() repeat the work for a new size. Logout posts its screen change to
 * the next frame, as that change may destroy this HUD.
 */
#include "hud/GameUI.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "core/AudioManager.h"
#include "core/ClientSettings.h"
#include "core/ConfigManager.h"
#include "framework/core/Application.h"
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
#include "hud/GameUIKeyListener.h"
#include "hud/HudHost.h"
#include "hud/InputCatcherListener.h"
#include "net/GameClient.h"
#include "net/GameMenuBuilder.h"
#include "ui/ClientUtilsUi.h"
#include "ui/GameMenuOverlay.h"

namespace velmar {

namespace {

// White pixels with the given alpha, so a tint on the actor decides the final colour. The pixmap
// is needed just until the texture has been made from it.
std::shared_ptr<fw::Texture> filledTexture(int width, int height, float alpha) {
  fw::Pixmap pixmap(width, height);
  pixmap.setColor(1, 1, 1, alpha);
  pixmap.fill();
  return std::make_shared<fw::Texture>(pixmap);
}

std::shared_ptr<fw::Image> addImage(fw::Stage& stage, std::shared_ptr<fw::Texture> texture) {
  auto image = std::make_shared<fw::Image>(std::move(texture));
  stage.addActor(image);
  return image;
}

std::shared_ptr<fw::Label> addBarText(fw::Stage& stage, const std::string& text) {
  auto label = ClientUtilsUi::newLabel(text, fw::Color(1, 1, 1, 1), false, fw::Align::center);
  stage.addActor(label);
  return label;
}

// A missing texture counts as 0 wide, so the panels can still be built without it.
float widthOf(const std::shared_ptr<fw::Texture>& texture) {
  return texture ? static_cast<float>(texture->getWidth()) : 0.0f;
}

float heightOf(const std::shared_ptr<fw::Texture>& texture) {
  return texture ? static_cast<float>(texture->getHeight()) : 0.0f;
}

}  // namespace

GameUI::GameUI(fw::Stage& stage, HudHost& host, GameClient* client, ClientSettings& settings, WorldState& world,
               PlayerAvatar& avatar)
    : stage_(stage), host_(host), client_(client), settings_(settings), world_(world), avatar_(avatar) {
  build();
}

// Defined here, where DragAndDrop.h is included, because a unique_ptr needs the complete type to
// delete what it holds.
GameUI::~GameUI() = default;

void GameUI::build() {
  // Flags and numbers start at their member initialisers.
  whitePixel_ = filledTexture(1, 1, 1.0f);

  // First on the stage: every other HUD actor draws over it.
  interfacePanel_ = std::make_shared<fw::Image>(Assets::getInterfaceBackdrop());
  stage_.addActor(interfacePanel_);

  // Actors added later draw over earlier ones, so the order of these calls also sets which panel
  // lies on top.
  buildSlotBar();
  buildTextBox();
  buildStatusPanel();
  buildCreatureBar();
  buildCounterBar();
  buildMinimap();
  buildWorldMapWindow();
  buildTopButtons();
  buildChat();
  buildStatusIconSlots();

  // On the touch variant the first placement is left to a later relayout call.
  if (!isTouchVariant()) {
    layoutHud(static_cast<int>(stage_.getWidth()), static_cast<int>(stage_.getHeight()));
  }

  stage_.addListener(std::make_shared<GameUIKeyListener>(*this));

  // A full-stage actor that stays hidden until setHudBlocked() shows it. It is added last and
  // brought to the front so that it lies over the HUD.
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
  // Added before the portrait so that it draws behind it, and not touchable so that it takes no
  // clicks meant for the portrait.
  portraitHighlight_ = std::make_shared<fw::Image>(Assets::getGridCellActive());
  portraitHighlight_->setVisible(false);
  portraitHighlight_->setTouchable(fw::Touchable::disabled);
  stage_.addActor(portraitHighlight_);

  timerBarColumn_ = std::make_shared<fw::Group>();
  timerBarColumn_->setTouchable(fw::Touchable::disabled);
  stage_.addActor(timerBarColumn_);

  std::optional<fw::TextureRegion> portrait;
  // Needs the loader, the icon and its first frame; if one of them is missing, portrait stays
  // empty and the fallback below is used.
  if (std::shared_ptr<IconLoader> icons = Assets::getIconLoader()) {
    if (const IconAnimation* icon = icons->getIcon(kPortraitIconId)) {
      // Copies the region, so nothing here depends on the loader's pointer afterwards.
      if (const fw::TextureRegion* frame = icon->getFrameAt(0)) portrait = *frame;
    }
  }
  if (!portrait) {
    // A faint white square of 32 by 32 stands in, which keeps the button visible and gives the
    // layout a size to work with.
    portraitFallback_ = filledTexture(32, 32, 0.3f);
    portrait = fw::TextureRegion(portraitFallback_);
  }
  auto face = std::make_shared<fw::TextureRegionDrawable>(*portrait);
  // The same face serves both button states, so a press does not change the picture.
  portraitButton_ = std::make_shared<fw::ImageButton>(face, face);
  portraitButton_->setSize(static_cast<float>(portrait->getRegionWidth()),
                           static_cast<float>(portrait->getRegionHeight()));
  stage_.addActor(portraitButton_);

  // Background first, then the bars, then their texts, so that each layer draws over the one
  // before.
  statusBackground_ = addImage(stage_, Assets::getPlayerStatusBackground());
  statusBackground_->setSize(widthOf(Assets::getPlayerStatusBackground()),
                             heightOf(Assets::getPlayerStatusBackground()));
  greyUnderlay_ = addImage(stage_, Assets::getStatusBarGrey());
  greyUnderlay_->setVisible(false);
  healthBar_ = addImage(stage_, Assets::getStatusBarHealth());
  manaBar_ = addImage(stage_, Assets::getStatusBarMana());
  healthText_ = addBarText(stage_, "0/0");
  manaText_ = addBarText(stage_, "0/0");
  experienceBar_ = addImage(stage_, Assets::getStatusBarXp());
  experienceText_ = addBarText(stage_, "0/0");
  levelLabel_ = addBarText(stage_, "1");
  levelLabel_->setAlignment(fw::Align::left);
}

void GameUI::buildCreatureBar() {
  creatureBar_ = std::make_shared<fw::Group>();
  // Hidden at first, as there is no creature to show yet.
  creatureBar_->setVisible(false);
  std::shared_ptr<fw::Texture> backdrop = Assets::getMonsterStatusBackdrop();
  creatureBackdrop_ = std::make_shared<fw::Image>(backdrop);
  creatureBackdrop_->setSize(widthOf(backdrop), heightOf(backdrop));
  // The backdrop, fill and name are children of the group, so moving the group moves them together
  // and their own positions are relative to it.
  creatureBar_->addActor(creatureBackdrop_);
  std::shared_ptr<fw::Texture> fill = Assets::getStatusBarMonster();
  creatureFill_ = std::make_shared<fw::Image>(fill);
  creatureFill_->setSize(widthOf(fill), heightOf(fill));
  creatureBar_->addActor(creatureFill_);
  creatureName_ = ClientUtilsUi::newLabel("", fw::Color(1, 1, 1, 1), false, fw::Align::center);
  creatureBar_->addActor(creatureName_);
  // The group takes the backdrop's size, which is 0 by 0 when that texture is missing.
  creatureBar_->setSize(widthOf(backdrop), heightOf(backdrop));
  stage_.addActor(creatureBar_);
}

// ---------------------------------------------------------------- layout

void GameUI::layoutHud(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float tile = static_cast<float>(settings_.getTileSize());
  // Compact on a mobile platform, or whenever the stage is taller than wide. The value feeds the
  // low window test below.
  compactLayout_ = (fw::Application::hasCurrent() && fw::Application::current().isMobile()) || width < height;

  // The y axis points up, so distances from the top are subtracted: height 600 and a portrait 32
  // high give y 558.
  if (portraitButton_) portraitButton_->setPosition(10, h - 10 - portraitButton_->getHeight());
  if (statusBackground_ && portraitButton_) {
    // Measured from the portrait, which therefore has to be placed first.
    statusBackground_->setPosition(portraitButton_->getX() + portraitButton_->getWidth() + 5,
                                   h - 10 - statusBackground_->getHeight());
  }
  if (portraitHighlight_ && portraitButton_) {
    portraitHighlight_->setSize(tile, tile);
    const float centreX = portraitButton_->getX() + portraitButton_->getWidth() / 2;
    const float centreY = portraitButton_->getY() + portraitButton_->getHeight() / 2 - 2;
    // Rounded to whole pixels to keep the frame sharp. A portrait at x 10 and 32 wide has its
    // centre at 26, so a tile of 64 puts the frame at -6.
    portraitHighlight_->setPosition(std::round(centreX - tile / 2), std::round(centreY - tile / 2));
    // Keeps the highlight just behind the portrait; the max guards against a negative index when
    // the portrait is the lowest actor.
    portraitHighlight_->setZIndex(std::max(0, portraitButton_->getZIndex() - 1));
  }
  layoutTimerBars();
  // Must follow the placing of the status background, since the bars take their offsets from it.
  placeStatusBars();
  layoutCounterBar(width, height);

  // Three tile columns with a margin of 2 on both sides. With width 800 and tile 32 the panel is
  // 100 wide, starts at 700, and its grid runs from 702 to 798.
  const float panelWidth = 3 * tile + 4;
  if (interfacePanel_) interfacePanel_->setBounds(w - panelWidth, 0, panelWidth, h);
  const float panelX = w - panelWidth;
  const float gridX = panelX + 2;
  const float gridY = 2;
  layoutEquipment(gridX, gridY, tile);

  // Compact layouts do not count as low, whatever the window height.
  const bool lowWindow = !compactLayout_ && settings_.getWindowHeight() <= 400;
  layoutMinimap(w, h, tile, lowWindow);
  layoutTopButtons(gridX, h, tile, lowWindow);
  placeCreatureBar(panelX, h);
  // Seven tile heights above the grid's start plus a gap of 4: with tile 32 this is 2 + 128 + 4 +
  // 96 = 230.
  layoutTextBox(gridX, gridY + 4 * tile + 4 + 3 * tile, tile);
  layoutChat(w, h);
  layoutStatusIcons(w, h);
  layoutShopWindow(w, h);
  layoutWorldMapWindow(w, h);
}

void GameUI::placeStatusBars() {
  // Without the background there is no origin for the bars, so nothing is placed.
  if (!statusBackground_) return;
  const float bx = statusBackground_->getX();
  const float by = statusBackground_->getY();
  if (greyUnderlay_) greyUnderlay_->setBounds(bx + 6, by + 40, kHealthBarWidth, kHealthBarHeight);
  if (healthBar_) {
    // Sets position and height but leaves the width alone, so a relayout does not disturb how full
    // the bar is. The same holds for the mana and experience bars.
    healthBar_->setPosition(bx + 6, by + 40);
    healthBar_->setHeight(kHealthBarHeight);
  }
  // Spans the full bar rather than its filled part, so the centred text stays put as the bar
  // shrinks.
  if (healthText_) healthText_->setBounds(bx + 6, by + 40, kHealthBarWidth, kHealthBarHeight);
  if (manaBar_) {
    manaBar_->setPosition(bx + 6, by + 21);
    manaBar_->setHeight(kManaBarHeight);
  }
  if (manaText_) manaText_->setBounds(bx + 6, by + 21, kManaBarWidth, kManaBarHeight);
  if (experienceBar_) {
    experienceBar_->setPosition(bx + 6, by + 10);
    experienceBar_->setHeight(kExperienceBarHeight);
  }
  if (experienceText_) experienceText_->setVisible(false);
  if (levelLabel_) {
    levelLabel_->setPosition(bx + 111, by + 40);
    // The label takes what is left of the background: at 150 wide, 39 remain for centring the
    // level.
    levelLabel_->setWidth(statusBackground_->getWidth() - 111);
    levelLabel_->setAlignment(fw::Align::center);
  }
}

void GameUI::placeCreatureBar(float panelX, float height) {
  if (!creatureBar_ || !creatureBackdrop_) return;
  const float backdropWidth = creatureBackdrop_->getWidth();
  const float backdropHeight = creatureBackdrop_->getHeight();
  // Ends 2 left of the side panel and 10 below the top: panelX 700 and a backdrop of 180 give x
  // 518.
  creatureBar_->setPosition(panelX - 2 - backdropWidth, height - 10 - backdropHeight);
  if (creatureFill_) creatureFill_->setPosition(30, 12);
  // The fill starts at 12, so its height plus 18 lies 6 above its top edge. Without a fill the
  // value is 18.
  layoutCreatureLabel(backdropWidth, (creatureFill_ ? creatureFill_->getHeight() : 0) + 18);
}

void GameUI::layoutCounterBar(int, int) {}

// Uses the stage's current size, cut to whole units, while relayout() takes the size from its
// caller.
void GameUI::relayoutHud() { layoutHud(static_cast<int>(stage_.getWidth()), static_cast<int>(stage_.getHeight())); }

void GameUI::relayout(int width, int height) {
  layoutHud(width, height);
  layoutCounterBar(width, height);
}

float GameUI::getSafeInsetTop() const {
  try {
    // No application, or one that throws when asked, counts as no inset, so layout goes on.
    if (!fw::Application::hasCurrent()) return 0;
    return fw::Application::current().getSafeInsetTop();
  } catch (const std::exception&) {
    return 0;
  }
}

float GameUI::getNotchAllowance() const {
  if (!fw::Application::hasCurrent()) return 0;
  fw::Application& app = fw::Application::current();
  // Applies on iOS with a top inset above 0; everywhere else the allowance is 0.
  if (app.getType() != fw::ApplicationType::iOS || getSafeInsetTop() <= 0) return 0;
  std::optional<fw::Application::PixelsPerInch> ppi = app.getPixelsPerInch();
  // Scales with horizontal density: 326 pixels per inch give 2 * 62.5 = 125. Without a usable
  // density the fixed value below is returned, which equals the result for 489.
  if (ppi && ppi->x > 0) return ppi->x / 163.0f * 125.0f * 0.5f;
  return 187.5f;
}

float GameUI::getNotchOffset(float size) const {
  const float allowance = getNotchAllowance();
  // Half the size is added only when there is an allowance: 125 with size 40 gives 145, but 0
  // stays 0 whatever the size.
  return allowance > 0 ? allowance + 0.5f * size : 0.0f;
}

bool GameUI::isSameOrInside(const fw::Actor* actor, const fw::Actor* ancestor) {
  if (ancestor == nullptr) return false;
  // Starts at the actor itself, so an actor counts as inside itself. A null actor ends the loop at
  // once and gives false.
  for (const fw::Actor* at = actor; at != nullptr; at = at->getParent()) {
    if (at == ancestor) return true;
  }
  return false;
}

// Stores the table without placing it; positionStatusInfo() does that.
void GameUI::setStatusInfoTable(std::shared_ptr<fw::Table> table) { statusInfoTable_ = std::move(table); }

void GameUI::positionStatusInfo() { layoutStatusInfoTable(); }

void GameUI::layoutStatusInfoTable() {
  if (!statusInfoTable_ || !portraitButton_) return;
  // Starts from 50 below the portrait's lower edge, but a visible timer column with some height
  // takes over, so the table sits under the timers.
  float referenceY = portraitButton_->getY() - 50;
  if (timerBarColumn_ && timerBarColumn_->isVisible() && timerBarColumn_->getHeight() > 0) {
    referenceY = timerBarColumn_->getY();
  }
  statusInfoTable_->align(fw::Align::topLeft);
  // Padding counts from the top of the stage: height 600 and referenceY 508 give 98. The max keeps
  // it from going negative.
  statusInfoTable_->padTop(std::max(0.0f, stage_.getHeight() - (referenceY - 6)));
  statusInfoTable_->padLeft(std::max(0.0f, portraitButton_->getX()));
  // Marks the layout as stale so the new padding takes effect.
  statusInfoTable_->invalidate();
  statusInfoTable_->toFront();
}

// ---------------------------------------------------------------- input state

void GameUI::setHudBlocked(bool blocked) {
  hudBlocked_ = blocked;
  // The slot menu, the chat bar and the shop window close with their panels.
  closeShopWindow();
  if (inputCatcher_) {
    inputCatcher_->setVisible(blocked);
    // Brought forward again, since actors may have been added after it was built.
    inputCatcher_->toFront();
    // Sized anew because the stage may have changed since the last call.
    inputCatcher_->setBounds(0, 0, stage_.getWidth(), stage_.getHeight());
  }
  // Takes the focus from a text field, so typing does not go on into it after the switch.
  stage_.setKeyboardFocus(nullptr);
}

void GameUI::runNpcDialogEscape() {
  if (npcDialogEscape_) npcDialogEscape_();
  // Falls even when no callback is set, so an open dialog cannot hold on to Escape for good.
  npcDialogOpen_ = false;
}

// True means the key was used up here. The cases are tried in order, and the logout question comes
// last.
bool GameUI::handleEscape() {
  // Swallows Escape while a shop entry is pending on a blocked HUD, so neither the dialog nor the
  // logout question reacts.
  if (hudBlocked_ && shopEntryPending_) return true;
  // The world map, the shop window and the slot menu take Escape first
  // once their panels exist.
  if (npcDialogOpen_) {
    runNpcDialogEscape();
    return true;
  }
  // Leaves the key to the overlay that is showing, which also prevents a second logout question on
  // top of the first.
  if (GameMenuOverlay::isShowing()) return false;
  showLogoutConfirm();
  return true;
}

// ---------------------------------------------------------------- logout

void GameUI::showLogoutConfirm() {
  const std::string language = settings_.getLanguage();
  GameMenuBuilder builder = GameMenuOverlay::newBuilder(&settings_);
  builder.setTitle(Assets::translate(language, "id_sure_header"))
      .addTextLine(Assets::translate(language, "id_sure_save_and_logout_text"), 0)
      .hideCloseButton()
      .setConfirmButtons(Assets::translate(language, "id_yes"), Assets::translate(language, "id_no"),
                         [this] { confirmLogout(); }, nullptr);
  // Nothing is sent yet: Yes runs confirmLogout(), while No has no action of its own.
  GameMenuOverlay::show(stage_, builder.build());
}

void GameUI::confirmLogout() { logout(); }

void GameUI::logout() {
  // One way: the HUD goes with its screen.
  if (loggingOut_) return;
  // Set before any other step, so a second call during the logout returns early and sends no
  // second request. It is not reset here.
  loggingOut_ = true;
  GameMenuOverlay::clear();
  AudioManager::stopMusic();
  AudioManager::stopAllSounds();
  // Without a client the network part is skipped and the screen still changes.
  if (client_ != nullptr) {
    // The request and the disconnect have separate try blocks, so a failed request still lets the
    // connection be closed.
    try {
      client_->requestLogout();
    } catch (const std::exception& failure) {
      if (fw::Application::hasCurrent()) {
        fw::Application::current().error(kNetTag, std::string("Falha ao enviar logout: ") + failure.what());
      }
    }
    try {
      // A failing disconnect is ignored, because the way back to the main menu must not depend on
      // it.
      client_->disconnect();
    } catch (...) {
    }
  }
  // Next frame, so this frame ends with the old screen. The task holds the
  // host: this HUD may be gone with its screen by then.
  HudHost* host = &host_;
  if (fw::Application::hasCurrent()) {
    fw::Application::current().postRunnable([host] { host->showMainMenu(); });
  } else {
    // With no application there is no frame queue, so the host is called directly.
    host->showMainMenu();
  }
}

// Switches the screen directly, with no logout request and no wait for the next frame.
void GameUI::returnToMainMenu() { host_.showMainMenu(); }

void GameUI::saveSettingsAndResize() {
  // Saved before the resize is posted, so the settings are stored whatever the resize does.
  ConfigManager::save(settings_);
  HudHost* host = &host_;
  // Waits for the next frame and captures the host instead of this HUD. Without an application the
  // settings are saved but nothing is resized.
  if (fw::Application::hasCurrent()) fw::Application::current().postRunnable([host] { host->resizeCurrentScreen(); });
}

void GameUI::resizeCurrentScreen() { host_.resizeCurrentScreen(); }

// ---------------------------------------------------------------- hooks

void GameUI::setWorldMapTileConsumer(std::function<void(const TilePosition&)> consumer) {
  // Replaces the previous consumer; an empty function takes it away.
  worldMapTileConsumer_ = std::move(consumer);
}

void GameUI::setDirectionPadActions(std::function<void(int)> onDirection, std::function<void()> onRelease) {
  // Both callbacks are replaced together, so a press and its release belong to the same owner.
  padDirection_ = std::move(onDirection);
  padRelease_ = std::move(onRelease);
}

// ---------------------------------------------------------------- panels still to come
// The windows, chat, minimap and slots fill these in with their panels.

bool GameUI::isShopWindowOpen() { return false; }
void GameUI::closeShopWindow() {}
void GameUI::openShopWindow(const std::string&, int, int, int, const std::vector<int>&, const std::vector<int>&) {}
void GameUI::updateShopSlot(int, int, int) {}
void GameUI::hideTradeWindow() {}
void GameUI::showTradeRequest(const std::string&, const std::string&) {}
void GameUI::updateTradeOffers(const std::string&, const TradeOffer&, const TradeOffer&, const std::string&) {}
void GameUI::showTradeOffers(const std::string&, const TradeOffer&, const TradeOffer&, const std::string&) {}
void GameUI::showCraftingList(const std::string&, const std::vector<int>&, const std::vector<std::string>&,
                              const std::vector<bool>&, const std::vector<int>&, const std::vector<bool>&) {}
void GameUI::showCraftingRecipe(const std::string&, int, const std::string&, bool, const std::string&,
                                const std::vector<int>&, const std::vector<std::string>&, const std::vector<int>&,
                                const std::vector<int>&, bool) {}
bool GameUI::isCraftingWindowOpen() { return false; }
bool GameUI::isTradeWindowOpen() { return false; }

bool GameUI::isChatBarVisible() { return false; }
bool GameUI::consumeChatSubmitted() { return false; }
void GameUI::openChatInput() {}
void GameUI::focusChatInput() {}
void GameUI::closeChatInput() {}
void GameUI::openPrivateChat(const std::string&) {}
void GameUI::addGlobalChatLine(const std::string&) {}
void GameUI::addPartyChatLine(const std::string&) {}
void GameUI::addTradeChatLine(const std::string&) {}
void GameUI::addPrivateChatLine(const std::string&) {}
void GameUI::addGuildChatLine(const std::string&) {}
void GameUI::addLocalChatLine(const std::string&) {}
void GameUI::applyChannelCommand(const std::string&) {}

void GameUI::setInfoText(const std::string&) {}
void GameUI::setNavigationMarker(const std::optional<TilePosition>&) {}
void GameUI::exploreAroundPlayer(const WorldTileMap&) {}
int GameUI::mergeServerMinimapTiles(const PositionMap&) { return 0; }
void GameUI::saveMinimapNow() {}
void GameUI::toggleWorldMap() {}

void GameUI::useBackpackSlot(int) {}
void GameUI::setSkillSlot(int, int, int, int) {}
void GameUI::showSlotCooldown(int, int, int) {}
void GameUI::setAllSlots(const InventoryListener::SlotValues&, const InventoryListener::SlotValues&) {}
void GameUI::setSlot(int, int, int) {}
void GameUI::clearSlot(int) {}

// ---------------------------------------------------------------- player status

void GameUI::setPlayerLookType(int) {}
void GameUI::setPlayerOutfit(int, int, int, int, int, int, int, int, int, int, int) {}
void GameUI::applyPlayerStats(int, int, int, int, int, int64_t, int64_t, int64_t, int, int) {}
void GameUI::setCurrentHealth(int) {}
void GameUI::setCurrentMana(int) {}
void GameUI::setHealth(int, int) {}
void GameUI::setMana(int, int) {}
void GameUI::setManaCooldown(int) {}
void GameUI::setExperience(int64_t, int64_t) {}
void GameUI::setLevelLabel(int) {}
void GameUI::setCounterA(int64_t) {}
void GameUI::setCounterB(int64_t) {}
void GameUI::setCounterC(int64_t) {}
void GameUI::updateUnusedStatA(int) {}
void GameUI::updateUnusedStatB(int) {}
void GameUI::setStatusIconMask(int) {}
void GameUI::setWideStatusIcons(int) {}
void GameUI::addTimerBar(const std::string&, float, float, int) {}
void GameUI::addTimerBarWithIcon(const std::string&, float, float, int, const fw::TextureRegion*) {}
void GameUI::showCreatureBar(int, float) {}

}  // namespace velmar
