#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "framework/graphics/Texture.h"

namespace fw {

// A rectangle of a texture in texture coordinates (u, v) at the top-left
// and (u2, v2) at the bottom-right, v growing downward. Copies share the
// texture. Flipping swaps the coordinates.
class TextureRegion {
 public:
  TextureRegion() = default;
  // The whole texture.
  explicit TextureRegion(std::shared_ptr<Texture> texture);
  // A rectangle in texels from the texture's top-left corner.
  TextureRegion(std::shared_ptr<Texture> texture, int x, int y, int width, int height);
  TextureRegion(std::shared_ptr<Texture> texture, float u, float v, float u2, float v2);
  // The same with a pixel size of its own, as setRegionSize keeps it.
  TextureRegion(std::shared_ptr<Texture> texture, float u, float v, float u2, float v2, int width, int height)
      : texture_(std::move(texture)), u_(u), v_(v), u2_(u2), v2_(v2) {
    setRegionSize(width, height);
  }
  // A rectangle in texels relative to another region's top-left.
  TextureRegion(const TextureRegion& region, int x, int y, int width, int height);

  void setRegion(int x, int y, int width, int height);
  void setRegion(float u, float v, float u2, float v2);
  void setRegion(const TextureRegion& other) { *this = other; }
  void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

  const std::shared_ptr<Texture>& getTexture() const { return texture_; }
  float getU() const { return u_; }
  float getV() const { return v_; }
  float getU2() const { return u2_; }
  float getV2() const { return v2_; }
  void setU(float u);
  void setV(float v);
  void setU2(float u2);
  void setV2(float v2);

  int getRegionX() const;
  int getRegionY() const;
  // Sizes in texels, always positive (flipped or not).
  int getRegionWidth() const { return regionWidth_; }
  int getRegionHeight() const { return regionHeight_; }
  // Keeps a pixel size other than the one the coordinates round to (a
  // region whose coordinates are moved inward by a fraction of a texel).
  // Changing a coordinate afterwards recomputes the size.
  void setRegionSize(int width, int height) {
    regionWidth_ = width < 0 ? -width : width;
    regionHeight_ = height < 0 ? -height : height;
  }

  void flip(bool x, bool y);
  bool isFlipX() const { return u_ > u2_; }
  bool isFlipY() const { return v_ > v2_; }

  // Cells of cellWidth x cellHeight texels from the top-left, rows first.
  // Partial cells at the right and bottom edges are left out.
  std::vector<std::vector<TextureRegion>> split(int cellWidth, int cellHeight) const;

  bool operator==(const TextureRegion& other) const = default;

 private:
  void updateSize();

  std::shared_ptr<Texture> texture_;
  float u_ = 0, v_ = 0, u2_ = 0, v2_ = 0;
  int regionWidth_ = 0, regionHeight_ = 0;
};

}  // namespace fw
