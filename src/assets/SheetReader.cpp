#include "assets/SheetReader.h"

#include <vector>

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "framework/core/Numbers.h"

namespace velmar {

std::map<int, SpriteFrame> SheetReader::read(fw::AssetManager& assets, const fw::XmlElement& root,
                                             const Options& options) {
  std::map<int, SpriteFrame> entries;
  const fw::XmlElement* images = root.getChildByName("images");
  if (images == nullptr) return entries;
  std::vector<fw::XmlElement*> textures = images->getChildrenByName("texture");

  // Every sheet is found before any is queued: a file that names a missing
  // sheet leaves nothing in the queue for the next file's load to trip on.
  std::vector<Sheet> sheets;
  sheets.reserve(textures.size());
  for (const fw::XmlElement* texture : textures) {
    const std::string& file = texture->getAttribute("file");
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

  for (size_t i = 0; i < textures.size(); ++i) {
    const Sheet& sheet = sheets[i];
    std::shared_ptr<fw::Texture> texture = assets.get(sheet.key);
    if (options.nearestClampAfterLoad) {
      texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
      texture->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
    }
    for (const fw::XmlElement* t : textures[i]->getChildrenByName("t")) {
      int id = PackDefinitions::requiredInt(*t, "id");
      std::vector<int> size = PackDefinitions::parseInts(t->getAttribute("s"), 2);
      std::vector<int> position = PackDefinitions::parseInts(t->getAttribute("p"), 2);
      int x = position[0], y = position[1], width = size[0], height = size[1];
      if (options.scaleRectangles) {
        x = fw::Numbers::roundHalfUp(x * static_cast<double>(sheet.scale));
        y = fw::Numbers::roundHalfUp(y * static_cast<double>(sheet.scale));
        width = fw::Numbers::roundHalfUp(width * static_cast<double>(sheet.scale));
        height = fw::Numbers::roundHalfUp(height * static_cast<double>(sheet.scale));
      }
      SpriteFrame frame;
      frame.region = PackDefinitions::cutRegion(texture, x, y, width, height, options.inset);
      std::vector<int> offset = PackDefinitions::parseInts(t->getAttribute("o", "0,0"), 2);
      frame.offsetX = offset[0];
      frame.offsetY = offset[1];
      if (sheet.scale != 1.0f) {
        frame.offsetX = fw::Numbers::roundHalfUp(offset[0] * static_cast<double>(sheet.scale));
        frame.offsetY = fw::Numbers::roundHalfUp(offset[1] * static_cast<double>(sheet.scale));
      }
      entries[id] = std::move(frame);
    }
  }
  return entries;
}

}  // namespace velmar
