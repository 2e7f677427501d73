#include "framework/graphics/NinePatch.h"

#include <algorithm>
#include <stdexcept>

#include "framework/graphics/Batch.h"

namespace fw {

namespace {

class ColorScope {
 public:
  ColorScope(Batch& batch, const Color& color) : batch_(batch), saved_(batch.getColor()) {
    if (!(color == Color(1, 1, 1, 1))) batch.setColor(batch.getColor() * color);
  }
  ~ColorScope() { batch_.setColor(saved_); }

 private:
  Batch& batch_;
  Color saved_;
};

struct Span {
  float start[3];
  float size[3];
};

// Splits a length into the near part, the stretched middle and the far
// part; when the length is shorter than both ends, the ends share it.
Span spans(float origin, float length, float nearSize, float farSize) {
  float nearPart = nearSize, farPart = farSize, middle = length - nearSize - farSize;
  if (middle < 0) {
    float ends = nearSize + farSize;
    float factor = ends > 0 ? std::max(0.0f, length) / ends : 0.0f;
    nearPart = nearSize * factor;
    farPart = farSize * factor;
    middle = 0;
  }
  return Span{{origin, origin + nearPart, origin + nearPart + middle}, {nearPart, middle, farPart}};
}

// Calls drawPatch(patch, x, y, width, height) for each piece that has a
// texture and a non-empty area, bottom row first.
template <typename DrawPatch>
void forEachPatch(const std::array<TextureRegion, 9>& patches, const Span& h, const Span& v, DrawPatch drawPatch) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const TextureRegion& patch = patches[static_cast<size_t>(row * 3 + col)];
      if (!patch.getTexture() || h.size[col] <= 0 || v.size[row] <= 0) continue;
      drawPatch(patch, h.start[col], v.start[row], h.size[col], v.size[row]);
    }
  }
}

}  // namespace

NinePatch::NinePatch(const TextureRegion& region, int left, int right, int top, int bottom)
    : region_(region), left_(left), right_(right), top_(top), bottom_(bottom) {
  if (left < 0 || right < 0 || top < 0 || bottom < 0) throw std::invalid_argument("nine-patch splits must not be negative");
  int width = region.getRegionWidth(), height = region.getRegionHeight();
  middleWidth_ = std::max(0, width - left - right);
  middleHeight_ = std::max(0, height - top - bottom);
  // The splits are clipped to the region so that a patch never reaches
  // outside it.
  left_ = std::min(left_, width);
  right_ = std::min(right_, width - left_);
  top_ = std::min(top_, height);
  bottom_ = std::min(bottom_, height - top_);

  const int xs[3] = {0, left_, left_ + middleWidth_};
  const int ws[3] = {left_, middleWidth_, right_};
  const int ys[3] = {top_ + middleHeight_, top_, 0};  // bottom, middle, top rows (y-down texel rows)
  const int hs[3] = {bottom_, middleHeight_, top_};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (ws[col] <= 0 || hs[row] <= 0) continue;
      patches_[static_cast<size_t>(row * 3 + col)] = TextureRegion(region, xs[col], ys[row], ws[col], hs[row]);
    }
  }
}

void NinePatch::setPadding(float left, float right, float top, float bottom) {
  padLeft_ = left;
  padRight_ = right;
  padTop_ = top;
  padBottom_ = bottom;
}

void NinePatch::draw(Batch& batch, float x, float y, float width, float height) const {
  ColorScope color(batch, color_);
  Span h = spans(x, width, static_cast<float>(left_), static_cast<float>(right_));
  Span v = spans(y, height, static_cast<float>(bottom_), static_cast<float>(top_));
  forEachPatch(patches_, h, v, [&](const TextureRegion& patch, float px, float py, float pw, float ph) {
    batch.draw(patch, px, py, pw, ph);
  });
}

void NinePatch::draw(Batch& batch, float x, float y, float originX, float originY, float width, float height,
                     float scaleX, float scaleY, float degrees) const {
  ColorScope color(batch, color_);
  Span h = spans(x, width, static_cast<float>(left_), static_cast<float>(right_));
  Span v = spans(y, height, static_cast<float>(bottom_), static_cast<float>(top_));
  forEachPatch(patches_, h, v, [&](const TextureRegion& patch, float px, float py, float pw, float ph) {
    // Every piece turns about the same point.
    batch.draw(patch, px, py, x + originX - px, y + originY - py, pw, ph, scaleX, scaleY, degrees);
  });
}

}  // namespace fw
