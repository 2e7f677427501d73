#pragma once

#include <map>
#include <string>

#include "assets/PackDefinitionSet.h"
#include "assets/ItemAnimation.h"
#include "assets/PackDocument.h"
#include "assets/SheetImages.h"
#include "assets/SheetSectionReader.h"
#include "assets/SpriteFrame.h"
#include "framework/graphics/AssetManager.h"

namespace velmar {

using ItemFrame = SpriteFrame;

// Reads the "items" sections of the downloaded pack definitions. Render
// thread only.
class ItemLoader {
 public:
  static constexpr const char* kTag = "ItemLoader";

  ItemLoader(fw::AssetManager& assets, std::string baseFolder);

  // Lists and parses the definition files itself.
  void load();
  // Reads the files of a set shared with the other loaders of one load.
  void load(PackDefinitionSet& definitions);
  // nullptr when no file defined the identifier.
  const ItemAnimation* getItem(int spriteId) const;
  const std::map<int, ItemAnimation>& items() const { return items_; }

  SheetImages loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions);

 private:
  SheetSectionReader sheets_;
  std::map<int, ItemAnimation> items_;
};

}  // namespace velmar
