/*
 * Builds the pad's toggle button once, then tints or hides it; tinting and hiding do nothing until
 * build() has run.
 */
#include "hud/touch/DirectionPadToggle.h"

#include "assets/Assets.h"
#include "framework/graphics/AssetManager.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/ImageButtonStyle.h"
#include "framework/scene/Stage.h"
#include "hud/touch/DirectionPadToggleListener.h"

namespace velmar {

DirectionPadToggle::~DirectionPadToggle() {
  // The stage was handed the button as well, so it is taken off there before this handle goes.
  if (button_) button_->remove();
}

void DirectionPadToggle::build(fw::Stage* stage, std::function<void()> onToggle) {
  if (button_) return;
  fw::ImageButtonStyle style;
  style.up = Assets::getGridCellIdle();
  style.down = Assets::getGridCellActive();
  // The texture is fetched only once it is loaded; until then both image fields of the style stay
  // unset.
  if (auto manager = Assets::getAssetManager(); manager && manager->isLoaded(kIconFile)) {
    auto icon = std::make_shared<fw::TextureRegionDrawable>(Assets::getTexture(kIconFile));
    style.imageUp = icon;
    style.imageDown = icon;
  }
  button_ = std::make_shared<fw::ImageButton>(style);
  button_->addListener(std::make_shared<DirectionPadToggleListener>(std::move(onToggle)));
  if (stage != nullptr) stage->addActor(button_);
}

void DirectionPadToggle::setPadEnabled(bool enabled) {
  if (!button_) return;
  if (enabled) {
    button_->setColor(0.55f, 1, 0.55f, 1);
  } else {
    button_->setColor(1, 1, 1, 1);
  }
}

void DirectionPadToggle::hide() {
  if (!button_) return;
  // The button stays built, so a later layout can show it again.
  button_->setVisible(false);
  button_->setTouchable(fw::Touchable::disabled);
}

}  // namespace velmar
