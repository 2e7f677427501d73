/*
 * Builds the popup for a slot, either a row with the slot's picture and its actions or a single
 * take button, and fades it in and out. Both open methods close what is showing, then newMenuGroup
 * makes a new group current and placeMenu positions it. The menu fields describe the current popup
 * alone; an older one may still be fading out on the stage until removePopup takes it off. Only
 * the slot menu highlights its slot button, and close gives that button its look back at once,
 * without waiting for the fade.
 */
#include "hud/slots/SlotMenu.h"

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Scaling.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Stage.h"
#include "hud/frame/GameUI.h"
#include "hud/slots/SlotBar.h"
#include "hud/slots/SlotMenuActionListener.h"
#include "hud/slots/SlotMenuPlacement.h"
#include "hud/slots/SlotMenuPreviewListener.h"
#include "hud/slots/TakeMenuListener.h"

namespace velmar {

namespace {

std::shared_ptr<fw::Drawable> cellFrame() {
  auto patch = Assets::getContextMenuButtonBackdrop();
  return patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
}

std::shared_ptr<fw::Drawable> textureDrawable(const std::shared_ptr<fw::Texture>& texture) {
  return texture ? std::make_shared<fw::TextureRegionDrawable>(texture) : nullptr;
}

// Skill ids and item ids are looked up in different loaders, so the slot number decides which one
// is asked. The picture is the first frame, held still; a missing loader, entry or frame gives
// null.
std::shared_ptr<fw::Drawable> pictureOf(int slot, int id) {
  const fw::TextureRegion* frame = nullptr;
  if (SlotBar::isSkillSlot(slot)) {
    auto icons = Assets::getIconLoader();
    const IconAnimation* icon = icons ? icons->getIcon(id) : nullptr;
    frame = icon ? icon->getFrameAt(0) : nullptr;
  } else {
    auto items = Assets::getItemLoader();
    const ItemAnimation* item = items ? items->getItem(id) : nullptr;
    frame = item ? item->getFrameAt(0) : nullptr;
  }
  return frame ? std::make_shared<fw::TextureRegionDrawable>(*frame) : nullptr;
}

}  // namespace

SlotMenu::SlotMenu(GameUI& hud, fw::Stage& stage, const ClientSettings& settings)
    : hud_(hud), stage_(stage), settings_(settings) {}

SlotMenu::~SlotMenu() {
  // Removed at once rather than through close(), whose last fade step calls back into this object.
  if (menu_) menu_->remove();
}

// The zoom factor counts on mobile only. With a tile of 32 and a zoom of 1.5, a cell is 48 there
// and 32 elsewhere; without a triangle texture both its sizes are 0.
SlotMenu::Metrics SlotMenu::metrics() const {
  Metrics m{};
  m.touch = fw::Application::hasCurrent() && fw::Application::current().isMobile();
  m.scale = m.touch ? settings_.getZoomFactor() : 1.0f;
  m.tile = static_cast<float>(settings_.getTileSize());
  m.cell = m.tile * m.scale;
  auto triangle = Assets::getTriangleMarker();
  m.triangleWidth = triangle ? static_cast<float>(triangle->getWidth()) * m.scale : 0;
  m.triangleHeight = triangle ? static_cast<float>(triangle->getHeight()) * m.scale : 0;
  return m;
}

// The order here is the order of the cells from left to right. Drop is left out for an item slot
// while an item lies under the player; skill slots keep it.
std::vector<SlotMenu::Action> SlotMenu::actionsFor(int slot) const {
  std::vector<Action> actions;
  if (SlotBar::isSkillSlot(slot) || !hud_.hasGroundItemUnderPlayer()) actions.push_back(kDrop);
  actions.push_back(kLook);
  actions.push_back(kUse);
  return actions;
}

// Call close() before this: it overwrites menu_, and a popup replaced without closing would get no
// fade-out. Resetting closing_ lets the new popup be closed even while the old one is still
// fading.
std::shared_ptr<fw::Group> SlotMenu::newMenuGroup(int slot) {
  auto group = std::make_shared<fw::Group>();
  menu_ = group;
  slot_ = slot;
  closing_ = false;
  triangle_ = std::make_shared<fw::Image>(Assets::getTriangleMarker());
  triangle_->setTouchable(fw::Touchable::disabled);
  group->addActor(triangle_);
  return group;
}

// Works on menu_ and triangle_, so newMenuGroup must have run. The triangle is a child of the
// menu, and its bounds are therefore relative to the menu's corner.
void SlotMenu::placeMenu(float x, float y, float menuWidth, bool takeMenu, const Metrics& k) {
  const float stageWidth = stage_.getWidth();
  const SlotMenuPlacement::Vertical v = SlotMenuPlacement::vertical(y, k.cell, k.triangleHeight, stage_.getHeight());
  const float menuX = takeMenu ? SlotMenuPlacement::takeMenuX(x, k.cell, stageWidth)
                               : SlotMenuPlacement::slotMenuX(x, k.cell, menuWidth, stageWidth);
  menu_->setBounds(menuX, v.menuY, menuWidth, k.cell);
  triangle_->setBounds(SlotMenuPlacement::triangleX(x, k.cell, menuX, menuWidth, k.triangleWidth), v.triangleY,
                       k.triangleWidth, k.triangleHeight);
}

void SlotMenu::openSlotMenu(int slot, float x, float y) {
  if (hud_.isShopWindowOpen()) return;
  // Closing comes before the id check, so asking for an empty slot still dismisses the menu that
  // was open.
  close();
  SlotBar* slots = hud_.slotBar();
  const int id = slots ? slots->idAt(slot) : 0;
  if (id == 0) return;
  const Metrics k = metrics();
  auto group = newMenuGroup(slot);
  stage_.addActor(group);
  group->toFront();
  group->setTouchable(fw::Touchable::enabled);
  highlightSlotButton(slot);

  const std::vector<Action> actions = actionsFor(slot);
  // One extra cell holds the slot's picture. With cells of 48, three actions make a width of 192,
  // the picture at 0 and the actions at 48, 96 and 144.
  const float width = k.cell * static_cast<float>(actions.size() + 1);
  placeMenu(x, y, width, false, k);

  group->addActor(makeMenuCell(k.cell, k.tile, k.touch, k.scale, pictureOf(slot, id),
                               std::make_shared<SlotMenuPreviewListener>(hud_, slot)));
  // Indexed by the Action value and not by position in the row, so the icons stay right when drop
  // is left out. The entries must keep the enum's order: drop, look, use.
  static std::shared_ptr<fw::Texture> (*const kIcons[])() = {
      &Assets::getContextDropButton, &Assets::getContextLookButton, &Assets::getContextUseButton};
  for (size_t i = 0; i < actions.size(); ++i) {
    auto cell = makeMenuCell(k.cell, k.tile, k.touch, k.scale, textureDrawable(kIcons[actions[i]]()),
                             std::make_shared<SlotMenuActionListener>(hud_, actions[i], slot));
    cell->setPosition(k.cell * static_cast<float>(i + 1), 0);
    group->addActor(cell);
  }
  group->getColor().a = 0;
  group->addAction(fw::Actions::fadeIn(kFadeSeconds));
}

// Unlike openSlotMenu this neither looks up the slot's id nor highlights its button, since it is
// meant for an empty slot.
void SlotMenu::openTakeMenu(int slot, float x, float y) {
  close();
  const Metrics k = metrics();
  auto group = newMenuGroup(slot);
  placeMenu(x, y, k.cell, true, k);

  fw::ImageButtonStyle style;
  style.up = cellFrame();
  style.down = style.up;
  style.imageUp = textureDrawable(Assets::getContextTakeButton());
  style.imageDown = style.imageUp;
  auto button = std::make_shared<fw::ImageButton>(style);
  button->setBounds(0, 0, k.cell, k.cell);
  // On mobile the cell is zoomed, so the picture is stretched to fit it; elsewhere it keeps its
  // default layout.
  if (k.touch) {
    button->getImageCell().size(k.cell, k.cell);
    button->getImage().setScaling(fw::Scaling::fit);
  }
  button->addListener(std::make_shared<TakeMenuListener>(hud_, slot));
  group->addActor(button);

  group->getColor().a = 0;
  stage_.addActor(group);
  group->toFront();
  group->addAction(fw::Actions::fadeIn(kFadeSeconds));
  group->setTouchable(fw::Touchable::enabled);
}

// b is the side of the cell and c the unscaled side of the icon. With b 48, c 32 and scale 1.5,
// the icon group sits at 8 and grows around its centre at 24, so it covers 0 to 48. The icon takes
// no touches, which leaves them to the button beneath.
std::shared_ptr<fw::Group> SlotMenu::makeMenuCell(float b, float c, bool touch, float scale,
                                                  std::shared_ptr<fw::Drawable> icon,
                                                  std::shared_ptr<fw::EventListener> listener) {
  fw::ImageButtonStyle style;
  style.up = cellFrame();
  style.down = style.up;
  auto button = std::make_shared<fw::ImageButton>(style);
  button->setBounds(0, 0, b, b);
  button->addListener(std::move(listener));

  auto image = std::make_shared<fw::Image>(std::move(icon), fw::Scaling::none);
  image->setSize(c, c);
  image->setTouchable(fw::Touchable::disabled);
  auto iconGroup = std::make_shared<fw::Group>();
  iconGroup->setSize(c, c);
  iconGroup->setTransform(true);
  iconGroup->setOrigin(c / 2, c / 2);
  if (touch) iconGroup->setScale(scale);
  iconGroup->addActor(image);
  iconGroup->setPosition((b - c) / 2, (b - c) / 2);
  iconGroup->setTouchable(fw::Touchable::disabled);

  auto cell = std::make_shared<fw::Group>();
  cell->setSize(b, b);
  cell->addActor(button);
  cell->addActor(iconGroup);
  return cell;
}

// May be called with nothing open or during a fade: closing_ keeps a second fade from being
// queued. menu_ and slot_ stay set until the fade ends.
void SlotMenu::close() {
  if (menu_ && !closing_) {
    closing_ = true;
    // A weak pointer, because the group owns this action and a strong one would make the group
    // keep itself alive.
    std::weak_ptr<fw::Group> weak = menu_;
    menu_->addAction(fw::Actions::sequence(fw::Actions::fadeOut(kFadeSeconds), fw::Actions::run([this, weak] {
                                             if (auto group = weak.lock()) removePopup(group.get());
                                           })));
  }
  restoreHighlight();
  triangle_.reset();
}

void SlotMenu::removePopup(fw::Group* group) {
  if (!group) return;
  // Holds the group through remove() and menu_.reset(), which may give up the last other
  // references to it.
  auto keep = group->shared_from_this();
  group->remove();
  // An older popup can finish fading after a new one has opened; the new one's state must then
  // stay untouched.
  if (group == menu_.get()) {
    menu_.reset();
    slot_ = 0;
    closing_ = false;
  }
}

// Puts back only the two frames on a copy of the button's current style, so a picture changed
// while the menu was open is kept.
void SlotMenu::restoreHighlight() {
  if (!highlighted_) return;
  fw::ImageButtonStyle style = highlighted_->getStyle();
  style.up = highlightedUp_;
  style.down = highlightedDown_;
  highlighted_->setStyle(style);
  highlighted_.reset();
  highlightedUp_.reset();
  highlightedDown_.reset();
}

void SlotMenu::highlightSlotButton(int slot) {
  // Must come before the frames are saved; otherwise reopening on the same button would save the
  // active frame as its normal one.
  restoreHighlight();
  SlotBar* slots = hud_.slotBar();
  fw::ImageButton* button = slots ? slots->slotButton(slot) : nullptr;
  if (!button) return;
  highlighted_ = std::static_pointer_cast<fw::ImageButton>(button->shared_from_this());
  fw::ImageButtonStyle style = button->getStyle();
  highlightedUp_ = style.up;
  highlightedDown_ = style.down;
  style.up = Assets::getGridCellActive();
  style.down = style.up;
  button->setStyle(style);
}

}  // namespace velmar
