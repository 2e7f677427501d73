/*
 * Draws a texture region through a batch, with an optional tint that holds for that one draw. Both
 * draw overloads open a TintScope, so the batch colour is multiplied before the quad is queued and
 * put back when the method returns, and later drawables see the caller's colour.
 */
#include "framework/graphics/TextureRegionDrawable.h"

#include "framework/graphics/Batch.h"

namespace fw {

namespace {

// Sets the batch colour to colour times tint for the life of the object.
class TintScope {
 public:
  TintScope(Batch& batch, const std::optional<Color>& tint) : batch_(batch), active_(tint.has_value()) {
    if (!active_) return;
    saved_ = batch.getColor();
    batch.setColor(batch.getColor() * *tint);
  }
  ~TintScope() {
    if (active_) batch_.setColor(saved_);
  }

 private:
  Batch& batch_;
  bool active_;
  Color saved_;
};

}  // namespace

void TextureRegionDrawable::draw(Batch& batch, float x, float y, float width, float height) {
  TintScope tint(batch, tint_);
  batch.draw(region_, x, y, width, height);
}

void TextureRegionDrawable::draw(Batch& batch, float x, float y, float originX, float originY, float width,
                                 float height, float scaleX, float scaleY, float degrees) {
  TintScope tint(batch, tint_);
  batch.draw(region_, x, y, originX, originY, width, height, scaleX, scaleY, degrees);
}

void TextureRegionDrawable::setRegion(const TextureRegion& region) {
  region_ = region;
  setMinWidth(static_cast<float>(region.getRegionWidth()));
  setMinHeight(static_cast<float>(region.getRegionHeight()));
}

std::shared_ptr<TextureRegionDrawable> TextureRegionDrawable::tint(const Color& tint) const {
  // Copying the whole object keeps a minimum size that was changed after setRegion. The new tint
  // replaces one already set rather than multiplying with it, while a non-empty name gains a
  // further suffix.
  auto copy = std::make_shared<TextureRegionDrawable>(*this);
  copy->tint_ = tint;
  if (!getName().empty()) copy->setName(getName() + " (" + tint.toString() + ")");
  return copy;
}

}  // namespace fw
