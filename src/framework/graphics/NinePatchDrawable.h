#pragma once

#include <memory>

#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/NinePatch.h"

namespace fw {

// Draws a nine-patch. Its padding is the patch's padding (the splits unless
// the patch sets other padding); its minimum size is the patch's total size.
class NinePatchDrawable : public BaseDrawable, public TransformDrawable {
 public:
  explicit NinePatchDrawable(std::shared_ptr<NinePatch> patch) { setPatch(std::move(patch)); }

  void draw(Batch& batch, float x, float y, float width, float height) override;
  void draw(Batch& batch, float x, float y, float originX, float originY, float width, float height, float scaleX,
            float scaleY, float degrees) override;

  void setPatch(std::shared_ptr<NinePatch> patch);
  const std::shared_ptr<NinePatch>& getPatch() const { return patch_; }

  // A new drawable over a copy of the patch whose colour is the tint.
  std::shared_ptr<NinePatchDrawable> tint(const Color& tint) const;

 private:
  std::shared_ptr<NinePatch> patch_;
};

}  // namespace fw
