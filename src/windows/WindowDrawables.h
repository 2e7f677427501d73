#pragma once

#include <memory>

namespace fw {
class Drawable;
class NinePatch;
struct Color;
}  // namespace fw

namespace velmar {

// The backgrounds the in-game windows share, with their fallbacks.
class WindowDrawables {
 public:
  WindowDrawables() = delete;
  // The patch as a drawable; none without a patch.
  static std::shared_ptr<fw::Drawable> patch(const std::shared_ptr<fw::NinePatch>& patch);
  // A grid cell's background: the active one falls back to the idle one,
  // the idle one to the list item.
  static std::shared_ptr<fw::Drawable> gridCell(bool active);
  // A solid colour (the white pixel tinted).
  static std::shared_ptr<fw::Drawable> solid(const fw::Color& colour);
};

}  // namespace velmar
