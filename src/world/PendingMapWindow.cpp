#include "world/PendingMapWindow.h"

namespace velmar {

void PendingMapWindow::addFull(MapWindow window) {
  full_ = std::move(window);
  strips_.clear();
}

void PendingMapWindow::addPartial(MapWindow window) { strips_.push_back(std::move(window)); }

}  // namespace velmar
