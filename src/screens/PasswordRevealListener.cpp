/*
 * Keeps one masked flag, flips it on each change event and pushes it to two widgets: the text
 * field's password mode and the image pair of the pressed button.
 */
#include "screens/PasswordRevealListener.h"

#include "assets/Assets.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/TextField.h"

namespace velmar {

namespace {

// A missing texture gives a null drawable instead of one wrapped around nothing.
std::shared_ptr<fw::TextureRegionDrawable> drawableOf(std::shared_ptr<fw::Texture> texture) {
  return texture ? std::make_shared<fw::TextureRegionDrawable>(std::move(texture)) : nullptr;
}

}  // namespace

void PasswordRevealListener::changed(fw::ChangeEvent&, fw::Actor* actor) {
  masked_ = !masked_;
  // The field is held weakly; if it is gone, the button still switches its images.
  if (auto field = field_.lock()) field->setPasswordMode(masked_);
  if (auto* button = dynamic_cast<fw::ImageButton*>(actor)) {
    fw::ImageButtonStyle style = button->getStyle();
    style.imageUp = drawableOf(masked_ ? Assets::getPasswordHideIdle() : Assets::getPasswordShowIdle());
    style.imageDown = drawableOf(masked_ ? Assets::getPasswordHideActive() : Assets::getPasswordShowActive());
    button->setStyle(style);
  }
}

}  // namespace velmar
