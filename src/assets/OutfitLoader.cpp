#include "assets/OutfitLoader.h"

#include <algorithm>
#include <vector>

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileResolver.h"
#include "assets/SheetReader.h"
#include "framework/core/Log.h"
#include "framework/graphics/Pixmap.h"

namespace velmar {

OutfitLoader::OutfitLoader(fw::AssetManager& assets, std::string baseFolder, int tileWidth, int tileHeight,
                           MaxTextureSize maxTextureSize)
    : assets_(assets), baseFolder_(std::move(baseFolder)), tileSize_(tileWidth), maxTextureSize_(std::move(maxTextureSize)) {}

const OutfitDefinition* OutfitLoader::getOutfit(int id) const {
  auto it = outfits_.find(id);
  return it == outfits_.end() ? nullptr : &it->second;
}

void OutfitLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void OutfitLoader::load(PackDefinitionSet& definitions) {
  for (const auto& file : definitions.files()) {
    try {
      readFile(definitions.document(file.handle), definitions);
    } catch (...) {
      std::exception_ptr failure = std::current_exception();
      fw::Log::error(kTag, "Falha ao parsear XML: " + fw::Log::describe(failure), failure);
    }
  }
}

void OutfitLoader::checkSize(const std::string& key, const fw::FileHandle& file) const {
  try {
    int maximum = maxTextureSize_ ? maxTextureSize_() : 0;
    if (maximum <= 0) return;
    std::vector<uint8_t> bytes = file.readBytes();
    fw::Pixmap::Size size = fw::Pixmap::readPngSize(bytes, key);
    if (size.width > maximum || size.height > maximum) {
      fw::Log::error(kTooBigTag, key + " is " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                     " but GL_MAX_TEXTURE_SIZE=" + std::to_string(maximum) +
                                     " -- it will render BLACK");
    }
  } catch (...) {
    // The check only informs; loading reports a broken sheet itself.
  }
}

void OutfitLoader::readFile(const PackDocument& document, PackDefinitionSet& definitions) {
  fw::XmlNode section = document.root().child("outfits");
  if (!section) return;
  int packId = PackDefinitions::requiredInt(section, "packid");

  SheetReader::Options options;
  options.inset = PackDefinitions::kTexelInset;
  options.resolve = [&](const std::string& name) {
    const auto& found = PackFileResolver::resolve(definitions, baseFolder_, name, packId);
    if (!found) throw PackDefinitionError("Texture não encontrada: " + name + " (pack " + std::to_string(packId) + ")");
    return SheetReader::Sheet{PackDefinitions::sheetKey(*found), *found, 1.0f};
  };
  options.onQueued = [&](const SheetReader::Sheet& sheet) { checkSize(sheet.key, sheet.file); };
  SheetImages images = SheetReader::read(assets_, document, options);

  int64_t frameBudget = kMaxFramesPerFile;
  for (fw::XmlNode x : section.children("x")) {
    int si = PackDefinitions::requiredInt(x, "si");
    // animation number -> frame number -> layers in document order
    std::map<int, std::map<int, std::vector<Layer>>> layers;
    for (fw::XmlNode ap : x.children("ap")) {
      int order = PackDefinitions::requiredInt(ap, "p");
      int frameNumber = PackDefinitions::requiredInt(ap, "pn");
      int animation = PackDefinitions::requiredInt(ap, "a");
      for (fw::XmlNode f : ap.children("f")) {
        std::optional<OutfitFrame> image = images.frame(PackDefinitions::requiredInt(f, "id"));
        if (!image) continue;
        Layer layer;
        layer.region = std::move(image->region);
        layer.offsetX = image->offsetX;
        layer.offsetY = image->offsetY;
        if (PackDefinitions::isMirrored(f.attribute("tf", "0,0,0,0,0"))) {
          layer.region.flip(true, false);
          layer.offsetX = PackDefinitions::mirroredOffsetX(tileSize_, layer.region.getRegionWidth(), layer.offsetX);
        }
        layer.order = order;
        layer.mo = PackDefinitions::optionalInt(f, "mo", 0);
        if (frameNumber > kMaxFrameNumber) {
          throw PackDefinitionError("Frame number " + std::to_string(frameNumber) + " above " +
                                    std::to_string(kMaxFrameNumber));
        }
        layers[animation][frameNumber].push_back(std::move(layer));
      }
    }

    std::map<int, OutfitAnimation> animations;
    for (auto& [number, frames] : layers) {
      int greatest = frames.rbegin()->first;
      if (greatest < 0) throw PackDefinitionError("Negative frame count " + std::to_string(greatest));
      frameBudget -= greatest;
      if (frameBudget < 0) {
        throw PackDefinitionError("More than " + std::to_string(kMaxFramesPerFile) + " outfit frames in one file");
      }
      std::vector<std::pair<size_t, OutfitAnimation::Frame>> built;
      std::vector<float> times(static_cast<size_t>(greatest), 0.0f);
      for (auto& [k, list] : frames) {
        if (k < 1 || list.empty()) continue;
        std::stable_sort(list.begin(), list.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
        OutfitAnimation::Frame frame;
        for (const Layer& layer : list) {
          frame.regions.push_back(layer.region);
          frame.offsets.emplace_back(static_cast<float>(layer.offsetX), static_cast<float>(layer.offsetY));
          frame.orders.push_back(layer.order);
          frame.moValues.push_back(layer.mo);
        }
        times[static_cast<size_t>(k - 1)] = kFrameTime;
        built.emplace_back(static_cast<size_t>(k - 1), std::move(frame));
      }
      animations.insert_or_assign(number, OutfitAnimation(std::move(built), std::move(times)));
    }
    int id = PackDefinitions::spriteId(packId, si);
    outfits_.insert_or_assign(id, OutfitDefinition(id, std::move(animations)));
  }
}

}  // namespace velmar
