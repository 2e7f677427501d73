#pragma once

#include <map>
#include <optional>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/EffectAnimation.h"
#include "assets/SheetReader.h"
#include "assets/SpriteFrame.h"
#include "framework/core/FileHandle.h"
#include "assets/PackDocument.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using EffectFrame = SpriteFrame;

// Reads the "effects" sections of all pack definitions, packs in ascending
// number and files in ascending number. Effect ids are one number space
// for all packs: a higher-numbered pack's definition wins. Render thread
// only.
class EffectLoader {
 public:
  static constexpr const char* kTag = "EffectLoader";

  // A sheet found for a requested path: key (absolute path) and the factor
  // from the requested scale to the found file's scale.
  struct ImageRef {
    std::string key;
    fw::FileHandle file;
    float offsetScale = 1.0f;
  };

  EffectLoader(fw::AssetManager& assets, std::string baseFolder);

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no effect has the id.
  const EffectAnimation* getEffect(int id) const;
  const std::map<int, EffectAnimation>& effects() const { return effects_; }

  // The file name in folder pack + "/" below base, else its scale variants
  // (4, 2, 1, leaving out the name's own scale). Shared with sub-outfits.
  static std::optional<fw::FileHandle> resolveTexture(
      const std::string& base, int pack, const std::string& name,
      const PackDefinitions::SafeFileCheck& isSafe = &PackDefinitions::isSafeExistingFile);
  // 1, 2 or 4 from a name like "fx.2.png"; 1 otherwise.
  static int scaleOf(const std::string& name);
  // Finds a "file" value for a definition of folder pack folderPack whose
  // section names packId: the pack named in the path, else the folder's,
  // then packId. none when nothing is found; tried tells which packs were.
  struct Lookup {
    std::optional<ImageRef> found;
    int firstPack = 0;
    std::string name;
  };
  static Lookup findSheet(const std::string& base, const std::string& file, int folderPack, int packId,
                          const PackDefinitions::SafeFileCheck& isSafe = &PackDefinitions::isSafeExistingFile);
  // The options of the two sheet passes for a file of folder folderPack.
  // Looks each sheet up once for every loader of the set's load.
  static SheetReader::Options sheetOptions(PackDefinitionSet& definitions, const std::string& base, int folderPack,
                                           int packId, std::function<std::string(const Lookup&)> missingText);

 private:
  void readFile(const PackDocument& document, int folderPack, PackDefinitionSet& definitions);

  fw::AssetManager& assets_;
  std::string baseFolder_;
  std::map<int, EffectAnimation> effects_;
  std::map<int, int> sourcePack_;
};

}  // namespace velmar
