#pragma once

#include <memory>

namespace fw {
class ImageButton;
class Stage;
}  // namespace fw

namespace velmar {

class ClientSettings;
class GameUI;

// The HUD's three top buttons: game menu, marketplace and chat.
class TopButtons {
 public:
  TopButtons(GameUI& hud, fw::Stage& stage, const ClientSettings& settings);

  // Desktop places: beside the minimap box, or in a low window along the top
  // of the slot panel; the chat button at the chat bar's start.
  void layout(float gridX, float stageHeight, float tile, bool lowWindow, float boxX, float boxTop);

  fw::ImageButton* menuButton() const { return menu_.get(); }
  fw::ImageButton* marketplaceButton() const { return marketplace_.get(); }
  fw::ImageButton* chatButton() const { return chat_.get(); }

 private:
  std::shared_ptr<fw::ImageButton> menu_;
  std::shared_ptr<fw::ImageButton> marketplace_;
  std::shared_ptr<fw::ImageButton> chat_;
};

}  // namespace velmar
