/*
 * Builds simple drawables and image buttons from colours and textures, with the plain colours made
 * by UiStyles. A missing texture still yields a drawable, so callers need no null check on the
 * result.
 */
#include "hud/frame/HudDrawables.h"

#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/ImageButtonStyle.h"
#include "ui/UiStyles.h"

namespace velmar {

std::shared_ptr<fw::Drawable> HudDrawables::solidDrawable(const fw::Color& colour) {
  return UiStyles::solidDrawable(colour.r, colour.g, colour.b, colour.a);
}

std::shared_ptr<fw::Drawable> HudDrawables::transparentDrawable() { return solidDrawable(fw::Color(0, 0, 0, 0)); }

std::shared_ptr<fw::Drawable> HudDrawables::textureDrawable(const std::shared_ptr<fw::Texture>& texture) {
  if (!texture) return transparentDrawable();
  return std::make_shared<fw::TextureRegionDrawable>(texture);
}

// One image drawable is shared by both states, so pressing the button changes only the background.
// Either background may be null, which leaves that style entry empty.
std::shared_ptr<fw::ImageButton> HudDrawables::newImageButton(std::shared_ptr<fw::Drawable> up,
                                                              std::shared_ptr<fw::Drawable> down,
                                                              std::shared_ptr<fw::Drawable> image) {
  fw::ImageButtonStyle style;
  style.up = std::move(up);
  style.down = std::move(down);
  style.imageUp = image;
  style.imageDown = image;
  return std::make_shared<fw::ImageButton>(style);
}

}  // namespace velmar
