#pragma once

#include <memory>
#include <vector>

namespace fw {
class Container;
class Stage;
}  // namespace fw

namespace velmar {

// The 18 status-icon slots: framed 27 x 27 boxes shown in rows above the
// status panel, each holding one icon of the status-symbol sheet.
class StatusIconSlots {
 public:
  static constexpr float kSlotSize = 27;
  static constexpr float kIconSize = 23;
  static constexpr float kStep = 29;

  // Adds count hidden slots to the stage, in list order.
  StatusIconSlots(fw::Stage& stage, int count);

  // An index beyond the list, or an icon the sheet lacks, leaves the slot
  // hidden. A hidden slot keeps its last icon.
  void setSlot(int index, bool visible, int iconIndex);

  // The visible slots in rows from (x0, firstRowY), upwards, wrapping before
  // limitX (a row holds at least one slot).
  void layoutRows(float x0, float firstRowY, float limitX);

  int size() const { return static_cast<int>(slots_.size()); }
  fw::Container* slot(int index) const;

 private:
  std::vector<std::shared_ptr<fw::Container>> slots_;
};

}  // namespace velmar
