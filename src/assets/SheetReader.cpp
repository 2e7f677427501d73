#include "assets/SheetReader.h"

#include <vector>

#include "assets/PackDefinitionError.h"

namespace velmar {

SheetImages SheetReader::read(fw::AssetManager& assets, const PackDocument& document, const Options& options) {
  const SheetEntryTable& table = document.sheetEntries();
  if (!table.hasImages()) return SheetImages();
  const auto& textures = table.textures();

  // Every sheet is found before any is queued: a file that names a missing
  // sheet leaves nothing in the queue for the next file's load to trip on.
  std::vector<Sheet> sheets;
  sheets.reserve(textures.size());
  for (const SheetEntryTable::Texture& texture : textures) {
    std::string file(texture.node.attribute("file"));
    // No file system takes a longer name, and the resolvers' patterns
    // should not walk one.
    if (file.size() > kMaxFileName) throw PackDefinitionError("Texture file name too long: " + file.substr(0, 64) + "...");
    sheets.push_back(options.resolve(file));
  }
  for (const Sheet& sheet : sheets) {
    if (!assets.isLoaded(sheet.key)) {
      assets.load(sheet.key, options.parameters);
      if (options.onQueued) options.onQueued(sheet);
    }
  }
  assets.finishLoading();

  SheetImages images(table, options.inset, options.scaleRectangles);
  const auto& failure = table.failure();
  for (size_t i = 0; i < textures.size(); ++i) {
    std::shared_ptr<fw::Texture> texture = assets.get(sheets[i].key);
    if (options.nearestClampAfterLoad) {
      texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
      texture->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
    }
    images.addSheet(std::move(texture), sheets[i].scale);
    images.checkEntriesOf(i);
    if (failure && failure->texture == i) {
      if (failure->rectangleRead) images.check(*failure->rectangleRead);
      std::rethrow_exception(failure->error);
    }
  }
  return images;
}

}  // namespace velmar
