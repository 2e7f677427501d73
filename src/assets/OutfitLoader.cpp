/*
 * Builds layered outfits from the "outfits" section of each definition file. The sheets are read
 * first; then the layers of each x element are collected in document order, sorted by animation,
 * frame number and drawing order, and cut into runs. A run of one animation becomes a range of
 * slots, and a run of one frame within it becomes one slot naming its layers. A file that throws
 * is logged and left, but the outfits it stored before that stay in the map.
 */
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

// Logs a sheet wider or higher than the texture limit. It neither changes the sheet nor stops the
// load.
void OutfitLoader::checkSize(const std::string& key, const fw::FileHandle& file) const {
  try {
    int maximum = maxTextureSize_ ? maxTextureSize_() : 0;
    // Without a callback or a positive limit there is nothing to compare, so the file is not read.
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
    // A name that resolves to no file throws instead of handing back an empty sheet.
    if (!found) throw PackDefinitionError("Texture não encontrada: " + name + " (pack " + std::to_string(packId) + ")");
    return SheetReader::Sheet{PackDefinitions::sheetKey(*found), *found, 1.0f};
  };
  options.onQueued = [&](const SheetReader::Sheet& sheet) { checkSize(sheet.key, sheet.file); };
  SheetImages images = SheetReader::read(assets_, document, options);

  // Counted down across all outfits of the file, not per outfit, so many modest animations can use
  // it up as well as one huge one.
  int64_t frameBudget = kMaxFramesPerFile;
  // Every layer of one sprite, sorted by animation, frame number and
  // order; equal orders keep document order. One array reused for all.
  struct Collected {
    int animation;
    int frameNumber;
    int order;
    // The index at which the layer was collected. std::sort is not stable, so this last key is
    // what keeps equal orders in document order.
    uint32_t position;
    OutfitAnimation::Layer layer;
  };
  std::vector<Collected> collected;
  std::vector<OutfitAnimation::Slot> slots;
  std::vector<float> times;
  std::vector<OutfitDefinition::AnimationFrames> animations;
  for (fw::XmlNode x : section.children("x")) {
    int si = PackDefinitions::requiredInt(x, "si");
    // Emptied per outfit but keeps its capacity, which spares an allocation for each x element.
    collected.clear();
    for (fw::XmlNode ap : x.children("ap")) {
      static constexpr const char* kLayerAttributes[] = {"p", "pn", "a"};
      const char* layerValues[3];
      ap.findAttributes(kLayerAttributes, layerValues);
      int order = PackDefinitions::parseInt(ap.required(layerValues[0], "p"));
      int frameNumber = PackDefinitions::parseInt(ap.required(layerValues[1], "pn"));
      int animation = PackDefinitions::parseInt(ap.required(layerValues[2], "a"));
      for (fw::XmlNode f : ap.children("f")) {
        static constexpr const char* kFrameAttributes[] = {"id", "tf", "mo"};
        const char* frameValues[3];
        f.findAttributes(kFrameAttributes, frameValues);
        std::optional<OutfitFrame> image = images.frame(PackDefinitions::parseInt(f.required(frameValues[0], "id")));
        // A layer whose image is missing is dropped before it is collected, so it does not count
        // towards the animation's greatest frame number.
        if (!image) continue;
        OutfitAnimation::Layer layer;
        layer.region = std::move(image->region);
        int offsetX = image->offsetX;
        if (PackDefinitions::isMirrored(frameValues[1] ? frameValues[1] : "0,0,0,0,0")) {
          layer.region.flip(true, false);
          // Mirroring changes which side the offset is measured from, so it is recomputed from the
          // tile width and the region's width.
          offsetX = PackDefinitions::mirroredOffsetX(tileSize_, layer.region.getRegionWidth(), offsetX);
        }
        layer.offset = fw::Vector2(static_cast<float>(offsetX), static_cast<float>(image->offsetY));
        layer.order = order;
        layer.mo = frameValues[2] ? PackDefinitions::parseInt(frameValues[2]) : 0;
        // The greatest frame number sets how many slots are allocated, so a single large number
        // would otherwise cost memory for all the empty frames below it.
        if (frameNumber > kMaxFrameNumber) {
          throw PackDefinitionError("Frame number " + std::to_string(frameNumber) + " above " +
                                    std::to_string(kMaxFrameNumber));
        }
        collected.push_back(
            Collected{animation, frameNumber, order, static_cast<uint32_t>(collected.size()), std::move(layer)});
      }
    }
    std::sort(collected.begin(), collected.end(), [](const Collected& a, const Collected& b) {
      if (a.animation != b.animation) return a.animation < b.animation;
      if (a.frameNumber != b.frameNumber) return a.frameNumber < b.frameNumber;
      if (a.order != b.order) return a.order < b.order;
      return a.position < b.position;
    });

    // The outfit's layers, built to size; its slots and times are built in
    // the arrays reused from outfit to outfit and then copied to size.
    std::vector<OutfitAnimation::Layer> layers;
    // Enough for every collected layer, so the pushes below never reallocate. Layers with a frame
    // number below 1 are left out, which can leave some of it unused.
    layers.reserve(collected.size());
    slots.clear();
    times.clear();
    animations.clear();
    for (size_t begin = 0; begin < collected.size();) {
      int number = collected[begin].animation;
      size_t end = begin;
      while (end < collected.size() && collected[end].animation == number) ++end;
      // The run is sorted by frame number, so its last entry holds the greatest. Frame numbers 1,
      // 1 and 3 give three slots: the first with two layers, the second empty with time 0, the
      // third with one layer.
      int greatest = collected[end - 1].frameNumber;
      if (greatest < 0) throw PackDefinitionError("Negative frame count " + std::to_string(greatest));
      frameBudget -= greatest;
      // Tested before the arrays grow, so a file over the budget fails without allocating the
      // excess.
      if (frameBudget < 0) {
        throw PackDefinitionError("More than " + std::to_string(kMaxFramesPerFile) + " outfit frames in one file");
      }
      size_t firstSlot = slots.size();
      slots.resize(firstSlot + static_cast<size_t>(greatest));
      // Numbers that no layer uses keep time 0 and an empty slot, so they add nothing to the
      // animation's duration.
      times.resize(firstSlot + static_cast<size_t>(greatest), 0.0f);
      for (size_t i = begin; i < end;) {
        int k = collected[i].frameNumber;
        size_t frameEnd = i;
        while (frameEnd < end && collected[frameEnd].frameNumber == k) ++frameEnd;
        // Frame numbers start at 1. Layers numbered 0 or less are passed over, and an animation
        // with 0 as its greatest number gets no frames.
        if (k >= 1) {
          size_t slot = firstSlot + static_cast<size_t>(k - 1);
          // Written before the layers are appended, because the current size of the array is where
          // this frame's layers will begin.
          slots[slot] = {static_cast<uint32_t>(layers.size()), static_cast<uint32_t>(frameEnd - i)};
          times[slot] = kFrameTime;
          for (size_t l = i; l < frameEnd; ++l) layers.push_back(std::move(collected[l].layer));
        }
        i = frameEnd;
      }
      // Stored as positions, not pointers, since slots and times may still move as later
      // animations enlarge them.
      animations.push_back({number, firstSlot, static_cast<size_t>(greatest)});
      begin = end;
    }
    int id = PackDefinitions::spriteId(packId, si);
    // The slots and times are copied because their arrays serve the next outfit too, while the
    // layers are handed over. An id defined again replaces the earlier outfit.
    outfits_.insert_or_assign(id, OutfitDefinition(id, std::move(layers), {slots.begin(), slots.end()},
                                                   {times.begin(), times.end()}, animations));
  }
}

}  // namespace velmar
