/*
 * Describes a rectangle of a shared texture by its coordinates and a stored size in texels. Texel
 * rectangles become coordinates by division by the texture size, and the way back rounds to the
 * nearest texel. The coordinate setters recompute the stored size, while the texel form of
 * setRegion puts its exact size in afterwards.
 */
#include "framework/graphics/TextureRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace fw {

namespace {
// Plain truncation could lose a texel to float error: 16.9999 becomes 17 here, not 16.
int roundPositive(float v) { return static_cast<int>(std::floor(v + 0.5f)); }
}  // namespace

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
  if (texture_) setRegion(0, 0, texture_->getWidth(), texture_->getHeight());
}

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture, int x, int y, int width, int height)
    : texture_(std::move(texture)) {
  setRegion(x, y, width, height);
}

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture, float u, float v, float u2, float v2)
    : texture_(std::move(texture)) {
  setRegion(u, v, u2, v2);
}

TextureRegion::TextureRegion(const TextureRegion& region, int x, int y, int width, int height)
    : texture_(region.texture_) {
  // Offsets count from the parent's smaller coordinates, flipped or not: in a parent at (32, 16),
  // the offset (8, 4) starts at (40, 20).
  setRegion(region.getRegionX() + x, region.getRegionY() + y, width, height);
}

void TextureRegion::setRegion(int x, int y, int width, int height) {
  // Without a usable texture size the division below is impossible, so the coordinates become 0
  // and only the size is kept.
  if (!texture_ || texture_->getWidth() <= 0 || texture_->getHeight() <= 0) {
    u_ = v_ = u2_ = v2_ = 0;
    regionWidth_ = std::abs(width);
    regionHeight_ = std::abs(height);
    return;
  }
  float invW = 1.0f / static_cast<float>(texture_->getWidth());
  float invH = 1.0f / static_cast<float>(texture_->getHeight());
  // On a texture 256 wide, x 64 and width 32 give u 0.25 and u2 0.375. A negative width puts u2
  // below u, which reads as flipped.
  setRegion(static_cast<float>(x) * invW, static_cast<float>(y) * invH, static_cast<float>(x + width) * invW,
            static_cast<float>(y + height) * invH);
  regionWidth_ = std::abs(width);
  regionHeight_ = std::abs(height);
}

void TextureRegion::setRegion(float u, float v, float u2, float v2) {
  u_ = u;
  v_ = v;
  u2_ = u2;
  v2_ = v2;
  updateSize();
}

void TextureRegion::updateSize() {
  if (!texture_) return;
  // The absolute difference keeps a flipped region's size positive: 0.375 to 0.25 on 256 texels is
  // still 32.
  regionWidth_ = roundPositive(std::fabs(u2_ - u_) * static_cast<float>(texture_->getWidth()));
  regionHeight_ = roundPositive(std::fabs(v2_ - v_) * static_cast<float>(texture_->getHeight()));
}

void TextureRegion::setU(float u) {
  u_ = u;
  updateSize();
}
void TextureRegion::setV(float v) {
  v_ = v;
  updateSize();
}
void TextureRegion::setU2(float u2) {
  u2_ = u2;
  updateSize();
}
void TextureRegion::setV2(float v2) {
  v2_ = v2;
  updateSize();
}

int TextureRegion::getRegionX() const {
  // The smaller coordinate is the left edge even after a flip has swapped the two.
  return texture_ ? roundPositive(std::min(u_, u2_) * static_cast<float>(texture_->getWidth())) : 0;
}
int TextureRegion::getRegionY() const {
  return texture_ ? roundPositive(std::min(v_, v2_) * static_cast<float>(texture_->getHeight())) : 0;
}

void TextureRegion::flip(bool x, bool y) {
  // Swapping changes neither the distance nor the smaller value, so size and position stay valid
  // without updateSize.
  if (x) std::swap(u_, u2_);
  if (y) std::swap(v_, v2_);
}

std::vector<std::vector<TextureRegion>> TextureRegion::split(int cellWidth, int cellHeight) const {
  std::vector<std::vector<TextureRegion>> cells;
  if (cellWidth <= 0 || cellHeight <= 0) return cells;
  // Integer division drops partial cells: a region 70 texels wide with cells of 32 gives 2 columns
  // and leaves 6 texels over.
  int rows = regionHeight_ / cellHeight;
  int cols = regionWidth_ / cellWidth;
  int x0 = getRegionX(), y0 = getRegionY();
  cells.reserve(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    std::vector<TextureRegion>& line = cells.emplace_back();
    line.reserve(static_cast<size_t>(cols));
    for (int col = 0; col < cols; ++col) {
      // Cells are cut from the texture itself, so the region's own corner has to be added to each
      // position.
      line.emplace_back(texture_, x0 + col * cellWidth, y0 + row * cellHeight, cellWidth, cellHeight);
    }
  }
  return cells;
}

}  // namespace fw
