/*
 * Lends out light records for one frame and takes them back for the next. A record goes from
 * obtain through add into the lights list, and recycle returns it to the pool. Without a recycle
 * per frame, old lights would stay in the list and be drawn again.
 */
#include "render/FrameLights.h"

#include "assets/Assets.h"
#include "assets/LightLoader.h"
#include "assets/LightSource.h"

namespace velmar {

namespace {

struct Storage {
  // Owns the records; the other two lists only borrow them. Holding each by unique_ptr keeps its
  // address fixed when this vector grows.
  std::vector<std::unique_ptr<LightInstance>> made;
  std::vector<LightInstance*> lights;
  std::vector<LightInstance*> pool;
};

Storage& storage() {
  // Plain records without GL objects; never destroyed so that no exit-time
  // order matters.
  static Storage* s = new Storage();
  return *s;
}

}  // namespace

std::vector<LightInstance*>& FrameLights::lights() { return storage().lights; }
std::vector<LightInstance*>& FrameLights::pool() { return storage().pool; }

LightInstance* FrameLights::obtain() {
  Storage& s = storage();
  if (!s.pool.empty()) {
    LightInstance* light = s.pool.back();
    s.pool.pop_back();
    return light;
  }
  s.made.push_back(std::make_unique<LightInstance>());
  return s.made.back().get();
}

void FrameLights::add(const LightSource& source, const fw::Color& color, float x, float y, float t) {
  // A pooled record still holds its previous light, so every field is overwritten here. Only the
  // address of the source is kept, so it must outlive the frame.
  LightInstance* light = obtain();
  fw::Vector2 offset = source.getOffsetAt(t);
  light->source = &source;
  light->color = color;
  light->x = offset.x + x;
  light->y = offset.y + y;
  storage().lights.push_back(light);
}

const LightSource* FrameLights::findSource(int lightSourceId) {
  std::shared_ptr<LightLoader> loader = Assets::getLightLoader();
  // No loader gives the same null as an unknown id, and the add by id then does nothing.
  return loader ? loader->findLightSource(lightSourceId) : nullptr;
}

void FrameLights::add(int lightSourceId, const std::optional<fw::Color>& color, float x, float y, float t) {
  const LightSource* source = findSource(lightSourceId);
  if (source != nullptr) add(*source, color.value_or(fw::Color(1, 1, 1, 1)), x, y, t);
}

void FrameLights::recycle() {
  Storage& s = storage();
  s.pool.insert(s.pool.end(), s.lights.begin(), s.lights.end());
  // Clearing keeps the capacity, so the next frame can refill the list without allocating.
  s.lights.clear();
}

size_t FrameLights::recordCount() { return storage().made.size(); }

}  // namespace velmar
