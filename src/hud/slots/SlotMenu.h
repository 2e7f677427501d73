#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace fw {
class Actor;
class Drawable;
class EventListener;
class Group;
class Image;
class ImageButton;
class Stage;
}  // namespace fw

namespace velmar {

class ClientSettings;
class GameUI;

// The small popup next to a slot: for a filled slot a preview cell and the
// drop, look and use cells; for an empty item slot with an item underfoot
// one take cell. One menu at a time; closing fades it for 0.2 s and it
// still counts as open until it is gone. Render thread only.
class SlotMenu {
 public:
  enum Action { kDrop = 0, kLook = 1, kUse = 2 };
  static constexpr float kFadeSeconds = 0.2f;

  SlotMenu(GameUI& hud, fw::Stage& stage, const ClientSettings& settings);
  ~SlotMenu();
  SlotMenu(const SlotMenu&) = delete;
  SlotMenu& operator=(const SlotMenu&) = delete;

  void openSlotMenu(int slot, float x, float y);
  void openTakeMenu(int slot, float x, float y);
  void close();
  // Removes a menu group; forgets it when it is the open one.
  void removePopup(fw::Group* group);
  void highlightSlotButton(int slot);
  bool isOpen() const { return menu_ != nullptr; }
  int openSlot() const { return slot_; }
  fw::Group* menuGroup() const { return menu_.get(); }
  fw::Image* triangle() const { return triangle_.get(); }
  // The actions a slot's menu shows after its preview cell.
  std::vector<Action> actionsFor(int slot) const;

  // One cell: a b x b button over the context-menu frame, its c x c icon
  // scaled by `scale` about its centre on touch devices.
  static std::shared_ptr<fw::Group> makeMenuCell(float cell, float iconSize, bool touch, float scale,
                                                 std::shared_ptr<fw::Drawable> icon,
                                                 std::shared_ptr<fw::EventListener> listener);

 private:
  struct Metrics {
    bool touch;
    float scale, tile, cell, triangleWidth, triangleHeight;
  };
  Metrics metrics() const;
  std::shared_ptr<fw::Group> newMenuGroup(int slot);
  void placeMenu(float x, float y, float menuWidth, bool takeMenu, const Metrics& metrics);
  void restoreHighlight();

  GameUI& hud_;
  fw::Stage& stage_;
  const ClientSettings& settings_;
  std::shared_ptr<fw::Group> menu_;
  int slot_ = 0;
  bool closing_ = false;
  std::shared_ptr<fw::Image> triangle_;
  std::shared_ptr<fw::ImageButton> highlighted_;
  std::shared_ptr<fw::Drawable> highlightedUp_, highlightedDown_;
};

}  // namespace velmar
