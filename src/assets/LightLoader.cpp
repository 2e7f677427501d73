/*
 * Fills a map of light sources from the "lightsources" sections; the section reader does the
 * parsing and calls back once per sprite. Loading again adds to the map without emptying it first.
 */
#include "assets/LightLoader.h"

#include <utility>

#include "assets/PackFileResolver.h"

namespace velmar {

LightLoader::LightLoader(fw::AssetManager& assets, std::string baseFolder)
    : sheets_(assets, std::move(baseFolder),
              // A light source casts no light of its own: its "light" child is not read.
              {.tag = kTag, .name = "lightsources", .readLight = false, .findSheet = &PackFileResolver::resolve}) {}

const LightSource* LightLoader::getLightSource(int spriteId) const {
  auto it = lights_.find(spriteId);
  return it == lights_.end() ? nullptr : &it->second;
}

void LightLoader::load() {
  PackDefinitionSet definitions(sheets_.baseFolder());
  load(definitions);
}

void LightLoader::load(PackDefinitionSet& definitions) {
  // The light argument goes unused because readLight is off. Of an identifier read twice, the
  // later source replaces the earlier one.
  sheets_.read(definitions, [&](int id, FrameSequence frames, const PackDefinitions::Light&) {
    lights_.insert_or_assign(id, LightSource(id, std::move(frames)));
  });
}

SheetImages LightLoader::loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions) {
  return sheets_.loadSheets(document, packNumber, definitions);
}

}  // namespace velmar
