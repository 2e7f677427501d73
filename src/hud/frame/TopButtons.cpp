/*
 * Builds three square image buttons on the stage and places them on request. The constructor takes
 * their size from the tile size setting once; layout only moves them, so its tile argument has to
 * match that size for the gaps to come out right.
 */
#include "hud/frame/TopButtons.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Stage.h"
#include "hud/frame/ChatButtonListener.h"
#include "hud/frame/GameMenuButtonListener.h"
#include "hud/frame/MarketplaceButtonListener.h"

namespace velmar {

namespace {

std::shared_ptr<fw::ImageButton> topButton(fw::Stage& stage, float size, const std::shared_ptr<fw::Texture>& up,
                                           const std::shared_ptr<fw::Texture>& down,
                                           std::shared_ptr<fw::EventListener> listener) {
  fw::ImageButtonStyle style;
  style.up = Assets::getGridCellIdle();
  style.down = Assets::getGridCellActive();
  // Without a texture the image stays unset, and the style supplies just the grid cell for that
  // state.
  if (up) style.imageUp = std::make_shared<fw::TextureRegionDrawable>(up);
  if (down) style.imageDown = std::make_shared<fw::TextureRegionDrawable>(down);
  auto button = std::make_shared<fw::ImageButton>(style);
  button->setSize(size, size);
  button->addListener(std::move(listener));
  stage.addActor(button);
  return button;
}

}  // namespace

TopButtons::TopButtons(GameUI& hud, fw::Stage& stage, const ClientSettings& settings) {
  const float size = static_cast<float>(settings.getTileSize());
  menu_ = topButton(stage, size, Assets::getMenuButtonIdle(), Assets::getMenuButtonActive(),
                    std::make_shared<GameMenuButtonListener>(hud));
  marketplace_ = topButton(stage, size, Assets::getMarketplaceButtonIdle(), Assets::getMarketplaceButtonActive(),
                           std::make_shared<MarketplaceButtonListener>(hud));
  chat_ = topButton(stage, size, Assets::getShowChatButtonIdle(), Assets::getShowChatButtonActive(),
                    std::make_shared<ChatButtonListener>(hud));
}

void TopButtons::layout(float gridX, float height, float tile, bool lowWindow, float boxX, float boxTop) {
  if (lowWindow) {
    // Positions are lower left corners with y upwards: height 600 and tile 40 give y 558, two
    // units below the top edge.
    menu_->setPosition(gridX, height - 2 - tile);
    marketplace_->setPosition(gridX + tile, height - 2 - tile);
  } else {
    menu_->setPosition(boxX - 2 - tile, boxTop - tile);
    // The extra 2 is the gap between the buttons: with boxTop 500 and tile 40 the menu starts at
    // 460 and this one at 418, ending at 458.
    marketplace_->setPosition(boxX - 2 - tile, boxTop - 2 * tile - 2);
  }
  chat_->setPosition(10, 10);
}

}  // namespace velmar
