#pragma once

#include <map>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/LightSource.h"
#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "assets/SheetImages.h"
#include "assets/SheetSectionReader.h"
#include "assets/SpriteFrame.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using LightFrame = SpriteFrame;

// Reads the "lightsources" sections of the downloaded pack definitions. Render
// thread only.
class LightLoader {
 public:
  static constexpr const char* kTag = "LightLoader";

  LightLoader(fw::AssetManager& assets, std::string baseFolder);

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no file defined the identifier.
  const LightSource* getLightSource(int spriteId) const;
  const LightSource* findLightSource(int spriteId) const { return getLightSource(spriteId); }
  const std::map<int, LightSource>& lightSources() const { return lights_; }

  SheetImages loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions);
  // The image (x, y, width, height) of texture, its coordinates inset texels inward.
  static fw::TextureRegion cutRegion(const std::shared_ptr<fw::Texture>& texture, int x, int y, int width,
                                     int height, float inset) {
    return PackDefinitions::cutRegion(texture, x, y, width, height, inset);
  }

 private:
  SheetSectionReader sheets_;
  std::map<int, LightSource> lights_;
};

}  // namespace velmar
