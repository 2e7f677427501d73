#pragma once

#include <map>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/PackDocument.h"
#include "assets/OutfitAnimationSet.h"
#include "assets/SpriteFrame.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using CreatureFrame = SpriteFrame;

// Reads the "creatures" sections of the pack definitions into one set of
// clips per creature sprite. Frames asked to be mirrored are flipped
// horizontally against the tile width. Render thread only.
class MobLoader {
 public:
  static constexpr const char* kTag = "MobLoader";
  static constexpr float kFrameTime = 0.1f;

  MobLoader(fw::AssetManager& assets, std::string baseFolder, int tileSize);

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no file defined the id.
  const OutfitAnimationSet* getAnimationSet(int id) const;
  const OutfitAnimationSet* findAnimationSet(int id) const { return getAnimationSet(id); }
  const std::map<int, OutfitAnimationSet>& sets() const { return sets_; }

 private:
  void readFile(const PackDocument& document, PackDefinitionSet& definitions);

  fw::AssetManager& assets_;
  std::string baseFolder_;
  int tileSize_;
  std::map<int, OutfitAnimationSet> sets_;
};

}  // namespace velmar
