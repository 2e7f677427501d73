#include "world/PendingMapWindow.h"

namespace velmar {

void PendingMapWindow::addFull(MapCells cells) {
  full_ = std::move(cells);
  partial_.clear();
}

void PendingMapWindow::addPartial(MapCells cells) {
  for (MapCell& cell : cells) partial_.insert_or_assign(cell.position, std::move(cell.tile));
}

}  // namespace velmar
