/*
 * Turns one named section of a definition file into sprites and passes them to a sink. The pack
 * number is read first, because both the sheet lookup and the final sprite identifiers depend on
 * it; then the sheets are loaded, and last the sprites are built from their images. No sprite is
 * kept here, so storing them is up to the sink.
 */
#include "assets/SheetSectionReader.h"

#include <utility>

#include "assets/PackDefinitionError.h"
#include "assets/SheetReader.h"
#include "assets/SpriteSectionReader.h"

namespace velmar {

SheetSectionReader::SheetSectionReader(fw::AssetManager& assets, std::string baseFolder, Section section)
    : assets_(assets), baseFolder_(std::move(baseFolder)), section_(section) {}

void SheetSectionReader::read(PackDefinitionSet& definitions, const Sink& sink) {
  PackDefinitions::readEach(definitions.files(), section_.tag, [&](const PackDefinitions::File& file) {
    readFile(definitions.document(file.handle), definitions, sink);
  });
}

void SheetSectionReader::readFile(const PackDocument& document, PackDefinitionSet& definitions, const Sink& sink) {
  fw::XmlNode section = document.root().child(section_.name);
  if (!section) return;
  int packId = PackDefinitions::requiredInt(section, "packid");
  SheetImages images = loadSheets(document, packId, definitions);
  SpriteSectionReader::read(section, images, section_.readLight,
                            [&](int si, FrameSequence frames, const PackDefinitions::Light& light) {
                              // The sink receives the identifier built from the pack number and
                              // si, not the bare si of the file.
                              sink(PackDefinitions::spriteId(packId, si), std::move(frames), light);
                            });
}

SheetImages SheetSectionReader::loadSheets(const PackDocument& document, int packNumber,
                                           PackDefinitionSet& definitions) {
  SheetReader::Options options;
  options.inset = section_.inset;
  options.nearestClampAfterLoad = section_.nearestClampAfterLoad;
  // Captures parameters by reference, so these options must not outlive this call; the read below
  // uses them before it returns.
  options.resolve = [&](const std::string& file) {
    const auto& found = section_.findSheet(definitions, baseFolder_, file, packNumber);
    if (!found) {
      throw PackDefinitionError::missingSheet(file, packNumber, baseFolder_);
    }
    return SheetReader::Sheet{section_.sheetKey(*found), *found, 1.0f};
  };
  return SheetReader::read(assets_, document, options);
}

}  // namespace velmar
