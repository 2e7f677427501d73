/*
 * Fits the information box into the space between y and top, or hides it when a slot or less
 * remains. place undoes what hide did, so the two can alternate between layout passes.
 */
#include "hud/touch/TouchTextBox.h"

#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Stack.h"
#include "hud/frame/InfoTextBox.h"

namespace velmar {

void TouchTextBox::place(InfoTextBox& text, float x, float y, float top, float width, float slot, float scale) {
  fw::Stack* box = text.box();
  if (box == nullptr) return;
  const float room = top - y;
  if (room <= slot || scale <= 0) {
    hide(text);
    return;
  }
  // The size is given before scaling: 300 pixels at scale 1.5 need a width of 200.
  const float w = width / scale;
  const float h = room / scale;
  box->setVisible(true);
  box->setSize(w, h);
  box->setTransform(true);
  box->setOrigin(0, 0);
  box->setScale(scale);
  box->setPosition(x, y);
  box->setTouchable(fw::Touchable::childrenOnly);
  // Background and container are optional, and each fills the unscaled box.
  if (fw::ImageButton* background = text.background()) {
    background->getImageCell().expand().fill();
    background->setBounds(0, 0, w, h);
  }
  if (fw::Container* container = text.container()) container->setBounds(0, 0, w, h);
}

void TouchTextBox::hide(InfoTextBox& text) {
  if (fw::Stack* box = text.box()) {
    box->setVisible(false);
    box->setTouchable(fw::Touchable::disabled);
  }
}

}  // namespace velmar
