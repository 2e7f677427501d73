#pragma once

#include <optional>

#include "framework/graphics/BaseDrawable.h"
#include "framework/graphics/TextureRegion.h"

namespace velmar {

// An item frame at 95 % of its cell with the badge icon in the bottom-right
// corner of a square cell centred in the drawn area.
class BadgeSlotDrawable : public fw::BaseDrawable {
 public:
  // cellSize 0 or less: the smaller side of the drawn area.
  BadgeSlotDrawable(const fw::TextureRegion* frame, int badge, float cellSize);

  void draw(fw::Batch& batch, float x, float y, float width, float height) override;

  const std::optional<fw::TextureRegion>& frame() const { return frame_; }
  int badge() const { return badge_; }
  // The icon's side for a cell: at least 9, else 42 % of the cell.
  static float iconSide(float cell);

 private:
  std::optional<fw::TextureRegion> frame_;
  int badge_;
  float cellSize_;
};

}  // namespace velmar
