/*
 * Draws an item frame and, over it, the icon BadgeIcons finds for the badge; either may be missing
 * without stopping the other.
 */
#include "hud/slots/BadgeSlotDrawable.h"

#include <algorithm>

#include "framework/graphics/Batch.h"
#include "hud/slots/BadgeIcons.h"

namespace velmar {

BadgeSlotDrawable::BadgeSlotDrawable(const fw::TextureRegion* frame, int badge, float cellSize)
    : badge_(badge), cellSize_(cellSize) {
  if (frame) {
    frame_ = *frame;
    // The frame's own size becomes the minimum size, which SlotBar reads to centre equipment
    // items.
    setMinSize(static_cast<float>(frame->getRegionWidth()), static_cast<float>(frame->getRegionHeight()));
  }
}

float BadgeSlotDrawable::iconSide(float cell) { return std::max(9.0f, 0.42f * cell); }

void BadgeSlotDrawable::draw(fw::Batch& batch, float x, float y, float width, float height) {
  if (frame_) {
    const float w = 0.95f * width;
    const float h = 0.95f * height;
    batch.draw(*frame_, x + (width - w) / 2, y + (height - h) / 2, w, h);
  }
  const fw::TextureRegion* icon = BadgeIcons::iconFor(badge_);
  if (!icon) return;
  const float cell = cellSize_ > 0 ? cellSize_ : std::min(width, height);
  const float side = iconSide(cell);
  // For a cell of 64 the side is 26.88, so the icon starts 5.12 right of the centre and ends at
  // the cell's edge.
  batch.draw(*icon, x + width / 2 + cell / 2 - side, y + height / 2 - cell / 2 + 1, side, side);
}

}  // namespace velmar
