#pragma once

#include <optional>

#include "framework/graphics/TextureRegion.h"

namespace velmar {

// An item's picture for the windows: frame 0 of its item graphic.
class ItemPicture {
 public:
  ItemPicture() = delete;
  // None when the catalogue has no graphic for the id.
  static std::optional<fw::TextureRegion> of(int itemId);
};

}  // namespace velmar
