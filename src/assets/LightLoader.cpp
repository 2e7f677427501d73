#include "assets/LightLoader.h"

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileResolver.h"
#include "assets/SheetReader.h"
#include "assets/SpriteSectionReader.h"

namespace velmar {

LightLoader::LightLoader(fw::AssetManager& assets, std::string baseFolder)
    : assets_(assets), baseFolder_(std::move(baseFolder)) {}

const LightSource* LightLoader::getLightSource(int spriteId) const {
  auto it = lights_.find(spriteId);
  return it == lights_.end() ? nullptr : &it->second;
}

void LightLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void LightLoader::load(PackDefinitionSet& definitions) {
  PackDefinitions::readEach(definitions.files(), kTag,
                            [&](const PackDefinitions::File& file) { readFile(definitions.document(file.handle), definitions); });
}

void LightLoader::readFile(const PackDocument& document, PackDefinitionSet& definitions) {
  fw::XmlNode section = document.root().child("lightsources");
  if (!section) return;
  int packId = PackDefinitions::requiredInt(section, "packid");
  SheetImages images = loadSheets(document, packId, definitions);
  // A light source casts no light of its own: its "light" child is not read.
  SpriteSectionReader::read(section, images, false,
                            [&](int si, FrameSequence frames, const PackDefinitions::Light&) {
                              int id = PackDefinitions::spriteId(packId, si);
                              lights_.insert_or_assign(id, LightSource(id, std::move(frames)));
                            });
}

SheetImages LightLoader::loadSheets(const PackDocument& document, int packNumber,
                                     PackDefinitionSet& definitions) {
  SheetReader::Options options;
  options.inset = PackDefinitions::kTexelInset;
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
