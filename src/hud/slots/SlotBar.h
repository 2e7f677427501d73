#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/graphics/Color.h"

namespace fw {
class Action;
class Drawable;
class Group;
class Image;
class ImageButton;
class Stage;
class Texture;
}  // namespace fw

namespace velmar {

class ClientSettings;
class CooldownOverlay;
class GameUI;

// The item and skill slots of the HUD: nine backpack buttons, eight
// equipment cells, two skill buttons with their cooldown overlays, the
// outfit portrait and the inventory button; the item and skill ids behind
// them. Slot numbers are the server's: backpack 1-9, equipment 10-17,
// skills 101 and 102. Render thread only.
class SlotBar {
 public:
  static constexpr int kBackpackSlots = 9;
  static constexpr int kItemSlots = 17;
  static constexpr int kFirstEquipmentSlot = 10;
  static constexpr int kFirstSkillSlot = 101;
  static constexpr int kSkillSlots = 2;
  static constexpr int kAllSlotsLength = 16;
  static constexpr float kLongPressSeconds = 0.7f;

  SlotBar(GameUI& hud, fw::Stage& stage, const ClientSettings& settings, std::shared_ptr<fw::Texture> whitePixel);
  ~SlotBar();
  SlotBar(const SlotBar&) = delete;
  SlotBar& operator=(const SlotBar&) = delete;

  // Desktop layout from the equipment grid's origin in cells of `tile`.
  void layout(float gridX, float gridY, float tile);

  // --- contents ---
  // Slots 1-16 from arrays of exactly 16 ids; slot 17 keeps its item.
  void applySlotArrays(const std::vector<int>& ids, const std::vector<int>& badges);
  void setSlot(int slot, int itemId, int badge);
  void clearSlot(int slot);
  void setSkillSlot(int slot, int skillId, int cooldownMillis);
  void clearSkillSlot(int slot);
  // The end of a skill's own cooldown: the button may be used again
  // unless a timed overlay still holds it.
  void enableSkillButton(int index);
  // Backpack slot 1-9 with id 0, or 0 when all nine are full.
  int firstFreeBackpackSlot() const;
  // The recorded item id of slot 1-17 or skill id of 101/102; 0 otherwise.
  int idAt(int slot) const;
  bool holdsSomething(int slot) const { return idAt(slot) != 0; }
  static bool isSkillSlot(int slot) { return slot == 101 || slot == 102; }

  // --- cooldown overlays of the skill buttons ---
  void showSlotCooldown(int slot, int kind, int value);
  void removeSlotCooldown(int slot);
  void addFillingCooldown(int slot, const fw::Color& colour, float seconds);
  void addDrainingCooldown(int slot, const fw::Color& colour, float seconds);
  void addFixedCooldown(int slot, const fw::Color& colour, float fraction);
  CooldownOverlay* cooldownOverlay(int slot) const;

  // --- widgets ---
  fw::ImageButton* slotButton(int slot) const;
  fw::Group* equipmentStack(int slot) const;
  fw::Image* equipmentItemImage(int slot) const;
  fw::ImageButton* inventoryButton() const { return inventoryButton_.get(); }
  fw::Image* outfitPortrait() const { return outfitPortrait_.get(); }
  void showOutfitPortrait(const std::shared_ptr<fw::Texture>& texture);
  // The item drawables a backpack button shows when empty.
  const std::shared_ptr<fw::Drawable>& defaultItemUp(int slot) const;
  static int valueAt(const std::vector<int>& values, int index);
  static std::shared_ptr<fw::ImageButton> makeSlotButton(std::shared_ptr<fw::Drawable> up,
                                                         std::shared_ptr<fw::Drawable> down);

 private:
  std::shared_ptr<fw::ImageButton> newGridButton() const;
  std::shared_ptr<fw::Drawable> itemDrawable(int itemId, int badge) const;
  void showBackpackItem(int index, int itemId, int badge);
  bool showEquipmentItem(int index, int itemId, int badge);
  void refreshSkillButton(int index);
  template <class Overlay>
  void addTimedCooldown(int slot, const fw::Color& colour, float seconds);
  void placeOverlay(int index, std::shared_ptr<CooldownOverlay> overlay);

  GameUI& hud_;
  fw::Stage& stage_;
  const ClientSettings& settings_;
  std::shared_ptr<fw::Texture> whitePixel_;
  std::shared_ptr<fw::Texture> transparentPixel_;

  std::array<int, kItemSlots> itemIds_{};
  std::array<int, kSkillSlots> skillIds_{};
  std::array<std::shared_ptr<fw::ImageButton>, kBackpackSlots> backpack_;
  std::array<std::shared_ptr<fw::Drawable>, kBackpackSlots> backpackDefaultUp_;
  std::array<std::shared_ptr<fw::Drawable>, kBackpackSlots> backpackDefaultDown_;
  std::array<std::shared_ptr<fw::ImageButton>, kSkillSlots> skills_;
  std::array<std::shared_ptr<fw::Drawable>, kSkillSlots> skillDefaultUp_;
  std::array<std::shared_ptr<fw::Drawable>, kSkillSlots> skillDefaultDown_;
  // The pending re-enable of a skill's own cooldown, if any.
  std::array<std::shared_ptr<fw::Action>, kSkillSlots> skillCooldown_;
  std::array<std::shared_ptr<CooldownOverlay>, kSkillSlots> overlays_;
  static constexpr int kEquipmentSlots = kItemSlots - kBackpackSlots;
  std::array<std::shared_ptr<fw::Group>, kEquipmentSlots> equipmentStacks_;
  std::array<std::shared_ptr<fw::ImageButton>, kEquipmentSlots> equipmentButtons_;
  std::array<std::shared_ptr<fw::Image>, kEquipmentSlots> equipmentItems_;
  std::shared_ptr<fw::Image> outfitPortrait_;
  std::shared_ptr<fw::ImageButton> inventoryButton_;
};

}  // namespace velmar
