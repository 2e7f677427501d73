#pragma once

#include <mutex>

#include "core/ViewWindow.h"
#include "world/PendingMapWindow.h"

namespace velmar {

// The one slot through which map windows pass from the reader thread to
// the render thread: any number of windows before the render thread gets to
// them cost one apply task, and a bounded fold of their cells.
class MapWindowSlot {
 public:
  // Any thread. view: the view the window was decoded for; a window of
  // more than half its cells is full. Returns true when no apply task is
  // queued yet: the caller posts one. An empty window is dropped.
  bool offer(MapWindow window, const ViewWindow& view);
  // Render thread, from the apply task: what is pending; the next offer
  // queues a new task.
  PendingMapWindow take();

 private:
  std::mutex mutex_;
  PendingMapWindow pending_;
  bool applyPosted_ = false;
};

}  // namespace velmar
