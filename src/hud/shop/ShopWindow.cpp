/*
 * Shows one page of shop entries as a scrolling grid and turns taps into requests to the game
 * client. The data comes in through open for a whole page and updateEntry for one entry; both
 * store it in arrays that run parallel to the buttons and then refresh the pictures. Taps, storing
 * and page changes alter no entry here: they only send a request. Indexes inside the window count
 * from 0, while entries in requests and in updateEntry count from 1. Building happens on the first
 * open, and leave undoes what open did to the HUD.
 */
#include "hud/shop/ShopWindow.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "assets/Assets.h"
#include "assets/ItemLoader.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Scaling.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/DragAndDrop.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "hud/frame/GameUI.h"
#include "hud/shop/DepotNextPageListener.h"
#include "hud/shop/DepotPrevPageListener.h"
#include "hud/shop/DepotSlotClickListener.h"
#include "hud/shop/ShopCloseListener.h"
#include "hud/slots/BadgeSlotDrawable.h"
#include "hud/slots/SlotBar.h"
#include "net/game/GameClient.h"

namespace velmar {

namespace {

constexpr const char* kTag = "Depot";

bool isTouchDevice() { return fw::Application::hasCurrent() && fw::Application::current().isMobile(); }

// A missing texture gives no drawable. Mirroring turns the back arrow into the arrow of the
// next-page button, so one texture serves both.
std::shared_ptr<fw::Drawable> regionDrawable(const std::shared_ptr<fw::Texture>& texture, bool mirrored) {
  if (!texture) return nullptr;
  fw::TextureRegion region(texture);
  if (mirrored) region.flip(true, false);
  return std::make_shared<fw::TextureRegionDrawable>(region);
}

std::shared_ptr<fw::Drawable> patchDrawable(const std::shared_ptr<fw::NinePatch>& patch) {
  return patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
}

std::shared_ptr<fw::ImageButton> imageButton(std::shared_ptr<fw::Drawable> up, std::shared_ptr<fw::Drawable> down,
                                             std::shared_ptr<fw::Drawable> imageUp,
                                             std::shared_ptr<fw::Drawable> imageDown) {
  fw::ImageButtonStyle style;
  style.up = std::move(up);
  style.down = std::move(down);
  style.imageUp = std::move(imageUp);
  style.imageDown = std::move(imageDown);
  return std::make_shared<fw::ImageButton>(style);
}

// A 1 x 1 texture of one colour, kept with the window.
std::shared_ptr<fw::Texture> solid(std::vector<std::shared_ptr<fw::Texture>>& keep, float r, float g, float b,
                                   float a) {
  fw::Pixmap pixmap(1, 1);
  pixmap.setColor(r, g, b, a);
  pixmap.fill();
  keep.push_back(std::make_shared<fw::Texture>(pixmap));
  return keep.back();
}

}  // namespace

ShopWindow::ShopWindow(GameUI& hud, fw::Stage& stage, const ClientSettings& settings)
    : hud_(hud), stage_(stage), settings_(settings) {}

// The stage shares the group, whose listeners keep references to this window and to the HUD, so it
// must leave the stage here. It is null if the shop was never opened.
ShopWindow::~ShopWindow() {
  if (group_) group_->remove();
}

// Creates the fixed parts once; the entries come later from buildGrid, as their number is known
// only from the data. Missing grid and lock textures are replaced by plain one-pixel ones, which
// ownTextures_ keeps.
void ShopWindow::build() {
  built_ = true;
  auto idle = Assets::getGridCellIdle();
  entryUp_ = idle ? idle : std::make_shared<fw::TextureRegionDrawable>(solid(ownTextures_, 0.18f, 0.18f, 0.18f, 0.95f));
  auto active = Assets::getGridCellActive();
  entryDown_ = active ? active : entryUp_;
  auto lock = Assets::getLockIdle();
  // Without a lock texture the lock is drawn fully transparent, and a locked entry then differs
  // only by its disabled button.
  lockDrawable_ = lock ? std::make_shared<fw::TextureRegionDrawable>(lock)
                       : std::make_shared<fw::TextureRegionDrawable>(solid(ownTextures_, 0, 0, 0, 0));
  lockFallback_ = std::make_shared<fw::TextureRegionDrawable>(solid(ownTextures_, 0, 0, 0, 0.45f));

  group_ = std::make_shared<fw::Group>();
  group_->setVisible(false);
  group_->setTouchable(fw::Touchable::enabled);
  stage_.addActor(group_);

  backdrop_ = std::make_shared<fw::Image>(patchDrawable(Assets::getMainMenuBackdrop()));
  headerBackdrop_ = std::make_shared<fw::Image>(patchDrawable(Assets::getHeaderBackdrop()));
  group_->addActor(backdrop_);
  group_->addActor(headerBackdrop_);

  previous_ = imageButton(entryUp_, entryDown_, regionDrawable(Assets::getBackButtonIdle(), false),
                          regionDrawable(Assets::getBackButtonActive(), false));
  previous_->addListener(std::make_shared<DepotPrevPageListener>(*this));
  group_->addActor(previous_);

  title_ = std::make_shared<fw::Label>("", fw::LabelStyle(Assets::getUiFont(), fw::Color(1, 1, 1, 1)));
  title_->setAlignment(fw::Align::center);
  title_->setEllipsis(true);
  title_->setTouchable(fw::Touchable::disabled);
  group_->addActor(title_);

  next_ = imageButton(entryUp_, entryDown_, regionDrawable(Assets::getBackButtonIdle(), true),
                      regionDrawable(Assets::getBackButtonActive(), true));
  next_->addListener(std::make_shared<DepotNextPageListener>(*this));
  group_->addActor(next_);

  auto closeIcon = regionDrawable(Assets::getCloseButtonIdle(), false);
  close_ = imageButton(nullptr, nullptr, closeIcon, closeIcon);
  close_->addListener(std::make_shared<ShopCloseListener>(hud_));
  group_->addActor(close_);

  grid_ = std::make_shared<fw::Table>();
  grid_->align(fw::Align::top | fw::Align::left);
  // Touch devices and portrait stages get a scroll bar twice as wide.
  const float bar = (isTouchDevice() || stage_.getWidth() < stage_.getHeight()) ? 20.0f : 10.0f;
  auto track = std::make_shared<fw::TextureRegionDrawable>(solid(ownTextures_, 0, 0, 0, 0.3f));
  auto knob = std::make_shared<fw::TextureRegionDrawable>(solid(ownTextures_, 0.8f, 0.8f, 0.8f, 0.5f));
  track->setMinWidth(bar);
  knob->setMinWidth(bar);
  fw::ScrollPaneStyle scrollStyle;
  scrollStyle.vScroll = track;
  scrollStyle.vScrollKnob = knob;
  pane_ = std::make_shared<fw::ScrollPane>(grid_, scrollStyle);
  // Scrolls up and down only, since the grid has a fixed number of columns.
  pane_->setScrollingDisabled(true, false);
  pane_->setFadeScrollBars(false);
  pane_->setForceScroll(false, false);
  pane_->setFlickScroll(true);
  pane_->setFlickScrollTapSquareSize(20);
  pane_->setCancelTouchFocus(true);
  pane_->setOverscroll(false, false);
  pane_->setTouchable(fw::Touchable::enabled);
  group_->addActor(pane_);
}

// Replaces all entries by n empty, unlocked ones. Ids and locks are reset with them, so the caller
// has to fill in ids, pictures and locks afterwards. The compact flag must be set before, as it
// decides the scale.
void ShopWindow::buildGrid(int n) {
  grid_->clearChildren();
  grid_->align(fw::Align::top | fw::Align::left);
  entries_.assign(static_cast<size_t>(n), nullptr);
  locks_.assign(static_cast<size_t>(n), nullptr);
  ids_.assign(static_cast<size_t>(n), 0);
  locked_.assign(static_cast<size_t>(n), false);
  const float tile = static_cast<float>(settings_.getTileSize());
  const float scale = compact_ ? settings_.getZoomFactor() : 1.0f;
  const float cell = scale * tile;
  for (int j = 0; j < n; ++j) {
    auto button = imageButton(entryUp_, entryDown_, nullptr, nullptr);
    button->getImage().setScaling(fw::Scaling::none);
    button->getImageCell().expand().center();
    // Button and lock keep the unscaled tile size, and the group around them is scaled as a whole.
    // With tile 32 and scale 2 both stay 32 wide inside a cell of 64.
    button->setBounds(0, 0, tile, tile);
    button->addListener(std::make_shared<DepotSlotClickListener>(*this, j));
    auto lock = std::make_shared<fw::Image>(std::shared_ptr<fw::Drawable>(), fw::Scaling::stretch);
    // The lock lies on top of the button and must let the tap through, because a locked entry
    // reacts to taps as well.
    lock->setTouchable(fw::Touchable::disabled);
    lock->setVisible(false);
    lock->setBounds(0, 0, tile, tile);
    auto stack = std::make_shared<fw::Group>();
    stack->setSize(tile, tile);
    stack->addActor(button);
    stack->addActor(lock);
    if (scale != 1.0f) {
      stack->setTransform(true);
      stack->setOrigin(0, 0);
      stack->setScale(scale);
    }
    grid_->add(stack).size(cell, cell).left().bottom();
    if ((j + 1) % kColumns == 0) grid_->row();
    entries_[static_cast<size_t>(j)] = button;
    locks_[static_cast<size_t>(j)] = lock;
  }
  // The loop has already ended a full last row; only a partly filled one is still open here.
  if (n % kColumns != 0) grid_->row();
  // An empty row one cell high follows the entries, so the last of them can be scrolled clear of
  // the pane's lower edge.
  auto spacer = std::make_shared<fw::Actor>();
  spacer->setSize(1, cell);
  grid_->add(spacer).colspan(kColumns).width(1).height(cell);
  pane_->setScrollX(0);
  grid_->invalidate();
  registerDragAndDrop();
}

// Serves the first opening as well as each later page. The data is stored first, then pictures and
// locks are refreshed, and last the HUD is put aside and the window raised.
void ShopWindow::open(const std::string& title, int page, int usable, int count, const std::vector<int>& ids,
                      const std::vector<int>& badges) {
  // A blocked HUD refuses the shop, unless its entry is pending or the window is open already and
  // this is new data for it.
  if (hud_.isHudBlocked() && !hud_.isShopEntryPending() && !isOpen()) return;
  // Set before buildGrid, which sizes the cells by it.
  compact_ = isTouchDevice() || stage_.getWidth() < stage_.getHeight();
  hud_.setShopEntryPending(false);
  const bool first = !built_;
  if (!built_) build();

  // The page has arrived, so the page buttons work again without waiting for the timeout.
  pageSwitchPending_ = false;
  titleText_ = title;
  page_ = page;
  usable_ = std::max(0, usable);
  count_ = std::max(0, count);
  // The grid is reused while the number of entries stays the same. The first opening builds it
  // even for a count of 0, where the sizes would already match.
  if (first || static_cast<size_t>(count_) != ids_.size()) buildGrid(count_);
  // A list whose length differs from the count is not taken over, which keeps ids_ as long as the
  // entries. For badges such a list means 0 throughout.
  if (ids.size() == static_cast<size_t>(count_)) ids_ = ids;
  if (badges_.size() != static_cast<size_t>(count_)) badges_.assign(static_cast<size_t>(count_), 0);
  if (badges.size() == static_cast<size_t>(count_)) {
    badges_ = badges;
  } else {
    std::fill(badges_.begin(), badges_.end(), 0);
  }
  refreshItems();
  registerDragAndDrop();
  refreshLocks();

  // Page 3 shows as the title followed by (3); from page 100 on the title stands alone.
  Assets::setLabelText(title_.get(), page_ <= 99 ? titleText_ + " (" + std::to_string(page_) + ")" : titleText_);
  title_->setFontScale(compact_ ? settings_.getZoomFactor() : 1.0f);

  hud_.hideChatBar();
  hud_.closeWorldMap();
  hud_.closeSlotMenu();

  open_ = true;
  if (fw::Actor* catcher = hud_.inputCatcher()) {
    fw::Image* panel = hud_.interfacePanel();
    // Covers the stage up to the left edge of the interface panel, or its full width without one.
    // The window is raised after the catcher, so it stays above it.
    catcher->setBounds(0, 0, panel ? panel->getX() : stage_.getWidth(), stage_.getHeight());
    catcher->setVisible(true);
    catcher->toFront();
  }
  hud_.setHudTouchable(fw::Touchable::disabled);
  // Shown before the HUD is laid out again, because layout does nothing while the group is hidden.
  group_->setVisible(true);
  group_->toFront();
  hud_.relayoutHud();
  stage_.setScrollFocus(pane_.get());
}

// The entry counts from 1: with 5 entries, 1 to 5 are accepted and 5 writes index 4. Others are
// ignored, as is any call before the first page.
void ShopWindow::updateEntry(int entry, int itemId, int badge) {
  if (count_ == 0 || entry < 1 || entry > count_) return;
  ids_[static_cast<size_t>(entry - 1)] = itemId;
  if (static_cast<size_t>(entry - 1) < badges_.size()) badges_[static_cast<size_t>(entry - 1)] = badge;
  refreshItems();
}

// Both conditions are needed, since hide takes the group off the screen but leaves open_ set.
bool ShopWindow::isOpen() const { return open_ && group_ && group_->isVisible(); }

// Hides the group and nothing else: the input catcher, the HUD's touch state and the client are
// left to leave.
void ShopWindow::hide() {
  if (group_) group_->setVisible(false);
}

// Restores the HUD before the client is told, so the window is closed even if the request fails;
// the failure is only logged.
void ShopWindow::leave() {
  if (group_) group_->setVisible(false);
  open_ = false;
  if (fw::Actor* catcher = hud_.inputCatcher()) {
    catcher->setVisible(false);
    catcher->setBounds(0, 0, stage_.getWidth(), stage_.getHeight());
  }
  hud_.setHudTouchable(fw::Touchable::enabled);
  // The focus is given up only if the pane still has it, so another actor's focus is not taken
  // away.
  if (pane_ && stage_.getScrollFocus() == pane_.get()) stage_.setScrollFocus(nullptr);
  if (GameClient* client = hud_.gameClient()) {
    client->markLeavingShop();
    try {
      client->requestLeaveShop();
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "RequestLeaveShop", failure);
    }
  }
}

// Entries from index usable_ on are locked: with 3 usable of 5, indexes 3 and 4. The bounds cover
// a usable count above the number of entries.
void ShopWindow::refreshLocks() {
  const int usable = std::max(0, std::min(usable_, static_cast<int>(entries_.size())));
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) setLocked(i, i >= usable);
}

void ShopWindow::setLocked(int index, bool locked) {
  const size_t i = static_cast<size_t>(index);
  locked_[i] = locked;
  fw::Image& lock = *locks_[i];
  if (locked) {
    lock.setDrawable(lockDrawable_ ? lockDrawable_ : lockFallback_);
    lock.getColor().a = 1;
    lock.setVisible(true);
    lock.toFront();
  } else {
    lock.setVisible(false);
    lock.setDrawable(nullptr);
  }
  entries_[i]->setDisabled(locked);
}

// Gives each entry the picture for its id and badge. Id 0, an unknown id or a missing item loader
// leaves the entry without one. Only the images in the style change; its up and down backgrounds
// stay.
void ShopWindow::refreshItems() {
  auto items = Assets::getItemLoader();
  const float tile = static_cast<float>(settings_.getTileSize());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const int id = i < ids_.size() ? ids_[i] : 0;
    const ItemAnimation* item = id != 0 && items ? items->getItem(id) : nullptr;
    fw::ImageButtonStyle style = entries_[i]->getStyle();
    if (item) {
      // Always frame 0, so an animated item stands still in the shop.
      auto drawable = std::make_shared<BadgeSlotDrawable>(item->getFrameAt(0), badgeAt(static_cast<int>(i)), tile);
      style.imageUp = drawable;
      style.imageDown = drawable;
    } else {
      style.imageUp = nullptr;
      style.imageDown = nullptr;
    }
    entries_[i]->setStyle(style);
  }
}

// An index out of range reads as 0, no badge. The accessors below answer such an index in the same
// way, with 0, false or null.
int ShopWindow::badgeAt(int index) const {
  return index >= 0 && static_cast<size_t>(index) < badges_.size() ? badges_[static_cast<size_t>(index)] : 0;
}

int ShopWindow::entryId(int index) const {
  return index >= 0 && static_cast<size_t>(index) < ids_.size() ? ids_[static_cast<size_t>(index)] : 0;
}

bool ShopWindow::isLocked(int index) const {
  return index >= 0 && static_cast<size_t>(index) < locked_.size() && locked_[static_cast<size_t>(index)];
}

fw::ImageButton* ShopWindow::entryButton(int index) const {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() ? entries_[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

fw::Image* ShopWindow::lockImage(int index) const {
  return index >= 0 && static_cast<size_t>(index) < locks_.size() ? locks_[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

// Returns the entry counted from 1, ready for a request, which leaves 0 free to mean none. With
// ids 5, 0, 0 and all three usable the answer is 2.
int ShopWindow::firstFreeEntry() const {
  for (int i = 0; i < count_; ++i) {
    if (isLocked(i)) continue;
    if (usable_ >= 1 && i >= usable_) continue;
    if (entryId(i) == 0) return i + 1;
  }
  return 0;
}

void ShopWindow::showTopMessage(const std::string& key) {
  if (GameClient* client = hud_.gameClient()) client->showTopMessage(Assets::translate(settings_.getLanguage(), key));
}

// Takes the item of an open entry into the first free backpack slot. The entry keeps its picture
// until updateEntry or open brings new data.
void ShopWindow::tapEntry(int index) {
  GameClient* client = hud_.gameClient();
  if (!client || index < 0 || index >= count_) return;
  // Tested before the empty check, because a locked entry reacts even when it holds no item.
  if (isLocked(index)) {
    try {
      // Slot 0 stands for no backpack slot here, just as firstFreeBackpackSlot returns 0 when none
      // is free.
      client->requestTakeDepotItem(index + 1, 0);
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "openMarket", failure);
    }
    return;
  }
  if (entryId(index) == 0) return;
  const int slot = hud_.firstFreeBackpackSlot();
  if (slot == 0) {
    showTopMessage("id_no_free_backpack_position_found");
    return;
  }
  try {
    client->requestTakeDepotItem(index + 1, slot);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "RequestTakeDepotItem", failure);
  }
}

// The way back: sends what a slot holds to the first free entry. An empty slot is ignored
// silently, while a full page shows a message.
void ShopWindow::storeFrom(int slot) {
  SlotBar* slots = hud_.slotBar();
  GameClient* client = hud_.gameClient();
  if (!slots || !client || !slots->holdsSomething(slot)) return;
  const int entry = firstFreeEntry();
  if (entry == 0) {
    showTopMessage("id_no_free_depot_position_found");
    return;
  }
  try {
    client->requestStoreDepotItem(slot, entry);
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "Store fail", failure);
  }
}

// The timeout is checked only when somebody asks, which is why a query can clear the flag. Without
// it, a request that gets no answer would keep both page buttons dead.
bool ShopWindow::isPageSwitchPending() {
  if (pageSwitchPending_ && fw::Time::nanoTime() - pageSwitchSince_ >= kPageSwitchTimeoutNanos) {
    pageSwitchPending_ = false;
  }
  return pageSwitchPending_;
}

// Marks the switch as pending and sends it. page_ itself changes only when open brings the new
// page.
void ShopWindow::requestPage(int page, const char* what) {
  pageSwitchPending_ = true;
  pageSwitchSince_ = fw::Time::nanoTime();
  GameClient* client = hud_.gameClient();
  try {
    // A missing client takes the same path as a failed request: it is logged, and the pending flag
    // is cleared so the player can try again at once.
    if (!client) throw std::runtime_error("not connected");
    client->requestSwitchDepotPage(page);
  } catch (const std::exception& failure) {
    pageSwitchPending_ = false;
    fw::Log::error(kTag, what, failure);
  }
}

void ShopWindow::previousPage() {
  // Page 0 is the first, so there is nothing before it.
  if (!isOpen() || isPageSwitchPending() || page_ <= 0) return;
  requestPage(page_ - 1, "RequestSwitchDepotPage (prev)");
}

// No upper limit is tested on this side.
void ShopWindow::nextPage() {
  if (!isOpen() || isPageSwitchPending()) return;
  requestPage(page_ + 1, "RequestSwitchDepotPage (next)");
}

void ShopWindow::registerDragAndDrop() {
  // Moving items by dragging is switched off: no sources or targets are
  // registered, so no drag can start.
  hud_.dragAndDrop().clear();
}

// Collects the measurements, lets ShopWindowLayout compute the rectangles and applies them. A
// hidden window is skipped, so it needs a new call after being shown.
void ShopWindow::layout(float a, float b) {
  if (!group_ || !group_->isVisible()) return;
  ShopWindowLayout::Inputs in;
  in.stageWidth = a;
  in.stageHeight = b;
  in.touch = isTouchDevice();
  in.tile = static_cast<float>(settings_.getTileSize());
  in.zoom = settings_.getZoomFactor();
  // Measured from the label's current text and font scale, which open sets before it asks for a
  // layout.
  in.titleWidth = title_->getPrefWidth();
  layout_ = ShopWindowLayout::compute(in);
  const ShopWindowLayout& l = layout_;
  compact_ = l.compact;
  group_->setBounds(l.x, l.y, l.width, l.height);
  backdrop_->setBounds(0, 0, l.width, l.height);
  headerBackdrop_->setBounds(l.headerX, l.headerY, l.headerWidth, l.header);
  close_->setBounds(l.closeX, l.closeY, l.button, l.button);
  if (l.compact) close_->getImageCell().pad(0);
  title_->setBounds(l.titleX, l.headerY, l.titleWidth, l.header);
  previous_->setBounds(l.previousX, l.pageY, l.pageWidth, l.header);
  next_->setBounds(l.nextX, l.pageY, l.pageWidth, l.header);
  // On page 0 the previous button is dimmed and takes no touches; the next button stays enabled on
  // each page.
  const bool hasPrevious = page_ > 0;
  previous_->setTouchable(hasPrevious ? fw::Touchable::enabled : fw::Touchable::disabled);
  previous_->getColor().a = hasPrevious ? 1.0f : 0.35f;
  pane_->setBounds(l.paneX, l.paneY, l.paneWidth, l.paneHeight);
  pane_->setScrollingDisabled(true, false);
  // Run at once, so the pane's content fits the bounds just set.
  pane_->layout();
  // Raised above the title and the header, so neither can cover the buttons.
  previous_->toFront();
  next_->toFront();
  close_->toFront();
}

}  // namespace velmar
