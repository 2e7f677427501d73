/*
 * Builds the pad's actors once, then only shows, hides and resizes them. Until build succeeds,
 * show, hide and update do nothing, so callers need not check for a missing atlas. Touches land on
 * the invisible top actor, whose listener is given the HUD; points passed to update go to the code
 * object together with the area's current size.
 */
#include "hud/touch/DirectionPad.h"

#include <optional>

#include "assets/Assets.h"
#include "framework/graphics/Scaling.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"
#include "hud/touch/DirectionPadListener.h"

namespace velmar {

// Detaches the group, and the touch listener with it, so the stage is not left with a pad that has
// no owner.
DirectionPad::~DirectionPad() {
  if (group_) group_->remove();
}

void DirectionPad::build(fw::Stage* stage, GameUiPort& hud, const std::shared_ptr<fw::Texture>& white) {
  // A missing face leaves group_ null, so a later call can try again; after a success further
  // calls change nothing.
  if (group_) return;
  const std::optional<fw::TextureRegion> faceRegion = Assets::getDpadFace();
  if (!faceRegion) return;
  const std::optional<fw::TextureRegion> secondRegion = Assets::getDpadSecondRegion();

  group_ = std::make_shared<fw::Group>();
  group_->setTransform(false);
  highlight_ = std::make_shared<fw::Image>(white);
  highlight_->setTouchable(fw::Touchable::disabled);
  highlight_->setVisible(false);
  faceDrawable_ = std::make_shared<fw::TextureRegionDrawable>(*faceRegion);
  // Without a second region the alternative style reuses the normal face and differs only in its
  // alpha.
  secondDrawable_ = std::make_shared<fw::TextureRegionDrawable>(secondRegion ? *secondRegion : *faceRegion);
  face_ = std::make_shared<fw::Image>(faceDrawable_, fw::Scaling::fit);
  face_->setTouchable(fw::Touchable::disabled);
  touchArea_ = std::make_shared<fw::Actor>();
  touchArea_->setTouchable(fw::Touchable::enabled);
  touchArea_->addListener(std::make_shared<DirectionPadListener>(hud));
  // The order added is the order drawn: highlight at the back, then the face, then the touch area.
  group_->addActor(highlight_);
  group_->addActor(face_);
  group_->addActor(touchArea_);
  if (stage != nullptr) stage->addActor(group_);
}

void DirectionPad::show(float x, float y, float size, bool alternative) {
  if (!group_) return;
  alternative_ = alternative;
  group_->setVisible(true);
  group_->setBounds(x, y, size, size);
  // Clears a highlight left from before, so the pad always appears unpressed.
  highlight_->setVisible(false);
  face_->setBounds(0, 0, size, size);
  if (alternative) {
    face_->setDrawable(secondDrawable_);
    face_->setColor(1, 1, 1, kAlternativeAlpha);
  } else {
    face_->setDrawable(faceDrawable_);
    face_->setColor(1, 1, 1, 1);
  }
  touchArea_->setBounds(0, 0, size, size);
  group_->toFront();
}

void DirectionPad::hide() {
  if (group_) group_->setVisible(false);
}

void DirectionPad::update(float x, float y) {
  if (!touchArea_) return;
  // The size comes from the last show, so the pad has to be shown before its points can be judged
  // against it.
  code_.update(x, y, touchArea_->getWidth(), touchArea_->getHeight());
}

}  // namespace velmar
