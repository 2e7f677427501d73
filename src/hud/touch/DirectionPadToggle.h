#pragma once

#include <functional>
#include <memory>

namespace fw {
class ImageButton;
class Stage;
}  // namespace fw

namespace velmar {

// The button of the landscape slot column that switches the direction pad
// on and off: a grid cell with the use icon, tinted green while the pad is
// on.
class DirectionPadToggle {
 public:
  static constexpr const char* kIconFile = "pack1/tile_button_contextmenu_useequip_175.png";

  DirectionPadToggle() = default;
  ~DirectionPadToggle();
  DirectionPadToggle(const DirectionPadToggle&) = delete;
  DirectionPadToggle& operator=(const DirectionPadToggle&) = delete;

  // Once; the button joins the stage when there is one. Without the icon
  // it shows only its frame.
  void build(fw::Stage* stage, std::function<void()> onToggle);
  // Tints the built button by the pad's state.
  void setPadEnabled(bool enabled);
  void hide();

  fw::ImageButton* button() const { return button_.get(); }

 private:
  std::shared_ptr<fw::ImageButton> button_;
};

}  // namespace velmar
