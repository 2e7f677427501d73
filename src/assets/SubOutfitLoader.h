#pragma once

#include <map>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/PackDocument.h"
#include "assets/SpriteFrame.h"
#include "assets/SubOutfitAnimation.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using SubOutfitFrame = SpriteFrame;

// Reads the "suboutfits" sections of all pack definitions in the order and
// with the sheet resolution of the effect loader; a scaled sheet scales
// positions and sizes as well as offsets. Render thread only.
class SubOutfitLoader {
 public:
  static constexpr const char* kTag = "SubOutfitLoader";

  SubOutfitLoader(fw::AssetManager& assets, std::string baseFolder);

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no sub-outfit has the id.
  const SubOutfitAnimation* getSubOutfit(int id) const;
  const SubOutfitAnimation* findSubOutfit(int id) const { return getSubOutfit(id); }
  const std::map<int, SubOutfitAnimation>& subOutfits() const { return subOutfits_; }

 private:
  void readFile(const PackDocument& document, int folderPack, PackDefinitionSet& definitions);

  fw::AssetManager& assets_;
  std::string baseFolder_;
  std::map<int, SubOutfitAnimation> subOutfits_;
  std::map<int, int> sourcePack_;
};

}  // namespace velmar
