/*
 * Collects the sub-outfits of the definition files into a map by si. Files are visited in sorted
 * order; each one has its sheets loaded first and its frames gathered next, and the result is
 * stored unless a higher folder pack already supplied that si. The map and the record of source
 * packs persist between loads, so they must change together.
 */
#include "assets/SubOutfitLoader.h"

#include <algorithm>
#include <vector>

#include "assets/EffectLoader.h"
#include "assets/PackDefinitions.h"
#include "assets/SheetReader.h"

namespace velmar {

SubOutfitLoader::SubOutfitLoader(fw::AssetManager& assets, std::string baseFolder)
    : assets_(assets), baseFolder_(std::move(baseFolder)) {
  // Both separators are brought to one form before the folder is used in any lookup or message.
  std::replace(baseFolder_.begin(), baseFolder_.end(), '\\', '/');
}

const SubOutfitAnimation* SubOutfitLoader::getSubOutfit(int id) const {
  auto it = subOutfits_.find(id);
  return it == subOutfits_.end() ? nullptr : &it->second;
}

void SubOutfitLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void SubOutfitLoader::load(PackDefinitionSet& definitions) {
  PackDefinitions::readEach(definitions.sortedFiles(), kTag, [&](const PackDefinitions::File& file) {
    readFile(definitions.document(file.handle), file.folderPack, definitions);
  });
}

void SubOutfitLoader::readFile(const PackDocument& document, int folderPack, PackDefinitionSet& definitions) {
  fw::XmlNode section = document.root().child("suboutfits");
  if (!section) return;
  int packId = PackDefinitions::optionalInt(section, "packid", folderPack);
  std::string base = baseFolder_;
  auto options = EffectLoader::sheetOptions(definitions, base, folderPack, packId, [base, packId](const EffectLoader::Lookup& l) {
    return "Texture não encontrada: tentou pack " + std::to_string(l.firstPack) +
           (packId == l.firstPack ? std::string() : " e pack " + std::to_string(packId)) + " para \"" + l.name +
           "\" base=" + base;
  });
  options.inset = 0.0f;
  options.scaleRectangles = true;
  SheetImages images = SheetReader::read(assets_, document, options);

  for (fw::XmlNode x : section.children("x")) {
    int si = PackDefinitions::requiredInt(x, "si");
    PackDefinitions::Light light = PackDefinitions::readLight(x);
    std::vector<FrameSequence::Frame> frames;
    // The frames of every "a" are joined into one sequence, in document order; the reserve covers
    // just the first.
    for (fw::XmlNode a : x.children("a")) {
      if (frames.empty()) frames.reserve(a.countChildren("f"));
      for (fw::XmlNode f : a.children("f")) {
        std::optional<SubOutfitFrame> image = images.frame(PackDefinitions::requiredInt(f, "id"));
        // A frame without an image is dropped and the others are kept; a sprite left with none is
        // not stored.
        if (!image) continue;
        frames.push_back({std::move(image->region), PackDefinitions::frameTimeOf(f), image->offsetX, image->offsetY});
      }
    }
    if (frames.empty()) continue;
    auto stored = sourcePack_.find(si);
    // The folder's pack decides, not "packid": with si 7 stored from folder pack 20, a file of
    // folder pack 10 is passed over, while one of 20 or 30 replaces it.
    if (stored != sourcePack_.end() && stored->second > folderPack) continue;
    subOutfits_.insert_or_assign(
        si, SubOutfitAnimation(si, FrameSequence(std::move(frames)), light.sourceId, light.color));
    sourcePack_[si] = folderPack;
  }
}

}  // namespace velmar
