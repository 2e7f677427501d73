/*
 * Hands out drawables made from shared assets, and passes a missing patch on as null instead of
 * wrapping it.
 */
#include "windows/WindowDrawables.h"

#include "assets/Assets.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "render/WhitePixel.h"
#include "ui/UiAssets.h"

namespace velmar {

std::shared_ptr<fw::Drawable> WindowDrawables::patch(const std::shared_ptr<fw::NinePatch>& patch) {
  return patch ? std::make_shared<fw::NinePatchDrawable>(patch) : nullptr;
}

std::shared_ptr<fw::Drawable> WindowDrawables::gridCell(bool active) {
  auto drawable = active ? Assets::getGridCellActive() : Assets::getGridCellIdle();
  // Only an active request retries, since an idle one would ask for the same drawable again.
  if (!drawable && active) drawable = Assets::getGridCellIdle();
  // The result is still null when the list item patch is missing too.
  return drawable ? drawable : patch(UiAssets::listItemPatch());
}

std::shared_ptr<fw::Drawable> WindowDrawables::solid(const fw::Color& colour) {
  return fw::TextureRegionDrawable(WhitePixel::region()).tint(colour);
}

}  // namespace velmar
