#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "assets/SheetImages.h"
#include "assets/SpriteFrame.h"
#include "assets/TileSprite.h"
#include "framework/core/FileHandle.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using TileFrame = SpriteFrame;

// Reads the "statics" sections of the pack definitions into tile sprites.
// Without a base folder the definitions that ship with the program are
// read instead. Render thread only.
class TileLoader {
 public:
  static constexpr const char* kTag = "TileLoader";
  static constexpr std::array<int, 17> internalPacks{2, 10, 11, 20, 21, 22, 23, 24, 25, 26, 27, 30, 33, 34, 35, 36, 37};

  TileLoader(fw::AssetManager& assets, std::string baseFolder);

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no file defined the identifier.
  const TileSprite* getTileSprite(int spriteId) const;
  const std::map<int, TileSprite>& sprites() const { return sprites_; }

  SheetImages loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions);
  // The image (x, y, width, height) of texture, its coordinates inset texels inward.
  static fw::TextureRegion cutRegion(const std::shared_ptr<fw::Texture>& texture, int x, int y, int width,
                                     int height, float inset) {
    return PackDefinitions::cutRegion(texture, x, y, width, height, inset);
  }

 private:
  struct Found {
    fw::FileHandle file;
    std::string key;
  };
  // None when there is none; the caller reports it.
  std::optional<Found> findTexture(const std::string& base, const std::string& fileName, int packNumber,
                                   const PackDefinitions::SafeFileCheck& isSafe) const;
  void readFile(const PackDocument& document, PackDefinitionSet& definitions);

  fw::AssetManager& assets_;
  std::string baseFolder_;
  std::map<int, TileSprite> sprites_;
};

}  // namespace velmar
