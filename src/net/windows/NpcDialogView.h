#pragma once

#include <string>
#include <vector>

namespace velmar {

// An open NPC dialogue window (render thread).
class NpcDialogView {
 public:
  virtual ~NpcDialogView() = default;
  virtual void update(const std::string& npcName, const std::vector<std::string>& textLines,
                      const std::vector<std::string>& replies) = 0;
  virtual void bringToFront() = 0;
  // Slides the window out and removes it.
  virtual void close() = 0;
};

}  // namespace velmar
