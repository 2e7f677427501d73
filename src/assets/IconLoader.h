#pragma once

#include <map>
#include <optional>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/IconAnimation.h"
#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "assets/SheetImages.h"
#include "assets/SheetSectionReader.h"
#include "assets/SpriteFrame.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using IconFrame = SpriteFrame;

// Reads the "icons" sections of the downloaded pack definitions. Render
// thread only.
class IconLoader {
 public:
  static constexpr const char* kTag = "IconLoader";

  IconLoader(fw::AssetManager& assets, std::string baseFolder);

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no file defined the identifier.
  const IconAnimation* getIcon(int spriteId) const;
  const IconAnimation* findIcon(int spriteId) const { return getIcon(spriteId); }
  const std::map<int, IconAnimation>& icons() const { return icons_; }

  SheetImages loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions);
  // The image (x, y, width, height) of texture, its coordinates inset texels inward.
  static fw::TextureRegion cutRegion(const std::shared_ptr<fw::Texture>& texture, int x, int y, int width,
                                     int height, float inset) {
    return PackDefinitions::cutRegion(texture, x, y, width, height, inset);
  }

  // The icon sheet fileName of pack packNumber below base: the named pack
  // first (a scale-4 name also as scale 2 and 1), then packs 1 to 99 in
  // order. Downloaded files only.
  static std::optional<fw::FileHandle> findIconFile(
      const std::string& base, const std::string& fileName, int packNumber,
      const PackDefinitions::SafeFileCheck& isSafe = &PackDefinitions::isSafeExistingFile);
  // The same, looked up once for every loader of one load.
  static const std::optional<fw::FileHandle>& findIconFile(PackDefinitionSet& definitions, const std::string& base,
                                                           const std::string& fileName, int packNumber);

 private:
  SheetSectionReader sheets_;
  std::map<int, IconAnimation> icons_;
};

}  // namespace velmar
