#pragma once

#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/SubOutfitLoader.h"
#include "assets/TileLoader.h"

namespace velmar::test {

// Everything a loader ended up with as text: ids, flags, lights, frame
// times, offsets and every region's exact texture coordinates, textures
// numbered by first appearance. Two loads that read the same thing give
// the same text.
class LoaderSnapshot {
 public:
  void add(const TileLoader& loader);
  void add(const ItemLoader& loader);
  void add(const IconLoader& loader);
  void add(const LightLoader& loader);
  void add(const EffectLoader& loader);
  void add(const MobLoader& loader);
  void add(const OutfitLoader& loader);
  void add(const SubOutfitLoader& loader);
  void add(AuraLoader& loader);

  std::string text() const { return out_.str(); }

 private:
  void region(const fw::TextureRegion& region);
  void lit(const char* kind, int key, const LitSpriteAnimation& sprite);
  void frames(const FrameSequence& frames);
  void light(int sourceId, const std::optional<fw::Color>& color);
  void floats(std::span<const float> values);

  std::ostringstream out_;
  std::map<const fw::Texture*, int> textures_;
};

}  // namespace velmar::test
