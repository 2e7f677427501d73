#pragma once

#include <memory>
#include <optional>

#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/TextureRegion.h"

namespace fw {

// Draws a texture region stretched over the rectangle. Its minimum size is
// the region's size (until changed).
class TextureRegionDrawable : public BaseDrawable, public TransformDrawable {
 public:
  TextureRegionDrawable() = default;
  explicit TextureRegionDrawable(const TextureRegion& region) { setRegion(region); }
  explicit TextureRegionDrawable(std::shared_ptr<Texture> texture) : TextureRegionDrawable(TextureRegion(std::move(texture))) {}

  void draw(Batch& batch, float x, float y, float width, float height) override;
  void draw(Batch& batch, float x, float y, float originX, float originY, float width, float height, float scaleX,
            float scaleY, float degrees) override;

  // Also sets the minimum size to the region's size.
  void setRegion(const TextureRegion& region);
  const TextureRegion& getRegion() const { return region_; }

  // A new drawable of the same region and measures that draws tinted
  // (the batch colour times the tint).
  std::shared_ptr<TextureRegionDrawable> tint(const Color& tint) const;
  const std::optional<Color>& getTint() const { return tint_; }

 private:
  TextureRegion region_;
  std::optional<Color> tint_;
};

}  // namespace fw
