/*
 * Cuts one texture into nine regions when constructed and paints them around and inside a
 * rectangle on each draw. Corners and edges go first, then the centre is laid out in rows from the
 * bottom left, with tile counts worked out separately for each axis. The insets fixed at
 * construction drive both the cutting and the drawing.
 */
#include "ui/NineSliceDrawable.h"

#include <cmath>

#include "framework/core/Numbers.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/Texture.h"

namespace velmar {

NineSliceDrawable::NineSliceDrawable(std::shared_ptr<fw::Texture> texture, int left, int right, int top, int bottom)
    : texture_(std::move(texture)), left_(left), right_(right), top_(top), bottom_(bottom) {
  texture_->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
  const int w = texture_->getWidth();
  const int h = texture_->getHeight();
  const int midW = w - left - right;
  const int midH = h - top - bottom;
  auto cut = [&](int x, int y, int width, int height) { return fw::TextureRegion(texture_, x, y, width, height); };
  // Region y counts down from the top of the texture while drawing y counts up, so the bottom
  // slices start at h - bottom.
  slices_[BottomLeft] = cut(0, h - bottom, left, bottom);
  slices_[BottomRight] = cut(w - right, h - bottom, right, bottom);
  slices_[TopLeft] = cut(0, 0, left, top);
  slices_[TopRight] = cut(w - right, 0, right, top);
  slices_[BottomEdge] = cut(left, h - bottom, midW, bottom);
  slices_[TopEdge] = cut(left, 0, midW, top);
  slices_[LeftEdge] = cut(0, top, left, midH);
  slices_[RightEdge] = cut(w - right, top, right, midH);
  slices_[Centre] = cut(left, top, midW, midH);
  setLeftWidth(static_cast<float>(left));
  setRightWidth(static_cast<float>(right));
  setTopHeight(static_cast<float>(top));
  setBottomHeight(static_cast<float>(bottom));
  setMinWidth(static_cast<float>(left + right));
  setMinHeight(static_cast<float>(top + bottom));
}

NineSliceDrawable::TileCount NineSliceDrawable::tilesFor(float middle, int cell) {
  // A zero-sized centre, or an endless middle, would never run out of tiles.
  if (cell <= 0 || !(middle > 0) || !std::isfinite(middle)) return {};
  const double size = static_cast<double>(cell);
  TileCount count;
  // A middle of 50 over a cell of 16 gives 3 whole tiles and a rest of 2.
  count.whole = fw::Numbers::toIntSaturating(static_cast<double>(middle) / size);
  count.rest = fw::Numbers::toIntSaturating(std::fmod(static_cast<double>(middle), size));
  return count;
}

void NineSliceDrawable::draw(fw::Batch& batch, float x, float y, float w, float h) {
  const float L = static_cast<float>(left_), R = static_cast<float>(right_);
  const float T = static_cast<float>(top_), B = static_cast<float>(bottom_);

  batch.draw(slices_[BottomLeft], x, y, L, B);
  batch.draw(slices_[BottomRight], x + w - R, y, R, B);
  batch.draw(slices_[TopLeft], x, y + h - T, L, T);
  batch.draw(slices_[TopRight], x + w - R, y + h - T, R, T);

  const float mw = w - L - R;
  const float mh = h - T - B;
  batch.draw(slices_[BottomEdge], x + L, y, mw, B);
  batch.draw(slices_[TopEdge], x + L, y + h - T, mw, T);
  batch.draw(slices_[LeftEdge], x, y + B, L, mh);
  batch.draw(slices_[RightEdge], x + w - R, y + B, R, mh);

  const fw::TextureRegion& centre = slices_[Centre];
  const int cwPixels = centre.getRegionWidth();
  const int chPixels = centre.getRegionHeight();
  const TileCount across = tilesFor(mw, cwPixels);
  const TileCount up = tilesFor(mh, chPixels);
  // Without a full tile or at least one unit of rest on an axis there is nothing to fill; the
  // border is already drawn by now.
  if (across.whole == 0 && across.rest < 1) return;
  if (up.whole == 0 && up.rest < 1) return;
  const float cw = static_cast<float>(cwPixels);
  const float ch = static_cast<float>(chPixels);
  const float x0 = x + L;
  const float y0 = y + B;

  auto drawRow = [&](float rowY, float rowHeight) {
    for (int c = 0; c < across.whole; ++c) batch.draw(centre, x0 + static_cast<float>(c) * cw, rowY, cw, rowHeight);
    if (across.rest >= 1) {
      // The last column takes the whole centre region squeezed into the rest, not a cropped part.
      // With the numbers 50 and 16 it starts 48 units in and is 2 wide.
      batch.draw(centre, x0 + static_cast<float>(across.whole) * cw, rowY, static_cast<float>(across.rest),
                 rowHeight);
    }
  };
  for (int r = 0; r < up.whole; ++r) drawRow(y0 + static_cast<float>(r) * ch, ch);
  // The top row is squeezed in height the same way, so its last tile can be squeezed on both axes.
  if (up.rest >= 1) drawRow(y0 + static_cast<float>(up.whole) * ch, static_cast<float>(up.rest));
}

}  // namespace velmar
