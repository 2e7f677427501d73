/*
 * Fills a map of item sprites from the "items" sections, leaving sheets and frames to the section
 * reader, which calls back once per sprite. Nothing empties the map before a load, so a second
 * load adds to what the first left.
 */
#include "assets/ItemLoader.h"

#include <utility>

#include "assets/PackFileResolver.h"

namespace velmar {

ItemLoader::ItemLoader(fw::AssetManager& assets, std::string baseFolder)
    : sheets_(assets, std::move(baseFolder),
              {.tag = kTag, .name = "items",
               // A quarter texel keeps neighbouring items out of linear sampling.
               .inset = 0.25f, .nearestClampAfterLoad = true, .findSheet = &PackFileResolver::resolve}) {}

const ItemAnimation* ItemLoader::getItem(int spriteId) const {
  auto it = items_.find(spriteId);
  return it == items_.end() ? nullptr : &it->second;
}

void ItemLoader::load() {
  PackDefinitionSet definitions(sheets_.baseFolder());
  load(definitions);
}

void ItemLoader::load(PackDefinitionSet& definitions) {
  // An identifier read again replaces the earlier animation in place, so of duplicates the last
  // one read stays.
  sheets_.read(definitions, [&](int id, FrameSequence frames, const PackDefinitions::Light& light) {
    items_.insert_or_assign(id, ItemAnimation(id, std::move(frames), light.sourceId, light.color));
  });
}

SheetImages ItemLoader::loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions) {
  return sheets_.loadSheets(document, packNumber, definitions);
}

}  // namespace velmar
