#pragma once

#include <optional>
#include <vector>

#include "net/MapWindow.h"

namespace velmar {

// The map windows handed over since the last apply: the newest full window
// (it replaces everything before it) and the strips that came after it, in
// arrival order, so a newer cell wins over an older one. A strip carries
// only the cells that enter the view, so none may be dropped.
class PendingMapWindow {
 public:
  void addFull(MapWindow window);
  void addPartial(MapWindow window);
  bool empty() const { return !full_ && strips_.empty(); }

  const std::optional<MapWindow>& full() const { return full_; }
  const std::vector<MapWindow>& strips() const { return strips_; }

 private:
  std::optional<MapWindow> full_;
  std::vector<MapWindow> strips_;
};

}  // namespace velmar
