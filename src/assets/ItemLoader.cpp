#include "assets/ItemLoader.h"

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileResolver.h"
#include "assets/SheetReader.h"
#include "assets/SpriteSectionReader.h"

namespace velmar {

ItemLoader::ItemLoader(fw::AssetManager& assets, std::string baseFolder)
    : assets_(assets), baseFolder_(std::move(baseFolder)) {}

const ItemAnimation* ItemLoader::getItem(int spriteId) const {
  auto it = items_.find(spriteId);
  return it == items_.end() ? nullptr : &it->second;
}

void ItemLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void ItemLoader::load(PackDefinitionSet& definitions) {
  PackDefinitions::readEach(definitions.files(), kTag,
                            [&](const PackDefinitions::File& file) { readFile(definitions.document(file.handle), definitions); });
}

void ItemLoader::readFile(const PackDocument& document, PackDefinitionSet& definitions) {
  fw::XmlNode section = document.root().child("items");
  if (!section) return;
  int packId = PackDefinitions::requiredInt(section, "packid");
  SheetImages images = loadSheets(document, packId, definitions);
  SpriteSectionReader::read(section, images, true,
                            [&](int si, FrameSequence frames, const PackDefinitions::Light& light) {
                              int id = PackDefinitions::spriteId(packId, si);
                              items_.insert_or_assign(id, ItemAnimation(id, std::move(frames), light.sourceId,
                                                                        light.color));
                            });
}

SheetImages ItemLoader::loadSheets(const PackDocument& document, int packNumber,
                                     PackDefinitionSet& definitions) {
  SheetReader::Options options;
  // A quarter texel keeps neighbouring items out of linear sampling.
  options.inset = 0.25f;
  options.nearestClampAfterLoad = true;
  options.resolve = [&](const std::string& file) {
    const auto& found = PackFileResolver::resolve(definitions, baseFolder_, file, packNumber);
    if (!found) {
      throw PackDefinitionError::missingSheet(file, packNumber, baseFolder_);
    }
    return SheetReader::Sheet{PackDefinitions::sheetKey(*found), *found, 1.0f};
  };
  return SheetReader::read(assets_, document, options);
}

}  // namespace velmar
