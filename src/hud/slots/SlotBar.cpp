/*
 * Builds the backpack, skill, equipment and inventory buttons on the HUD stage and keeps the ids
 * shown in them. The constructor creates the widgets and layout gives them their places. Item
 * updates pass through itemDrawable to a button or image, and the stored ids then answer idAt and
 * firstFreeBackpackSlot. A skill button can be held disabled by two things, a delay action and a
 * timed overlay, so changes to either end in refreshSkillButton, which weighs both.
 */
#include "hud/slots/SlotBar.h"

#include <algorithm>
#include <string>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "core/ClientSettings.h"
#include "framework/core/Log.h"
#include "framework/graphics/Pixmap.h"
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
#include "hud/slots/BadgeSlotDrawable.h"
#include "hud/slots/DrainingCooldownOverlay.h"
#include "hud/slots/FillingCooldownOverlay.h"
#include "hud/slots/FixedCooldownOverlay.h"
#include "hud/slots/InventoryButtonListener.h"
#include "hud/slots/SlotClickListener.h"

namespace velmar {

namespace {

// A missing texture becomes a null drawable instead of a drawable wrapped around nothing.
std::shared_ptr<fw::Drawable> textureDrawable(const std::shared_ptr<fw::Texture>& texture) {
  return texture ? std::make_shared<fw::TextureRegionDrawable>(texture) : nullptr;
}

// Equipment cells in slot order 10-17: (column, row) of the 3 x 3 grid.
constexpr std::array<std::pair<int, int>, 8> kEquipmentCells{
    {{1, 2}, {0, 2}, {2, 1}, {0, 0}, {2, 2}, {0, 1}, {2, 0}, {1, 1}}};

// Holds functions, not textures: the table below is a namespace constant, and the textures are
// fetched only when the constructor calls these.
struct EquipmentTextures {
  std::shared_ptr<fw::Texture> (*idle)();
  std::shared_ptr<fw::Texture> (*active)();
};
// Shares its index with kEquipmentCells, so both tables must keep the same order: index 7 is the
// cape here and cell (1, 1), the centre, there.
const std::array<EquipmentTextures, 8> kEquipmentTextures{{
    {&Assets::getEquippedSlotIdle, &Assets::getEquippedSlotActive},
    {&Assets::getHelmetSlotIdle, &Assets::getHelmetSlotActive},
    {&Assets::getArmorSlotIdle, &Assets::getArmorSlotActive},
    {&Assets::getLegsSlotIdle, &Assets::getLegsSlotActive},
    {&Assets::getAmuletSlotIdle, &Assets::getAmuletSlotActive},
    {&Assets::getShieldSlotIdle, &Assets::getShieldSlotActive},
    {&Assets::getRingSlotIdle, &Assets::getRingSlotActive},
    {&Assets::getCapeSlotIdle, &Assets::getCapeSlotActive},
}};

// The image keeps its own size, and the expanding cell leaves it room to be centred in the button.
void centreImage(fw::ImageButton& button) {
  button.getImage().setScaling(fw::Scaling::none);
  button.getImageCell().expand().center();
}

// Works on a copy of the style and replaces only the two images, so the cell background set by
// makeSlotButton survives.
void setItemImages(fw::ImageButton& button, std::shared_ptr<fw::Drawable> up, std::shared_ptr<fw::Drawable> down) {
  fw::ImageButtonStyle style = button.getStyle();
  style.imageUp = std::move(up);
  style.imageDown = std::move(down);
  button.setStyle(style);
}

}  // namespace

// The order of addActor calls matters, since later actors are drawn over earlier ones. Listeners
// get the 1-based slot number, while the arrays here are 0-based.
SlotBar::SlotBar(GameUI& hud, fw::Stage& stage, const ClientSettings& settings, std::shared_ptr<fw::Texture> whitePixel)
    : hud_(hud), stage_(stage), settings_(settings), whitePixel_(std::move(whitePixel)) {
  for (int i = 0; i < kBackpackSlots; ++i) {
    auto button = newGridButton();
    centreImage(*button);
    button->addListener(std::make_shared<SlotClickListener>(hud_, i + 1, false, button.get()));
    stage_.addActor(button);
    // Remembers the images of the untouched button; clearSlot and showBackpackItem put them back
    // when there is no item to show.
    backpackDefaultUp_[i] = button->getStyle().imageUp;
    backpackDefaultDown_[i] = button->getStyle().imageDown;
    backpack_[i] = button;
  }

  const std::array<std::pair<std::shared_ptr<fw::Texture>, std::shared_ptr<fw::Texture>>, 2> skillIcons{
      {{Assets::getSkillAttackButtonIdle(), Assets::getSkillAttackButtonActive()},
       {Assets::getSkillDefenseButtonIdle(), Assets::getSkillDefenseButtonActive()}}};
  for (int i = 0; i < kSkillSlots; ++i) {
    auto button = newGridButton();
    skillDefaultUp_[i] = textureDrawable(skillIcons[i].first);
    skillDefaultDown_[i] = textureDrawable(skillIcons[i].second);
    setItemImages(*button, skillDefaultUp_[i], skillDefaultDown_[i]);
    button->addListener(std::make_shared<SlotClickListener>(hud_, kFirstSkillSlot + i, true, button.get()));
    stage_.addActor(button);
    skills_[i] = button;
  }

  auto portrait = Assets::getOutfitPortraitTexture();
  if (!portrait) {
    // Without a portrait texture a transparent pixel stands in, so the image has something to draw
    // until showOutfitPortrait supplies a real one.
    fw::Pixmap clear(1, 1);
    clear.setColor(0, 0, 0, 0);
    clear.fill();
    transparentPixel_ = std::make_shared<fw::Texture>(clear);
    portrait = transparentPixel_;
  }
  outfitPortrait_ = std::make_shared<fw::Image>(portrait);
  // The portrait covers the centre cell, and the cape button under it must still receive touches.
  outfitPortrait_->setTouchable(fw::Touchable::disabled);

  for (int i = 0; i < kEquipmentSlots; ++i) {
    auto button = newGridButton();
    setItemImages(*button, textureDrawable(kEquipmentTextures[i].idle()), textureDrawable(kEquipmentTextures[i].active()));
    button->addListener(std::make_shared<SlotClickListener>(hud_, kFirstEquipmentSlot + i, false, button.get()));
    auto item = std::make_shared<fw::Image>();
    // The item lies over the button as a separate image, so the slot's own picture stays in the
    // button's style. Being untouchable, it lets taps through.
    item->setTouchable(fw::Touchable::disabled);
    auto stack = std::make_shared<fw::Group>();
    stack->setTouchable(fw::Touchable::childrenOnly);
    stack->addActor(button);
    stack->addActor(item);
    stage_.addActor(stack);
    equipmentButtons_[i] = button;
    equipmentItems_[i] = item;
    equipmentStacks_[i] = stack;
  }
  // Drawn over the cape's cell, under nothing that takes touches.
  stage_.addActor(outfitPortrait_);

  inventoryButton_ = newGridButton();
  setItemImages(*inventoryButton_, textureDrawable(Assets::getInventoryButtonIdle()),
                textureDrawable(Assets::getInventoryButtonActive()));
  inventoryButton_->addListener(std::make_shared<InventoryButtonListener>(hud_));
  stage_.addActor(inventoryButton_);
}

SlotBar::~SlotBar() {
  // The skill buttons' pending ends and timed overlays call back into this
  // bar: off the stage, nothing of it acts again.
  for (const auto& button : backpack_) button->remove();
  for (const auto& button : skills_) button->remove();
  for (const auto& stack : equipmentStacks_) stack->remove();
  outfitPortrait_->remove();
  inventoryButton_->remove();
}

std::shared_ptr<fw::ImageButton> SlotBar::makeSlotButton(std::shared_ptr<fw::Drawable> up,
                                                         std::shared_ptr<fw::Drawable> down) {
  fw::ImageButtonStyle style;
  style.up = std::move(up);
  style.down = std::move(down);
  return std::make_shared<fw::ImageButton>(style);
}

std::shared_ptr<fw::ImageButton> SlotBar::newGridButton() const {
  return makeSlotButton(Assets::getGridCellIdle(), Assets::getGridCellActive());
}

// gx and gy are the bottom-left corner of the equipment grid; skills and backpack stack above it.
// With both 0 and a tile of 64, the skills stand at y 194, the lowest backpack row at 260 and the
// highest at 388.
void SlotBar::layout(float gx, float gy, float tile) {
  for (int i = 0; i < kEquipmentSlots; ++i) {
    auto [column, row] = kEquipmentCells[i];
    equipmentStacks_[i]->setBounds(gx + column * tile, gy + row * tile, tile, tile);
    // The button is a child of its stack, so its position is relative to the stack and stays 0, 0.
    equipmentButtons_[i]->setBounds(0, 0, tile, tile);
  }
  // Bottom middle is the one cell of the 3 x 3 grid that kEquipmentCells leaves free.
  inventoryButton_->setBounds(gx + tile, gy, tile, tile);
  outfitPortrait_->setBounds(gx + tile, gy + tile, tile, tile);
  for (int i = 0; i < kSkillSlots; ++i) {
    // The half tile of offset centres two buttons over three columns.
    skills_[i]->setBounds(gx + tile / 2 + i * tile, gy + 3 * tile + 2, tile, tile);
  }
  const float bottom = gy + 4 * tile + 4;
  for (int k = 0; k < kBackpackSlots; ++k) {
    const int row = k / 3;
    const int column = k % 3;
    // Rows count from the top while y grows upwards, hence 2 - row: slot 1 is top left.
    backpack_[k]->setBounds(gx + column * tile, bottom + (2 - row) * tile, tile, tile);
  }
}

// ---------------------------------------------------------------- contents

int SlotBar::valueAt(const std::vector<int>& values, int index) {
  // A badge list shorter than the ids is accepted; the missing entries read 0, which has no icon.
  return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : 0;
}

// Null stands for an empty slot, an absent loader and an unknown item alike, and callers then show
// the slot as empty.
std::shared_ptr<fw::Drawable> SlotBar::itemDrawable(int itemId, int badge) const {
  if (itemId == 0) return nullptr;
  auto items = Assets::getItemLoader();
  const ItemAnimation* item = items ? items->getItem(itemId) : nullptr;
  if (!item) return nullptr;
  // The tile size is passed because images are drawn unscaled: a frame 32 wide in a tile of 64
  // still gets its badge in the tile's corner, not the frame's.
  return std::make_shared<BadgeSlotDrawable>(item->getFrameAt(0), badge, static_cast<float>(settings_.getTileSize()));
}

void SlotBar::showBackpackItem(int index, int itemId, int badge) {
  if (auto drawable = itemDrawable(itemId, badge)) {
    setItemImages(*backpack_[index], drawable, drawable);
  } else {
    setItemImages(*backpack_[index], backpackDefaultUp_[index], backpackDefaultDown_[index]);
  }
}

// Reports whether an item is now visible; setSlot stores the id only if so.
bool SlotBar::showEquipmentItem(int index, int itemId, int badge) {
  fw::Image& image = *equipmentItems_[index];
  auto drawable = itemDrawable(itemId, badge);
  if (!drawable) {
    image.setDrawable(nullptr);
    return false;
  }
  const float tile = static_cast<float>(settings_.getTileSize());
  const float w = drawable->getMinWidth();
  const float h = drawable->getMinHeight();
  image.setDrawable(drawable);
  image.setScaling(fw::Scaling::none);
  // Centres the frame at its own size: 32 x 48 in a tile of 64 goes to (16, 8). The tile comes
  // from the settings, not from the button's bounds.
  image.setBounds((tile - w) / 2, (tile - h) / 2, w, h);
  return true;
}

void SlotBar::applySlotArrays(const std::vector<int>& ids, const std::vector<int>& badges) {
  // A list of the wrong length is dropped whole, leaving pictures and ids as they were.
  if (ids.size() != static_cast<size_t>(kAllSlotsLength)) return;
  // Ids are kept as given, even for an item that cannot be drawn.
  for (int i = 0; i < kAllSlotsLength; ++i) itemIds_[i] = ids[static_cast<size_t>(i)];
  for (int i = 0; i < kBackpackSlots; ++i) showBackpackItem(i, itemIds_[i], valueAt(badges, i));
  for (int i = kBackpackSlots; i < kAllSlotsLength; ++i) {
    showEquipmentItem(i - kBackpackSlots, itemIds_[i], valueAt(badges, i));
  }
}

// Slots count from 1, backpack first and equipment after it; skill slots go through setSkillSlot.
// An id below 1 empties the slot.
void SlotBar::setSlot(int slot, int itemId, int badge) {
  if (slot < 1 || slot > kItemSlots) return;
  if (itemId < 1) {
    clearSlot(slot);
    return;
  }
  const int index = slot - 1;
  if (index < kBackpackSlots) {
    showBackpackItem(index, itemId, badge);
    // Stored even when the item has no picture, so firstFreeBackpackSlot does not offer an
    // occupied slot.
    itemIds_[index] = itemId;
  } else {
    itemIds_[index] = showEquipmentItem(index - kBackpackSlots, itemId, badge) ? itemId : 0;
  }
}

void SlotBar::clearSlot(int slot) {
  if (slot < 1 || slot > kItemSlots) return;
  const int index = slot - 1;
  if (index < kBackpackSlots) {
    setItemImages(*backpack_[index], backpackDefaultUp_[index], backpackDefaultDown_[index]);
  } else {
    // Only the item image goes; the button beneath keeps showing the empty slot's picture.
    equipmentItems_[index - kBackpackSlots]->setDrawable(nullptr);
  }
  itemIds_[index] = 0;
}

// Sets the icon and restarts the delay that holds the button. The overlay is left alone, as
// showSlotCooldown manages it separately.
void SlotBar::setSkillSlot(int slot, int skillId, int cooldownMillis) {
  if (skillId == 0) {
    clearSkillSlot(slot);
    return;
  }
  if (!isSkillSlot(slot)) return;
  const int index = slot - kFirstSkillSlot;
  fw::ImageButton& button = *skills_[index];
  skillIds_[index] = skillId;
  centreImage(button);
  auto icons = Assets::getIconLoader();
  const IconAnimation* icon = icons ? icons->getIcon(skillId) : nullptr;
  const fw::TextureRegion* frame = icon ? icon->getFrameAt(0) : nullptr;
  if (frame) {
    auto drawable = std::make_shared<fw::TextureRegionDrawable>(*frame);
    setItemImages(button, drawable, drawable);
  } else {
    // A skill without an icon shows the default picture, but its id is already stored and idAt
    // returns it.
    setItemImages(button, skillDefaultUp_[index], skillDefaultDown_[index]);
  }
  button.getImage().setBounds(0, 0, button.getWidth(), button.getHeight());

  // A new cooldown replaces the pending end of the old one, which would
  // otherwise free the button in the middle of the new one.
  if (skillCooldown_[index]) button.removeAction(skillCooldown_[index].get());
  skillCooldown_[index].reset();
  if (cooldownMillis >= 1) {
    // The kept pointer serves twice: it lets a later call remove this action, and being non-null
    // it tells refreshSkillButton that a cooldown is pending. 1500 ms becomes a delay of 1.5 s; 0
    // or less starts none.
    skillCooldown_[index] = fw::Actions::delay(static_cast<float>(cooldownMillis) / 1000.0f,
                                               fw::Actions::run([this, index] { enableSkillButton(index); }));
    button.addAction(skillCooldown_[index]);
  }
  refreshSkillButton(index);
}

void SlotBar::clearSkillSlot(int slot) {
  if (!isSkillSlot(slot)) return;
  const int index = slot - kFirstSkillSlot;
  fw::ImageButton& button = *skills_[index];
  skillIds_[index] = 0;
  setItemImages(button, skillDefaultUp_[index], skillDefaultDown_[index]);
  button.getImage().setBounds(0, 0, button.getWidth(), button.getHeight());
  removeSlotCooldown(slot);
  // Drops every action on the button, not just the cooldown's end.
  button.clearActions();
  skillCooldown_[index].reset();
  // The refresh inside removeSlotCooldown may still have seen the pending delay; this one runs
  // with both holds gone and enables the button.
  refreshSkillButton(index);
}

// Runs when the delay action ends. The button stays disabled if a timed overlay is still running.
void SlotBar::enableSkillButton(int index) {
  if (index < 0 || index >= kSkillSlots) return;
  skillCooldown_[index].reset();
  refreshSkillButton(index);
}

// With a delay of 2 s and a timed overlay of 3 s, the button is freed after 3 s. A fixed overlay
// does not count.
void SlotBar::refreshSkillButton(int index) {
  const bool overlayHolds = overlays_[index] && overlays_[index]->isTimed();
  skills_[index]->setDisabled(skillCooldown_[index] != nullptr || overlayHolds);
}

// Judges by the stored ids, not the pictures, and returns a 1-based slot or 0 when the backpack is
// full.
int SlotBar::firstFreeBackpackSlot() const {
  for (int i = 0; i < kBackpackSlots; ++i) {
    if (itemIds_[i] == 0) return i + 1;
  }
  return 0;
}

int SlotBar::idAt(int slot) const {
  if (isSkillSlot(slot)) return skillIds_[slot - kFirstSkillSlot];
  if (slot >= 1 && slot <= kItemSlots) return itemIds_[slot - 1];
  // An unknown slot number reads the same as an empty slot.
  return 0;
}

// ---------------------------------------------------------------- cooldown overlays

void SlotBar::showSlotCooldown(int slot, int kind, int value) {
  // The old overlay goes before the kind is looked at, so kind 2 only removes, and so does an
  // unknown kind apart from its log entry.
  removeSlotCooldown(slot);
  switch (kind) {
    case 1:
      // For the two timed kinds the value is a length in seconds.
      addFillingCooldown(slot, fw::Color(1, 0, 0, 1), static_cast<float>(value));
      break;
    case 4:
      addDrainingCooldown(slot, fw::Color(0, 1, 0, 1), static_cast<float>(value));
      break;
    case 5:
      // Here the value is a percentage: 40 fills 0.4 of the bar, and 150 is held at 1.
      addFixedCooldown(slot, fw::Color(0, 1, 0, 1), std::clamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f));
      break;
    case 2:
      break;
    default:
      fw::Log::error("GameUI", "CooldownType inválido: " + std::to_string(kind));
      break;
  }
}

void SlotBar::removeSlotCooldown(int slot) {
  const int index = slot - kFirstSkillSlot;
  if (index < 0 || index >= kSkillSlots) return;
  if (overlays_[index]) {
    // Removing an overlay early does not run its end callback, so the refresh below has to release
    // the button.
    overlays_[index]->remove();
    overlays_[index].reset();
  }
  refreshSkillButton(index);
}

// Callers check the index and remove the old overlay first. The button must already have its size
// from layout, because the bar is measured from it here.
void SlotBar::placeOverlay(int index, std::shared_ptr<CooldownOverlay> overlay) {
  fw::ImageButton& button = *skills_[index];
  // A button 64 high gets a bar of 5.12; from 75 upwards the limit of 6 applies.
  const float height = std::min(6.0f, button.getHeight() * 0.08f);
  overlay->setBounds(2, 2, button.getWidth() - 4, height);
  button.addActor(overlay);
  overlay->toFront();
  overlays_[index] = std::move(overlay);
  refreshSkillButton(index);
}

// Shared by the filling and draining kinds, which differ only in the overlay class. The callback
// captures this bar, which is why the destructor takes the buttons off the stage.
template <class Overlay>
void SlotBar::addTimedCooldown(int slot, const fw::Color& colour, float seconds) {
  removeSlotCooldown(slot);
  const int index = slot - kFirstSkillSlot;
  if (index < 0 || index >= kSkillSlots) return;
  auto overlay = std::make_shared<Overlay>(whitePixel_, colour, seconds, [this, index](TimedCooldownOverlay& done) {
    // Only the overlay currently held may clear the entry; a replaced one finishing late would
    // otherwise release its successor's hold.
    if (overlays_[index].get() != &done) return;
    overlays_[index].reset();
    refreshSkillButton(index);
  });
  placeOverlay(index, std::move(overlay));
}

void SlotBar::addFillingCooldown(int slot, const fw::Color& colour, float seconds) {
  addTimedCooldown<FillingCooldownOverlay>(slot, colour, seconds);
}

void SlotBar::addDrainingCooldown(int slot, const fw::Color& colour, float seconds) {
  addTimedCooldown<DrainingCooldownOverlay>(slot, colour, seconds);
}

// No callback is needed, as this bar has no end of its own: it stays until removed or replaced.
void SlotBar::addFixedCooldown(int slot, const fw::Color& colour, float fraction) {
  removeSlotCooldown(slot);
  const int index = slot - kFirstSkillSlot;
  if (index < 0 || index >= kSkillSlots) return;
  placeOverlay(index, std::make_shared<FixedCooldownOverlay>(whitePixel_, colour, fraction));
}

// The bar keeps ownership, so the pointer is good only until the overlay ends or is replaced. Null
// also covers a slot that is not a skill slot.
CooldownOverlay* SlotBar::cooldownOverlay(int slot) const {
  const int index = slot - kFirstSkillSlot;
  return index >= 0 && index < kSkillSlots ? overlays_[index].get() : nullptr;
}

// ---------------------------------------------------------------- widgets

fw::ImageButton* SlotBar::slotButton(int slot) const {
  if (slot >= 1 && slot <= kBackpackSlots) return backpack_[slot - 1].get();
  // Gives the button inside the equipment stack; its position is relative to that stack, not the
  // stage.
  if (slot >= kFirstEquipmentSlot && slot <= kItemSlots) return equipmentButtons_[slot - kFirstEquipmentSlot].get();
  if (isSkillSlot(slot)) return skills_[slot - kFirstSkillSlot].get();
  return nullptr;
}

fw::Group* SlotBar::equipmentStack(int slot) const {
  return slot >= kFirstEquipmentSlot && slot <= kItemSlots ? equipmentStacks_[slot - kFirstEquipmentSlot].get()
                                                           : nullptr;
}

fw::Image* SlotBar::equipmentItemImage(int slot) const {
  return slot >= kFirstEquipmentSlot && slot <= kItemSlots ? equipmentItems_[slot - kFirstEquipmentSlot].get()
                                                           : nullptr;
}

// Needs a backpack slot, 1 to kBackpackSlots, since the index is used unchecked.
const std::shared_ptr<fw::Drawable>& SlotBar::defaultItemUp(int slot) const { return backpackDefaultUp_[slot - 1]; }

void SlotBar::showOutfitPortrait(const std::shared_ptr<fw::Texture>& texture) {
  // A null texture leaves the current portrait in place.
  if (texture) outfitPortrait_->setDrawable(std::make_shared<fw::TextureRegionDrawable>(texture));
}

}  // namespace velmar
