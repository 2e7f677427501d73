#pragma once

#include <cstddef>
#include <cstdint>

#include "core/TilePosition.h"
#include "core/ViewWindow.h"

namespace velmar {

// The view's cells and a margin around them, on the player's floor.
class AreaAroundView {
 public:
  AreaAroundView(const ViewWindow& view, int margin);

  bool contains(const TilePosition& cell) const;
  // How many cells the area holds.
  size_t size() const;

 private:
  // In 64 bits: a player near the end of the int range must not wrap.
  int64_t left_, right_, top_, bottom_;
  int32_t floor_;
};

}  // namespace velmar
