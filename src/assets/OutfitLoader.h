#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/PackDocument.h"
#include "assets/OutfitDefinition.h"
#include "assets/SpriteFrame.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using OutfitFrame = SpriteFrame;

// Reads the "outfits" sections of the pack definitions into layered
// outfits. Sheets larger than the driver's texture limit are reported
// (they draw black) and used all the same. Render thread only.
class OutfitLoader {
 public:
  static constexpr const char* kTag = "OutfitLoader";
  static constexpr const char* kTooBigTag = "ATLASTOOBIG";
  static constexpr float kFrameTime = 0.1f;
  // Frame numbers above this fail the file: every number up to the
  // greatest is a frame. So does a file whose animations add up to more.
  static constexpr int kMaxFrameNumber = 10000;
  static constexpr int64_t kMaxFramesPerFile = 1000000;

  // The driver's maximum texture size as recorded at start-up; 0 or less
  // turns the size check off.
  using MaxTextureSize = std::function<int()>;

  // tileHeight is taken for symmetry with the tile size setting and not used.
  OutfitLoader(fw::AssetManager& assets, std::string baseFolder, int tileWidth, int tileHeight,
               MaxTextureSize maxTextureSize = {});

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no file defined the id.
  const OutfitDefinition* getOutfit(int id) const;
  const OutfitDefinition* findOutfit(int id) const { return getOutfit(id); }
  const std::map<int, OutfitDefinition>& outfits() const { return outfits_; }

 private:
  void readFile(const PackDocument& document, PackDefinitionSet& definitions);
  void checkSize(const std::string& key, const fw::FileHandle& file) const;

  fw::AssetManager& assets_;
  std::string baseFolder_;
  int tileSize_;
  MaxTextureSize maxTextureSize_;
  std::map<int, OutfitDefinition> outfits_;
};

}  // namespace velmar
