/*
 * Adapts a shared nine-patch to the drawable interface: setPatch reads the patch's size and
 * padding into the layout values, and both draw calls forward to the patch.
 */
#include "framework/graphics/NinePatchDrawable.h"

#include <stdexcept>

namespace fw {

void NinePatchDrawable::setPatch(std::shared_ptr<NinePatch> patch) {
  // The constructor also comes through here, so draw and tint can dereference patch_ without a
  // check.
  if (!patch) throw std::invalid_argument("NinePatchDrawable needs a nine-patch");
  patch_ = std::move(patch);
  setMinWidth(patch_->getTotalWidth());
  setMinHeight(patch_->getTotalHeight());
  setLeftWidth(patch_->getPadLeft());
  setRightWidth(patch_->getPadRight());
  setTopHeight(patch_->getPadTop());
  setBottomHeight(patch_->getPadBottom());
}

void NinePatchDrawable::draw(Batch& batch, float x, float y, float width, float height) {
  patch_->draw(batch, x, y, width, height);
}

void NinePatchDrawable::draw(Batch& batch, float x, float y, float originX, float originY, float width, float height,
                             float scaleX, float scaleY, float degrees) {
  patch_->draw(batch, x, y, originX, originY, width, height, scaleX, scaleY, degrees);
}

std::shared_ptr<NinePatchDrawable> NinePatchDrawable::tint(const Color& tint) const {
  auto patch = std::make_shared<NinePatch>(*patch_);
  patch->setColor(tint);
  auto copy = std::make_shared<NinePatchDrawable>(*this);
  // Assigned directly rather than through setPatch, so the copy keeps this drawable's current
  // sizes and padding.
  copy->patch_ = std::move(patch);
  return copy;
}

}  // namespace fw
