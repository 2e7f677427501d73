#pragma once

#include <array>
#include <memory>

#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/TextureRegion.h"

namespace fw {
class Texture;
}

namespace velmar {

// A drawable cut from one texture by four insets (pixels): corners at their
// own size, edges stretched along their length and the centre tiled rather
// than stretched, so grid-cell backgrounds keep their texture at any size.
// The measures start as the insets; changing them only changes what layouts
// see, drawing always uses the insets.
class NineSliceDrawable : public fw::BaseDrawable {
 public:
  enum Slice { BottomLeft, BottomRight, TopLeft, TopRight, BottomEdge, TopEdge, LeftEdge, RightEdge, Centre };

  NineSliceDrawable(std::shared_ptr<fw::Texture> texture, int left, int right, int top, int bottom);

  void draw(fw::Batch& batch, float x, float y, float width, float height) override;

  // Whole tiles and the width of the squeezed last one, for a middle of
  // `middle` units and a centre region of `cell` texels. A centre without
  // area (insets covering the texture) or a negative middle gives no tiles.
  struct TileCount {
    int whole = 0;
    int rest = 0;
  };
  static TileCount tilesFor(float middle, int cell);

  const fw::TextureRegion& getSlice(Slice slice) const { return slices_[slice]; }
  const std::shared_ptr<fw::Texture>& getTexture() const { return texture_; }

 private:
  std::shared_ptr<fw::Texture> texture_;
  int left_, right_, top_, bottom_;
  std::array<fw::TextureRegion, 9> slices_;
};

}  // namespace velmar
