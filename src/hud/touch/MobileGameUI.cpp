/*
 * Lays out the HUD for touch screens. layoutHud() picks landscape or portrait from the size, and
 * both passes take their measures from symbolsFor(), place the widgets that GameUI hands out and
 * end with stackAndTouch(), which settles the drawing order. Changes that can alter sizes, such as
 * new counter values or a removed timer bar, run the whole pass again through relayoutForStage().
 * landscape_ and laidOut_ remember the last pass for calls that come between passes. Chat lines go
 * into the chat panel's store first, and the visible rows are then made from that store.
 */
#include "hud/touch/MobileGameUI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Drawable.h"
#include "framework/graphics/Scaling.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/ScrollPane.h"
#include "hud/chat/ChatPanel.h"
#include "hud/touch/ChatTabRowsListener.h"
#include "hud/status/CounterBar.h"
#include "hud/status/CreatureBar.h"
#include "hud/map/MinimapPanel.h"
#include "hud/status/PlayerStatusPanel.h"
#include "hud/touch/RecipientBoxTracker.h"
#include "hud/shop/ShopWindow.h"
#include "hud/slots/SlotBar.h"
#include "hud/slots/SlotMenu.h"
#include "hud/touch/StageDebugDump.h"
#include "hud/status/StatusIconSlots.h"
#include "hud/frame/InfoTextBox.h"
#include "hud/status/TimerBarColumn.h"
#include "hud/touch/TouchHudStatics.h"
#include "hud/frame/TopButtons.h"
#include "hud/touch/TouchChatLayout.h"
#include "hud/touch/TouchChatRows.h"
#include "hud/touch/TouchTextBox.h"
#include "hud/touch/TouchTopButtons.h"
#include "hud/map/WorldMapWindow.h"

namespace velmar {

namespace {

// One equipment slot number with its cell; layoutEquipmentGrid() turns column and row into steps
// of slot + 2.
struct EquipmentCell {
  int slot, column, row;
};
// Column 0 at the left, row 0 at the bottom; the inventory button takes
// (1, 0) and the outfit portrait sits in (1, 1) under slot 17.
constexpr std::array<EquipmentCell, 8> kEquipmentCells{{
    {10, 1, 2}, {11, 0, 2}, {12, 2, 1}, {13, 0, 0}, {14, 2, 2}, {15, 0, 1}, {16, 2, 0}, {17, 1, 1}}};

// Numbered apart from slots 1 to 9, so the loops over that grid miss them and stackAndTouch()
// raises them on their own. In landscape they stand at the two ends of the bottom row, upright one
// above the other to the left of the minimap.
constexpr std::array<int, 2> kSkillSlots{101, 102};

// With the origin in the corner, scaling leaves the actor's position where it is. Callers can
// therefore place it by that corner and reckon its shown size as size times scale.
void scaleAboutCorner(fw::Actor& actor, float sx, float sy) {
  if (auto* group = dynamic_cast<fw::Group*>(&actor)) group->setTransform(true);
  actor.setOrigin(0, 0);
  actor.setScale(sx, sy);
}

// Takes the drawable's minimum width, so the actor's own size and scale do not enter. 0 stands for
// no image or no drawable, and creatureTextureWidth() swaps it for a fallback.
float textureWidth(const fw::Image* image) {
  if (image == nullptr) return 0;
  const auto& drawable = image->getDrawable();
  return drawable ? drawable->getMinWidth() : 0;
}

}  // namespace

MobileGameUI::MobileGameUI(fw::Stage& stage, HudHost& host, GameClient* client, ClientSettings& settings,
                           WorldState& world, PlayerAvatar& avatar)
    : GameUI(stage, host, client, settings, world, avatar, LayoutMode::touch),
      pad_([this](int code) {
        // The consumer is looked up each time the pad hands over a code, so one set after
        // construction counts too, and an empty one drops the code.
        if (directionPadConsumer()) directionPadConsumer()(code);
      }) {
  // The tracker has to exist before startRecipientTracking() below, which does nothing without
  // one.
  if (ChatPanel* chat = chatPanel()) {
    recipientTracker_ = std::make_unique<RecipientBoxTracker>(*chat, settings_);
    // The callback captures this, which is why the destructor takes it back.
    chat->setHistoryRefill([this] { rebuildChatRows(true); });
  }
  installChatTouchHandling();
  startRecipientTracking();
  StageDebugDump::log(stage_);
}

MobileGameUI::~MobileGameUI() {
  // The chat outlives this part of the HUD for a moment.
  if (ChatPanel* chat = chatPanel()) chat->setHistoryRefill(nullptr);
  recipientTracker_.reset();
  // The left panel is this class's own actor, added to the stage by layoutLandscape(), so it is
  // taken off the stage here.
  if (leftPanel_) leftPanel_->remove();
}

// Equal sides count as portrait: 800 by 800 fails w > h. laidOut_ is set first, and from then on
// layoutCounterBar() may place the bar outside a pass.
void MobileGameUI::layoutHud(int width, int height) {
  laidOut_ = true;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (w > h) {
    layoutLandscape(w, h);
  } else {
    layoutPortrait(w, h);
  }
}

// The touch passes place the counter bar themselves.
void MobileGameUI::relayout(int width, int height) { layoutHud(width, height); }

// The counter table is packed before it is read, so its unscaled size fits the present text.
// Fields of a missing widget keep the struct's defaults, except the two texture widths, which are
// then 0.
TouchHudMeasures MobileGameUI::measures(float width) const {
  TouchHudMeasures m;
  if (CounterBar* counters = counterBar(); counters != nullptr && counters->table() != nullptr) {
    fw::Table* table = counters->table();
    table->pack();
    m.hasCounterBar = true;
    m.counterBarWidth = table->getWidth();
    m.counterBarHeight = table->getHeight();
  }
  m.statusTextureWidth = textureWidth(statusBackground());
  m.creatureTextureWidth = textureWidth(creatureBackdrop());
  if (statusBackground() != nullptr) m.statusImageWidth = statusBackground()->getWidth();
  m.notchAllowance = getNotchAllowance();
  m.notchOffset = getNotchOffset(width);
  return m;
}

// A width of 0 is never returned unless missing is 0 itself. Both layout passes divide by the
// result when they work out the creature bar's maxStretch.
float MobileGameUI::creatureTextureWidth(float missing) const {
  const float width = textureWidth(creatureBackdrop());
  return width > 0 ? width : missing;
}

// Measures are taken afresh on each call, so changed counter text reaches the next pass.
TouchHudSymbols MobileGameUI::symbolsFor(float width, float height) {
  return TouchHudSymbols::compute(width, height, &settings_, measures(width));
}

// The landscape pass asks this, while the portrait pass looks only for the pad face. An open shop
// or a blocked HUD turns the pad down without touching padEnabled_, so it returns with the next
// pass after they end.
bool MobileGameUI::isDirectionPadWanted() {
  return padEnabled_ && !isShopWindowOpen() && !isHudBlocked() && Assets::getDpadFace().has_value();
}

// Shown stacks take childrenOnly, so touches go to what is inside them; hidden ones are disabled
// as well as invisible. The flag is stored before the slot bar is looked up and so holds even
// without one. The outfit portrait gets visibility only, because layoutEquipmentGrid() turns its
// touch off.
void MobileGameUI::setEquipmentShown(bool shown) {
  equipmentShown_ = shown;
  SlotBar* slots = slotBar();
  if (slots == nullptr) return;
  for (const EquipmentCell& cell : kEquipmentCells) {
    if (fw::Group* stack = slots->equipmentStack(cell.slot)) {
      stack->setVisible(shown);
      stack->setTouchable(shown ? fw::Touchable::childrenOnly : fw::Touchable::disabled);
    }
  }
  if (fw::Image* outfit = slots->outfitPortrait()) outfit->setVisible(shown);
  if (fw::ImageButton* inventory = slots->inventoryButton()) {
    inventory->setVisible(shown);
    inventory->setTouchable(shown ? fw::Touchable::enabled : fw::Touchable::disabled);
  }
}

// ---------------------------------------------------------------- pad

// The highlight takes the white texture every touch HUD shares.
void MobileGameUI::buildDirectionPad() { pad_.build(&stage_, *this, TouchHudStatics::whiteTexture()); }

void MobileGameUI::showDirectionPad(float x, float y, float size) { showDirectionPadStyled(x, y, size, false); }

void MobileGameUI::showDirectionPadStyled(float x, float y, float size, bool alternative) {
  // Building comes with every show, so the first layout needs no separate setup call.
  buildDirectionPad();
  pad_.show(x, y, size, alternative);
}

void MobileGameUI::hideDirectionPad() { pad_.hide(); }

void MobileGameUI::updateDirectionPad(float x, float y) { pad_.update(x, y); }

void MobileGameUI::resetDirectionPadCode() { pad_.resetCode(); }

std::function<void()> MobileGameUI::getStopWalkingAction() { return directionPadRelease(); }

void MobileGameUI::buildPadToggle() {
  padToggle_.build(&stage_, [this] { toggleDirectionPad(); });
}

void MobileGameUI::placePadToggle(float x, float y, float size, float scale) {
  buildPadToggle();
  fw::ImageButton* button = padToggle_.button();
  if (button == nullptr) return;
  placeButton(button, size, scale, x, y);
  // Has to follow placeButton(), which sets the image scaling to none.
  button->getImage().setScaling(fw::Scaling::fit);
  // toggleDirectionPad() changes only the flag; its relayout comes through here in landscape and
  // brings the tint in line.
  padToggle_.setPadEnabled(padEnabled_);
}

void MobileGameUI::toggleDirectionPad() {
  padEnabled_ = !padEnabled_;
  relayoutForStage();
}

// ---------------------------------------------------------------- relayout

void MobileGameUI::relayoutForStage() {
  // The casts drop fractions, so a stage 1280.7 wide is laid out as 1280.
  layoutHud(static_cast<int>(stage_.getWidth()), static_cast<int>(stage_.getHeight()));
}

void MobileGameUI::relayoutHud() { relayoutForStage(); }
void MobileGameUI::positionStatusInfo() { relayoutForStage(); }

// The base call goes first, here and in setCounterB(), so that the pass measures the bar as that
// call leaves it. A whole pass is run because measures() feeds the bar's size into the symbols,
// not just into the bar's own place.
void MobileGameUI::setCounterA(int64_t value) {
  GameUI::setCounterA(value);
  relayoutForStage();
}

void MobileGameUI::setCounterB(int64_t value) {
  GameUI::setCounterB(value);
  relayoutForStage();
}

// Both status layouts place the timer column by its height, and in landscape the text box hangs
// from the column's lower edge, so a removed bar calls for a new pass.
void MobileGameUI::removeTimerBar(const std::string& key) {
  GameUI::removeTimerBar(key);
  relayoutForStage();
}

void MobileGameUI::showCreatureBar(int creatureId, float fraction) {
  GameUI::showCreatureBar(creatureId, fraction);
  // At 0 or below the bar goes at once. Its actions are cleared before it is hidden, so that none
  // of them goes on changing the group afterwards.
  if (fraction > 0) return;
  if (fw::Group* group = creatureBar()) {
    group->clearActions();
    group->setVisible(false);
  }
}

// ---------------------------------------------------------------- chat rows

void MobileGameUI::openChatInput() {
  // The base call comes first because the rows are built from the channel that is shown after it.
  // Opening the input and opening a private chat ask for a scroll to the bottom; focusing and
  // closing do not.
  GameUI::openChatInput();
  rebuildChatRows(true);
  startRecipientTracking();
}

void MobileGameUI::focusChatInput() {
  GameUI::focusChatInput();
  rebuildChatRows(false);
  startRecipientTracking();
}

void MobileGameUI::closeChatInput() {
  GameUI::closeChatInput();
  rebuildChatRows(false);
}

void MobileGameUI::openPrivateChat(const std::string& name) {
  GameUI::openPrivateChat(name);
  startRecipientTracking();
  rebuildChatRows(true);
}

void MobileGameUI::addLocalChatLine(const std::string& line) { addChatLine(ChatChannel::LOCAL, line); }
void MobileGameUI::addPrivateChatLine(const std::string& line) { addChatLine(ChatChannel::PRIVATE, line); }
void MobileGameUI::addGuildChatLine(const std::string& line) { addChatLine(ChatChannel::GUILD, line); }
void MobileGameUI::addGlobalChatLine(const std::string& line) { addChatLine(ChatChannel::GLOBAL, line); }
void MobileGameUI::addTradeChatLine(const std::string& line) { addChatLine(ChatChannel::TRADE, line); }
void MobileGameUI::addPartyChatLine(const std::string& line) { addChatLine(ChatChannel::PARTY, line); }

// Stored with the desktop's colours and cap; the rows are rebuilt whole,
// and only when they are on screen.
void MobileGameUI::addChatLine(ChatChannel channel, const std::string& line) {
  ChatPanel* chat = chatPanel();
  if (chat == nullptr) return;
  // storeLine() stands first in the condition, so a line is stored even while the bar is hidden
  // and only the rebuild is skipped.
  if (chat->storeLine(channel, line) != ChatHistory::ViewChange::none && isChatBarShown()) rebuildChatRows(false);
}

bool MobileGameUI::isChatBarShown() const { return chatPanel() != nullptr && chatPanel()->isChatBarVisible(); }

const std::deque<std::string>& MobileGameUI::shownChannelLines() const {
  // The method returns a reference, so the empty list must outlive the call when there is no chat
  // panel.
  static const std::deque<std::string> kNone;
  ChatPanel* chat = chatPanel();
  return chat != nullptr ? chat->history().lines(chat->shownChannel()) : kNone;
}

void MobileGameUI::installChatTouchHandling() {
  ChatPanel* chat = chatPanel();
  // The flag keeps a second call from adding another listener to each tab. It is set only once a
  // chat panel is found, so a call made without one can be repeated later.
  if (chatTouchInstalled_ || chat == nullptr) return;
  chatTouchInstalled_ = true;
  for (ChatChannel channel : kAllChatChannels) {
    if (fw::ImageButton* tab = chat->tabButton(channel)) {
      tab->addListener(std::make_shared<ChatTabRowsListener>(*this));
    }
  }
  if (fw::ScrollPane* tabs = chat->tabPane()) {
    tabs->setFlickScroll(true);
    tabs->setFadeScrollBars(true);
    tabs->setScrollingDisabled(true, false);
    tabs->setCancelTouchFocus(false);
  }
}

void MobileGameUI::rebuildChatRows(bool scrollToBottom) {
  ChatPanel* chat = chatPanel();
  // Both the pane and its table must exist; otherwise the call changes nothing.
  if (chat == nullptr || chat->historyPane() == nullptr || chat->historyTable() == nullptr) return;
  TouchChatRows::rebuild(*chat->historyPane(), *chat->historyTable(), shownChannelLines(), scrollToBottom);
}

void MobileGameUI::rewrapChatRows(float width) {
  ChatPanel* chat = chatPanel();
  if (chat != nullptr && chat->historyTable() != nullptr) TouchChatRows::rewrap(*chat->historyTable(), width);
}

void MobileGameUI::applyChatScrollStyle() {
  ChatPanel* chat = chatPanel();
  if (chat != nullptr && chat->historyPane() != nullptr) TouchChatRows::applyScrollStyle(*chat->historyPane());
}

void MobileGameUI::startRecipientTracking() {
  // The tracker stays null when there was no chat panel at construction, and the tracking calls
  // then do nothing.
  if (recipientTracker_) recipientTracker_->start();
}

bool MobileGameUI::isRecipientTrackingStarted() const { return recipientTracker_ && recipientTracker_->isStarted(); }

void MobileGameUI::trackRecipientBox() {
  if (recipientTracker_) recipientTracker_->track();
}

void MobileGameUI::styleRecipientBox() {
  ChatPanel* chat = chatPanel();
  if (chat != nullptr && chat->recipientBox() != nullptr) RecipientBoxTracker::styleBox(*chat->recipientBox());
}

// landscape_ picks the geometry, so the pass must have set it before this call. The geometry is
// applied first, then the rows already there are wrapped to its content width, and last the rows
// are rebuilt without asking for a scroll to the bottom. A hidden chat bar is left as it is.
void MobileGameUI::layoutChatBar(const TouchHudSymbols& s, float width, float height) {
  ChatPanel* chat = chatPanel();
  if (chat == nullptr || !chat->isChatBarVisible()) return;
  startRecipientTracking();
  const TouchChatLayout::Geometry geometry =
      landscape_ ? TouchChatLayout::landscape(s, width, height) : TouchChatLayout::portrait(s, width);
  TouchChatLayout::apply(*chat, geometry);
  rewrapChatRows(geometry.contentWidth());
  rebuildChatRows(false);
}

// ---------------------------------------------------------------- placing

void MobileGameUI::placeButton(fw::ImageButton* button, float size, float scale, float x, float y) {
  // size is the unscaled edge and scale does the zoom: 32 at 1.5 covers 48 on screen. Callers may
  // pass the null of a slot that does not exist. The button also becomes visible, touchable and
  // frontmost here, which is how one hidden earlier comes back. The image takes no touches, so
  // that they land on the button.
  if (button == nullptr) return;
  button->setSize(size, size);
  button->setPosition(x, y);
  scaleAboutCorner(*button, scale, scale);
  button->setVisible(true);
  button->toFront();
  button->setTouchable(fw::Touchable::enabled);
  button->getImageCell().size(size, size);
  button->getImage().setScaling(fw::Scaling::none);
  button->getImage().setTouchable(fw::Touchable::disabled);
}

// x and y are offsets in unscaled units from the corner (x0, y0): with x0 4, x 6 and sx 1.5 the
// actor goes to 4 + 9 = 13. An image is stretched on both axes, while a label changes only its
// font scale, by sy, so its box keeps its size. Everything else is scaled as a whole about its
// corner.
void MobileGameUI::placeScaledXY(fw::Actor* actor, float x0, float y0, float x, float y, float sx, float sy) {
  if (actor == nullptr) return;
  actor->setPosition(x0 + x * sx, y0 + y * sy);
  actor->setOrigin(0, 0);
  if (auto* image = dynamic_cast<fw::Image*>(actor)) {
    image->setScaling(fw::Scaling::stretch);
    actor->setScale(sx, sy);
  } else if (auto* label = dynamic_cast<fw::Label*>(actor)) {
    label->setFontScale(sy);
  } else {
    scaleAboutCorner(*actor, sx, sy);
  }
  actor->toFront();
}

void MobileGameUI::placeScaled(fw::Actor* actor, float x0, float y0, float x, float y, float scale) {
  placeScaledXY(actor, x0, y0, x, y, scale, scale);
}

void MobileGameUI::fitLabelToWidth(fw::Label* label, float maxWidth, float fontScale) {
  if (label == nullptr || maxWidth <= 0) return;
  // The preferred width is measured at the full font scale, so an earlier shrink does not carry
  // over. Text 120 wide in a box of 90 at 0.8 gets 90 / 120 * 0.8 = 0.6; text that fits keeps
  // fontScale and is never enlarged.
  label->setFontScale(fontScale);
  const float preferred = label->getPrefWidth();
  if (preferred > 0 && preferred > maxWidth) label->setFontScale(maxWidth / preferred * fontScale);
}

// tile is the unscaled edge and slot the edge as shown, so cells lie slot + 2 apart: with slot 48
// and the corner at (4, 4), cell (2, 1) stands at (104, 54). The stacks are made visible and
// touchable too, so call this only when the equipment is meant to show.
void MobileGameUI::layoutEquipmentGrid(float x0, float y0, float tile, float scale, float slot) {
  SlotBar* slots = slotBar();
  if (slots == nullptr) return;
  for (const EquipmentCell& cell : kEquipmentCells) {
    fw::Group* stack = slots->equipmentStack(cell.slot);
    if (stack == nullptr) continue;
    stack->setSize(tile, tile);
    scaleAboutCorner(*stack, scale, scale);
    stack->setPosition(x0 + static_cast<float>(cell.column) * (slot + 2), y0 + static_cast<float>(cell.row) * (slot + 2));
    stack->setVisible(true);
    stack->toFront();
    stack->setTouchable(fw::Touchable::childrenOnly);
    // Children are sized in unscaled units. The stack carries the scale, and scaling them here as
    // well would apply it twice.
    for (const auto& child : stack->getChildren()) {
      if (auto* button = dynamic_cast<fw::ImageButton*>(child.get())) {
        button->setBounds(0, 0, tile, tile);
        button->getImage().setScaling(fw::Scaling::fit);
      } else if (auto* image = dynamic_cast<fw::Image*>(child.get())) {
        image->setBounds(0, 0, tile, tile);
        image->setScaling(fw::Scaling::none);
      }
    }
  }
  if (fw::Image* outfit = slots->outfitPortrait()) {
    outfit->setVisible(true);
    outfit->setSize(tile, tile);
    scaleAboutCorner(*outfit, scale, scale);
    outfit->setPosition(x0 + slot + 2, y0 + slot + 2);
    outfit->setScaling(fw::Scaling::none);
    // The portrait shares cell (1, 1) with slot 17 and must not take that slot's touches.
    // stackAndTouch() later raises the stacks but not the portrait.
    outfit->setTouchable(fw::Touchable::disabled);
    outfit->toFront();
  }
  placeButton(slots->inventoryButton(), tile, scale, x0 + slot + 2, y0);
}

// (x0, y0) is the panel's lower left corner, and the offsets are in the panel's unscaled units.
// Each placing call brings its actor to the front, so bars cover the grey underlay and texts cover
// the bars. The background must not be null, as the level label reads its width; both callers test
// that first.
void MobileGameUI::placeStatusTexts(float x0, float y0, float sx, float sy, float font) {
  fw::Image* grey = statusPanel()->greyUnderlay();
  placeScaledXY(grey, x0, y0, 6, 40, sx, sy);
  // Has to be set before the texts are placed, since they take the underlay's scaled width.
  if (grey != nullptr) grey->setSize(kHealthBarWidth, kHealthBarHeight);
  placeScaledXY(healthBar(), x0, y0, 6, 40, sx, sy);
  placeScaledXY(manaBar(), x0, y0, 6, 21, sx, sy);
  placeScaledXY(experienceBar(), x0, y0, 6, 10, sx, sy);

  // With underlay and bar both present, the text box lies over the bar, as wide as the scaled
  // underlay, and the font shrinks if the text is too long. Otherwise the box falls back to the
  // health bar's constant width and offsetY.
  auto placeText = [&](fw::Label* text, fw::Image* bar, float offsetY) {
    if (text == nullptr) return;
    text->setAlignment(fw::Align::center);
    text->setFontScale(font);
    if (grey != nullptr && bar != nullptr) {
      text->setSize(grey->getWidth() * grey->getScaleX(), bar->getHeight() * bar->getScaleY());
      text->setPosition(grey->getX(), bar->getY());
      fitLabelToWidth(text, text->getWidth(), font);
    } else {
      text->setWidth(kHealthBarWidth * sy);
      placeScaled(text, x0, y0, 6, offsetY, sy);
      // Set again because placeScaled() has just put the label's font scale to sy.
      text->setFontScale(font);
    }
    text->toFront();
  };
  placeText(healthText(), healthBar(), 40);
  placeText(manaText(), manaBar(), 21);
  if (experienceText() != nullptr) experienceText()->setVisible(false);

  if (fw::Label* level = levelLabel()) {
    fw::Image* background = statusBackground();
    // The level text gets what lies right of 111 panel units: a panel 180 wide at 1.5 leaves 69 *
    // 1.5 = 103.5. A panel narrower than 111 gives 0, and fitLabelToWidth() then returns without a
    // change.
    level->setWidth(std::max(0.0f, (background->getWidth() - 111) * sx));
    level->setAlignment(fw::Align::center);
    level->setFontScale(font);
    if (fw::Image* health = healthBar()) {
      level->setHeight(health->getHeight() * health->getScaleY());
      level->setPosition(x0 + 111 * sx, health->getY());
      fitLabelToWidth(level, level->getWidth(), font);
    } else {
      level->setPosition(x0 + 111 * sx, y0 + 40 * sy);
    }
    level->toFront();
  }
}

// Stacks the status panel, the portrait button and the timer bars downwards from the top left and
// returns the lowest edge used, from which the caller hangs the text box. With height 400 and a
// panel 60 high at 1.5, m is 400 - 4 - 90 = 306, and a button of 40 goes to 264. Without a
// background, one slot's height is kept free.
float MobileGameUI::layoutLandscapeStatus(const TouchHudSymbols& s, float height) {
  fw::Image* background = statusBackground();
  const float panelHeight = background != nullptr ? background->getHeight() * s.panelScaleY : s.slot;
  const float m = height - 4 - panelHeight;
  if (background != nullptr) {
    background->setOrigin(0, 0);
    background->setScale(s.panelScaleX, s.panelScaleY);
    background->setPosition(4, m);
    background->toFront();
    placeStatusTexts(4, m, s.panelScaleX, s.panelScaleY, s.fontScale);
  }
  float y = m;
  if (fw::ImageButton* portrait = portraitButton()) {
    const float c = s.tile * s.panelScaleY * 0.65f;
    // c already holds the panel scale, so the button itself stays at scale 1.
    portrait->setTransform(false);
    portrait->setScale(1);
    portrait->setSize(c, c);
    portrait->getImageCell().size(c, c);
    y = m - c - 2;
    portrait->setPosition(4, y);
    portrait->toFront();
  }
  if (fw::Group* timers = timerBarColumn(); timers != nullptr && timers->isVisible()) {
    scaleAboutCorner(*timers, s.panelScaleY, s.panelScaleY);
    const float h = timers->getHeight() * s.panelScaleY;
    // An empty column has no height and takes no room, so y stays at the portrait button's edge.
    if (h > 0) {
      y -= h + 3 * s.panelScaleY;
      timers->setPosition(4, y);
    }
    timers->toFront();
  }
  return y;
}

void MobileGameUI::layoutPortraitStatus(const TouchHudSymbols& s, float, float height) {
  fw::ImageButton* portrait = portraitButton();
  if (portrait == nullptr) return;
  fw::Image* background = statusBackground();
  const float c = s.tile * s.statusScale * 0.55f;
  const float h = background != nullptr ? background->getHeight() * s.panelScaleY : 0;
  const float top = height - 39;
  // Reckoned from the top down: at height 800 top is 761, a panel shown 90 high ends at 671, and a
  // button of 30 stands at 637, 4 below it. The timer column follows 2 under the button.
  const float yb = top - h - 4 - c;
  portrait->setTransform(false);
  portrait->setScale(1);
  portrait->setSize(c, c);
  portrait->getImageCell().size(c, c);
  portrait->setPosition(4, yb);
  portrait->toFront();
  if (fw::Group* timers = timerBarColumn(); timers != nullptr && timers->isVisible()) {
    scaleAboutCorner(*timers, s.zoom, s.zoom);
    const float hc = timers->getHeight() * s.zoom;
    if (hc > 0) timers->setPosition(4, yb - 2 - hc);
    timers->toFront();
  }
  if (background != nullptr) {
    background->setOrigin(0, 0);
    background->setScale(s.panelScaleX, s.panelScaleY);
    background->setPosition(4, top - h);
    background->toFront();
    placeStatusTexts(4, top - h, s.panelScaleX, s.panelScaleY, s.fontScale);
  }
}

// right and top name the corner the bar hangs from: right 600 with a group 200 wide at 1.2 gives x
// = 600 - 240 = 360. The placement is handed over and layoutCreatureBar() run before the group's
// size is read, because that layout may change it.
void MobileGameUI::placeCreatureGroup(const CreatureGroupPlace& place) {
  CreatureBar* bar = creatureBarPanel();
  fw::Group* group = creatureBar();
  if (bar == nullptr || group == nullptr) return;
  if (bar->backdrop() != nullptr && bar->fill() != nullptr && bar->name() != nullptr) {
    bar->fill()->setPosition(CreatureBar::kFillX, CreatureBar::kFillY);
    CreatureBar::Placement placement;
    placement.frameHeight = bar->fillTextureHeight() + 17;
    placement.maxStretch = place.maxStretch;
    placement.rightAnchor = place.anchor;
    placement.scale = place.scale;
    bar->setPlacement(placement);
    layoutCreatureBar();
  }
  scaleAboutCorner(*group, place.scale, place.scale);
  const float w = group->getWidth() * place.scale;
  const float h = group->getHeight() * place.scale;
  group->setPosition(place.right - w, place.top - h);
  group->toFront();
  if (fw::Table* info = statusInfoTable()) {
    info->align(fw::Align::topRight);
    // The bar hangs 4 below the top in landscape and 39 upright, and the passes give infoTop as 8
    // and 43. For a table that reaches the top of the HUD, the info therefore starts 4 under the
    // bar.
    info->padTop(h + place.infoTop);
    info->padRight(place.infoRight);
    info->invalidateHierarchy();
    info->toFront();
  }
}

// The size is given directly, so the box goes back to scale 1. The marker is placed in the same
// coordinates as the box, not inside it, which is why x and y are added: a box 150 wide at 600
// puts a dot of 8 at 600 + 75 - 4 = 671. It must be raised after the box or the box would cover
// it.
void MobileGameUI::placeMinimap(float x, float y, float width, float height, float dot) {
  MinimapPanel* panel = minimap();
  if (panel == nullptr || panel->box() == nullptr) return;
  fw::Container* box = panel->box();
  box->setVisible(true);
  box->setPosition(x, y);
  box->setSize(width, height);
  scaleAboutCorner(*box, 1, 1);
  box->setClip(true);
  if (fw::Image* image = panel->image()) {
    image->setScaling(fw::Scaling::fillX);
    image->setAlign(fw::Align::center);
  }
  box->toFront();
  if (fw::Image* marker = panel->marker()) {
    marker->setVisible(true);
    marker->setSize(dot, dot);
    marker->setPosition(x + width / 2 - dot / 2, y + height / 2 - dot / 2);
    marker->toFront();
  }
}

// ---------------------------------------------------------------- landscape

void MobileGameUI::layoutLandscape(float width, float height) {
  // Set before any placing, since layoutChatBar(), stackAndTouch() and raiseOverTheHud() branch on
  // it.
  landscape_ = true;
  const TouchHudSymbols s = symbolsFor(width, height);
  const float N = s.slot;
  const float O = s.column;
  const float P = s.sidePanel;
  const float M = s.slotScale;
  const float ts = s.tile;

  if (fw::Image* right = rightPanel()) {
    right->setVisible(true);
    right->setBounds(width - P, 0, P, height);
    right->toBack();
  }
  // Made once from the right panel's drawable and kept for later passes; the portrait pass just
  // hides it.
  if (!leftPanel_ && rightPanel() != nullptr) {
    leftPanel_ = std::make_shared<fw::Image>(rightPanel()->getDrawable());
    leftPanel_->setTouchable(fw::Touchable::disabled);
    stage_.addActor(leftPanel_);
  }
  if (leftPanel_) {
    leftPanel_->setVisible(true);
    leftPanel_->setBounds(0, 0, P, height);
    leftPanel_->toBack();
  }

  // The pad takes the grid column when it is wanted and kept inside the
  // HUD; outside it sits beside the panel on the map side, translucent.
  const bool padWanted = isDirectionPadWanted();
  if (padWanted && settings_.isJoystickOutsideHud()) {
    setEquipmentShown(true);
    // The pad stands 4 away from the side panel. Mirrored, with width 1280, P 200 and O 150, it
    // starts at 926 and ends at 1076, short of the right panel at 1080.
    showDirectionPadStyled(s.mirrored ? width - P - O - 4 : P + 4, 4, O, true);
    layoutEquipmentGrid(s.gridX, 4, ts, M, N);
  } else if (padWanted) {
    // The pad takes the same corner as the grid. No grid layout may follow in this branch, as it
    // would make the stacks visible and touchable again.
    setEquipmentShown(false);
    showDirectionPad(s.gridX, 4, O);
  } else {
    hideDirectionPad();
    setEquipmentShown(true);
    layoutEquipmentGrid(s.gridX, 4, ts, M, N);
  }

  const float statusBottom = layoutLandscapeStatus(s, height);
  if (InfoTextBox* text = infoTextBox()) {
    TouchTextBox::place(*text, s.gridX, O + 6, s.mirrored ? height - O - 6 : statusBottom - 2, O, N, M);
  }

  SlotBar* slots = slotBar();
  if (slots != nullptr) {
    placeButton(slots->slotButton(kSkillSlots[0]), ts, M, s.slotX, 4);
    placeButton(slots->slotButton(kSkillSlots[1]), ts, M, s.slotX + O - N, 4);
  }
  // Centred between the two skill slots: with N 48 and O 148 the three buttons start at 0, 50 and
  // 100 from slotX.
  placePadToggle(s.slotX + (O - N) / 2, 4, ts, M);
  if (slots != nullptr) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        // Slots count from the top row down while y grows upwards, hence 2 - r: slot 1 is top
        // left, and slots 7 to 9 lie lowest, at N + 6, just over the skill row.
        placeButton(slots->slotButton(3 * r + c + 1), ts, M, s.slotX + static_cast<float>(c) * (N + 2),
                    N + 6 + static_cast<float>(2 - r) * (N + 2));
      }
    }
  }
  // The right-hand rows build on each other with gaps of 2. With N 48 and O 148, the grid starts
  // at 54, these buttons at 204 and the status icons at 254, so a change to one height moves the
  // sums of those above it.
  if (TopButtons* buttons = topButtons()) TouchTopButtons::placeRow(*buttons, s.slotX, N + O + 8, N, ts, M);

  int iconRows = 0;
  if (StatusIconSlots* icons = statusIcons()) {
    const float step = 27 * M + 3;
    // At M 1.5 the step is 43.5, so a column of 148 holds 3 icons to a row. A column narrower than
    // one step still gets one.
    const int perRow = std::max(1, static_cast<int>(O / step));
    float x = s.slotX;
    float y = 2 * N + O + 10;
    int inRow = 0;
    for (int i = 0; i < icons->size(); ++i) {
      fw::Container* slot = icons->slot(i);
      if (slot == nullptr || !slot->isVisible()) continue;
      if (inRow == perRow) {
        x = s.slotX;
        y += 27 * M + 2;
        inRow = 0;
      }
      // A row is counted when it receives its first visible icon, so hidden slots add no empty
      // row. The minimap below gives up height by this count.
      if (inRow == 0) ++iconRows;
      scaleAboutCorner(*slot, M, M);
      slot->setSize(StatusIconSlots::kSlotSize, StatusIconSlots::kSlotSize);
      slot->setPosition(x, y);
      slot->toFront();
      x += step;
      ++inRow;
    }
  }

  // Unless mirrored, the minimap takes the height that the rows leave, held between N and O. With
  // height 480, N 48, O 148 and M 1.5, one icon row leaves 179.5, cut to 148, while two rows leave
  // 137. If less than N is left, N is used all the same.
  const float side = s.mirrored ? O
                                : std::max(N, std::min(O, height - 4 -
                                                              (2 * N + O + 10 +
                                                               static_cast<float>(iconRows) * (27 * M + 2))));
  placeMinimap(s.rightX + (O - side) / 2, height - 4 - side, side, side, 8);

  placeLandscapeCounterBar(width, height, M);

  {
    const float g = creatureTextureWidth(TouchHudSymbols::kMissingTextureWidth);
    // The room between the side panels is divided by the texture's scaled width: width 1280, P
    // 200, g 100 and a 1.5 give 860 / 120, about 7.2. The limit never falls below 1.
    const float a = s.panelScaleY;
    placeCreatureGroup({s.creatureScale, std::max(1.0f, (width - 2 * P - 20) / (g * a * 0.8f)), width - P - 16,
                        width - P - 4, height - 4, 8, P + 4});
  }
  layoutChatBar(s, width, height);
  layoutShopWindow(width, height);
  layoutWorldMapWindow(width, height);
  // Comes last because each placing call raises its own widget, which leaves an order that depends
  // on the calls above.
  stackAndTouch(width, height);
}

// ---------------------------------------------------------------- portrait

void MobileGameUI::layoutPortrait(float width, float height) {
  landscape_ = false;
  const TouchHudSymbols s = symbolsFor(width, height);
  const float N = s.slot;
  const float O = s.column;
  const float z = s.zoom;
  const float ts = s.tile;

  if (leftPanel_) leftPanel_->setVisible(false);
  if (fw::Image* right = rightPanel()) {
    right->setVisible(true);
    right->setBounds(0, 0, width, s.bottomHeight + 8);
    right->toBack();
  }

  // The pad flag plays no part upright: the pad shows whenever it can.
  if (Assets::getDpadFace()) {
    // The pad ends 2 short of the slot grid: width 480 with O 148 puts it at 178. On a narrow
    // screen it goes no further left than N + 6, so at width 340 and N 48 it stands at 54 instead
    // of 38.
    showDirectionPad(std::max(N + 6, width - 2 * O - 6), 4, O);
  } else {
    hideDirectionPad();
  }
  setEquipmentShown(true);
  layoutEquipmentGrid(4, O + 6, ts, z, N);

  if (SlotBar* slots = slotBar()) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        placeButton(slots->slotButton(3 * r + c + 1), ts, z, width - 4 - O + static_cast<float>(c) * (N + 2),
                    4 + static_cast<float>(2 - r) * (N + 2));
      }
    }
    const float mh = s.minimapHeight;
    // Both skill slots must fit beside the minimap, so each is held to a third of its height less
    // 4. With mh 150, a tile of 32 and zoom 2, k is about 1.52 and d about 48.7, which leaves a
    // gap between the upper and the lower slot.
    const float k = std::min(z, (mh - 4) / 3 / ts);
    const float d = ts * k;
    const float x = width - 6 - O - d;
    placeButton(slots->slotButton(kSkillSlots[0]), ts, k, x, s.minimapY + mh - d);
    // The flag has no use upright, so its button goes; placePadToggle() brings it back in the next
    // landscape pass.
    padToggle_.hide();
    placeButton(slots->slotButton(kSkillSlots[1]), ts, k, x, s.minimapY);
  }
  if (TopButtons* buttons = topButtons()) TouchTopButtons::placeColumn(*buttons, N, ts, z);
  if (InfoTextBox* text = infoTextBox()) TouchTextBox::hide(*text);

  if (CounterBar* counters = counterBar(); counters != nullptr && counters->table() != nullptr) {
    placeCounterBar(width, height);
    for (int i = 0; i < 3; ++i) {
      if (fw::Label* label = counters->counterLabel(i)) label->setFontScale(0.8f);
    }
  }

  placeMinimap(width - 4 - O, s.minimapY, O, s.minimapHeight, 10);

  if (StatusIconSlots* icons = statusIcons()) {
    const float x = (width - N) / 2 - 27 * z - 6;
    // The first icon lines up with the minimap's top edge and the others follow downwards. y moves
    // on only after a visible slot, so hidden ones leave no gap.
    float y = s.minimapY + s.minimapHeight - 27 * z;
    for (int i = 0; i < icons->size(); ++i) {
      fw::Container* slot = icons->slot(i);
      if (slot == nullptr || !slot->isVisible()) continue;
      scaleAboutCorner(*slot, z, z);
      slot->setSize(StatusIconSlots::kSlotSize, StatusIconSlots::kSlotSize);
      slot->setPosition(x, y);
      slot->toFront();
      y -= 27 * z + 3;
    }
  }

  layoutPortraitStatus(s, width, height);
  {
    const float statusWidth = textureWidth(statusBackground());
    // Without a creature texture the status texture's width stands in, and only without both does
    // the constant. The result is never 0 as a divisor unless that constant is.
    const float g2 = creatureTextureWidth(statusWidth > 0 ? statusWidth : TouchHudSymbols::kMissingTextureWidth);
    const float cs = s.creatureScale;
    placeCreatureGroup({cs, std::max(1.0f, (width - 16 - s.creatureLeft) / (g2 * cs)), width - 16, width - 16,
                        height - 39, 43, 16});
  }
  layoutChatBar(s, width, height);
  layoutShopWindow(width, height);
  layoutWorldMapWindow(width, height);
  stackAndTouch(width, height);
}

// Packed first so that centring uses the width of the present text. The scale does not fall below
// 1: slotScale 0.9 gives 0.945 and so 1, while 2 gives 2.1, and a table 200 wide on a width of
// 1000 then starts at 290.
void MobileGameUI::placeLandscapeCounterBar(float width, float height, float slotScale) {
  CounterBar* counters = counterBar();
  if (counters == nullptr || counters->table() == nullptr) return;
  fw::Table* table = counters->table();
  table->pack();
  const float c = std::max(1.0f, 1.05f * slotScale);
  scaleAboutCorner(*table, c, c);
  table->setPosition((width - table->getWidth() * c) / 2, height - 8 - table->getHeight() * c);
  for (int i = 0; i < 3; ++i) {
    if (fw::Label* label = counters->counterLabel(i)) label->setFontScale(0.8f);
  }
  table->toFront();
}

// A counter's new text changes the bar's width: placed again as the last
// pass placed it (nothing before the first pass).
void MobileGameUI::layoutCounterBar(int width, int height) {
  if (!laidOut_) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (landscape_) {
    placeLandscapeCounterBar(w, h, TouchHudSymbols::landscapeSlotScale(settings_.getZoomFactor()));
    // placeLandscapeCounterBar() leaves the bar in front of everything, so an open shop or map has
    // to be raised again. placeCounterBar() does this itself at its end.
    raiseOverTheHud(w, h);
  } else {
    placeCounterBar(w, h);
  }
}

void MobileGameUI::placeCounterBar(float width, float height) {
  CounterBar* counters = counterBar();
  if (counters == nullptr || counters->table() == nullptr) return;
  fw::Table* table = counters->table();
  // Worked out from the settings because this also runs outside a pass, where no symbols are at
  // hand. A tile of 32 at zoom 1.5 gives 3 * 48 + 4 = 148, three slots and their two gaps.
  const float O = 3 * static_cast<float>(settings_.getTileSize()) * settings_.getZoomFactor() + 4;
  table->pack();
  // Stretches the bar to the column's width: a table 100 wide in 148 gets 1.48, and one of 200
  // stays at 1. An empty table has width 0 and takes the zoom instead, which avoids a division by
  // zero.
  const float c = table->getWidth() > 0 ? std::max(1.0f, O / table->getWidth())
                                        : std::max(1.0f, settings_.getZoomFactor());
  scaleAboutCorner(*table, c, c);
  table->setPosition(width - 4 - O, O + 6);
  table->toFront();
  fw::Image* background = statusBackground();
  if (background != nullptr && table->getZIndex() <= background->getZIndex()) {
    table->setZIndex(background->getZIndex() + 1);
  }
  // The bar came to the front: what stands over the HUD goes back over it.
  raiseOverTheHud(width, height);
}

// Every toFront() puts its actor above those raised before it, so the order of the blocks is the
// drawing order from back to front. Moving a block changes what covers what. raiseOverTheHud()
// must stay last, as it lifts the windows over all of this.
void MobileGameUI::stackAndTouch(float width, float height) {
  if (leftPanel_ && landscape_) leftPanel_->toBack();
  if (fw::Image* right = rightPanel()) right->toBack();
  SlotBar* slots = slotBar();
  if (slots != nullptr) {
    for (int slot = 1; slot <= 9; ++slot) {
      if (fw::ImageButton* button = slots->slotButton(slot)) button->toFront();
    }
    for (const EquipmentCell& cell : kEquipmentCells) {
      if (fw::Group* stack = slots->equipmentStack(cell.slot)) stack->toFront();
    }
    if (fw::ImageButton* inventory = slots->inventoryButton()) inventory->toFront();
  }
  if (CounterBar* counters = counterBar(); counters != nullptr && counters->table() != nullptr) {
    counters->table()->toFront();
  }
  if (MinimapPanel* panel = minimap(); panel != nullptr && panel->box() != nullptr) {
    panel->box()->toFront();
    if (panel->marker() != nullptr) panel->marker()->toFront();
  }
  if (TopButtons* buttons = topButtons()) TouchTopButtons::toFront(*buttons);
  if (slots != nullptr) {
    for (int slot : kSkillSlots) {
      if (fw::ImageButton* button = slots->slotButton(slot)) button->toFront();
    }
  }
  if (isChatBarShown()) chatPanel()->chatBar()->toFront();
  if (InfoTextBox* text = infoTextBox(); text != nullptr && text->box() != nullptr && text->box()->isVisible()) {
    text->box()->toFront();
  }
  raiseOverTheHud(width, height);
}

// Keeps the windows above the HUD after a pass or after the counter bar has moved on its own.
// While the shop is open, the input catcher covers the whole HUD, and the slots, equipment and
// inventory button are raised back over it; what is not raised stays beneath. Each branch also
// undoes the touch states the other has set, so it must run again when the shop opens or shuts.
void MobileGameUI::raiseOverTheHud(float width, float height) {
  SlotBar* slots = slotBar();
  if (TopButtons* buttons = topButtons()) TouchTopButtons::setTouchable(*buttons, !isShopWindowOpen());

  fw::Actor* catcher = inputCatcher();
  if (isShopWindowOpen()) {
    if (catcher != nullptr) {
      catcher->setVisible(true);
      catcher->setBounds(0, 0, width, height);
      catcher->toFront();
    }
    if (slots != nullptr) {
      for (int slot = 1; slot <= 9; ++slot) {
        if (fw::ImageButton* button = slots->slotButton(slot)) {
          button->toFront();
          button->setTouchable(fw::Touchable::enabled);
        }
      }
      for (const EquipmentCell& cell : kEquipmentCells) {
        if (fw::Group* stack = slots->equipmentStack(cell.slot)) {
          stack->toFront();
          // Upright, the equipment shows above the catcher but takes no touches while the shop is
          // open; the other branch gives them back.
          stack->setTouchable(landscape_ ? fw::Touchable::childrenOnly : fw::Touchable::disabled);
        }
      }
      if (fw::ImageButton* inventory = slots->inventoryButton()) {
        inventory->toFront();
        inventory->setTouchable(fw::Touchable::enabled);
      }
    }
    // Upright, the pad stays usable over the catcher.
    if (fw::Group* pad = pad_.group(); pad != nullptr && !landscape_) {
      pad->setVisible(true);
      pad->toFront();
      pad->setTouchable(fw::Touchable::childrenOnly);
    }
    // Over the catcher, or nothing in it takes a touch (a phone has no
    // Escape to leave); and over the slots where it covers the side
    // panels, so that its page buttons are not buried under them.
    shopWindow()->group()->toFront();
  } else {
    // The catcher spans the whole HUD, so it is hidden once no shop is open.
    if (catcher != nullptr) catcher->setVisible(false);
    if (slots != nullptr) {
      if (fw::ImageButton* inventory = slots->inventoryButton()) inventory->setTouchable(fw::Touchable::enabled);
      // Landscape is left out because setEquipmentShown(false) may have disabled the stacks while
      // the pad stands in their place, and this loop would turn them on again.
      if (!landscape_) {
        for (const EquipmentCell& cell : kEquipmentCells) {
          if (fw::Group* stack = slots->equipmentStack(cell.slot)) stack->setTouchable(fw::Touchable::childrenOnly);
        }
      }
    }
  }
  // An open world map and the slot menu stay over everything.
  if (isWorldMapOpen() && worldMap() != nullptr && worldMap()->window() != nullptr) worldMap()->window()->toFront();
  if (SlotMenu* menu = slotMenu(); menu != nullptr && menu->menuGroup() != nullptr) menu->menuGroup()->toFront();
}

}  // namespace velmar
