/*
 * Keeps a fixed list of framed boxes on the stage and switches them on by index. setSlot changes
 * only the icon and visibility, so layoutRows has to run afterwards to close gaps and place newly
 * shown boxes. The boxes are created once, and hiding one never removes it from the list.
 */
#include "hud/status/StatusIconSlots.h"

#include <algorithm>

#include "assets/Assets.h"
#include "framework/core/Numbers.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Container.h"
#include "framework/scene/Image.h"
#include "framework/scene/Stage.h"

namespace velmar {

StatusIconSlots::StatusIconSlots(fw::Stage& stage, int count) {
  // One frame drawable is shared by all the slots; without the backdrop patch it stays null and is
  // passed on as null.
  std::shared_ptr<fw::Drawable> frame;
  if (std::shared_ptr<fw::NinePatch> patch = Assets::getCurrencyStatusBackdrop()) {
    frame = std::make_shared<fw::NinePatchDrawable>(patch);
  }
  for (int i = 0; i < count; ++i) {
    auto slot = std::make_shared<fw::Container>(std::make_shared<fw::Image>());
    slot->setBackground(frame);
    slot->pad(2);
    slot->setSize(kSlotSize, kSlotSize);
    slot->setVisible(false);
    stage.addActor(slot);
    slots_.push_back(std::move(slot));
  }
}

fw::Container* StatusIconSlots::slot(int index) const {
  return index >= 0 && index < size() ? slots_[static_cast<size_t>(index)].get() : nullptr;
}

void StatusIconSlots::setSlot(int index, bool visible, int iconIndex) {
  fw::Container* box = slot(index);
  if (box == nullptr) return;
  if (visible) {
    const std::vector<fw::TextureRegion>& icons = Assets::getStatusSymbolIcons();
    // A bad icon index hides the slot instead of reading past the sheet, and leaves the previous
    // drawable in place.
    if (iconIndex < 0 || iconIndex >= static_cast<int>(icons.size())) {
      visible = false;
    } else if (auto* image = box->getActor<fw::Image>()) {
      image->setDrawable(std::make_shared<fw::TextureRegionDrawable>(icons[static_cast<size_t>(iconIndex)]));
      image->setSize(kIconSize, kIconSize);
    }
  }
  box->setVisible(visible);
}

void StatusIconSlots::layoutRows(float x0, float firstRowY, float limitX) {
  // A width of 87 gives 87 / 29 = 3 slots per row. A limit left of x0 gives a negative count,
  // which is raised to 1.
  const int perRow = std::max(1, fw::Numbers::toIntSaturating((limitX - x0) / kStep));
  float y = firstRowY;
  int inRow = 0;
  for (const auto& box : slots_) {
    // Hidden slots take no place, so the visible ones close up in list order.
    if (!box->isVisible()) continue;
    if (inRow == perRow) {
      inRow = 0;
      y += kStep;
    }
    box->setPosition(x0 + static_cast<float>(inRow) * kStep, y);
    ++inRow;
  }
}

}  // namespace velmar
