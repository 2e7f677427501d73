#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/graphics/Color.h"
#include "render/LightInstance.h"

namespace velmar {

class LightSource;

// The lights the figures carry this frame, and the pool their records come
// from: the light pass draws the list, the next frame recycles it, so a lit
// figure allocates nothing once warm. Shared by every figure; render
// thread only.
class FrameLights {
 public:
  static std::vector<LightInstance*>& lights();
  static std::vector<LightInstance*>& pool();
  // The last pooled record, or a new one when the pool is empty.
  static LightInstance* obtain();
  // Appends a light of the source at (x + source offset at t, y + offset).
  static void add(const LightSource& source, const fw::Color& color, float x, float y, float t);
  // The light source of that id from the catalogue's light loader; none
  // for an unknown id.
  static const LightSource* findSource(int lightSourceId);
  // Looks the source up and adds its light; nothing for an unknown id.
  static void add(int lightSourceId, const std::optional<fw::Color>& color, float x, float y, float t);
  // Moves every light of the frame back into the pool.
  static void recycle();
  // Records ever made (tests: the pool must not grow once warm).
  static size_t recordCount();
};

}  // namespace velmar
