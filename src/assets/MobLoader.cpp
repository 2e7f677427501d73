/*
 * Turns the "creatures" section of each definition file into one clip set per sprite. The sheets
 * are read first, giving images by id; then each x element becomes a set, its a elements the clips
 * and their f elements the frames. The frames of a sprite's clips gather in one flat array where
 * each clip remembers its range, so the set can own them as a single block. A file that throws is
 * logged and the next one is read, while sets stored before the throw stay.
 */
#include "assets/MobLoader.h"

#include <iterator>
#include <vector>

#include "assets/IconLoader.h"
#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/SheetReader.h"
#include "framework/core/Log.h"

namespace velmar {

MobLoader::MobLoader(fw::AssetManager& assets, std::string baseFolder, int tileSize)
    : assets_(assets), baseFolder_(std::move(baseFolder)), tileSize_(tileSize) {}

const OutfitAnimationSet* MobLoader::getAnimationSet(int id) const {
  auto it = sets_.find(id);
  return it == sets_.end() ? nullptr : &it->second;
}

void MobLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void MobLoader::load(PackDefinitionSet& definitions) {
  for (const auto& file : definitions.files()) {
    try {
      readFile(definitions.document(file.handle), definitions);
    } catch (const std::exception& e) {
      fw::Log::error(kTag, std::string("Falha ao parsear XML: ") + e.what());
    } catch (...) {
      fw::Log::error(kTag, "Falha ao parsear XML: " + fw::Log::describe(std::current_exception()));
    }
  }
}

void MobLoader::readFile(const PackDocument& document, PackDefinitionSet& definitions) {
  fw::XmlNode section = document.root().child("creatures");
  if (!section) return;
  int packId = PackDefinitions::requiredInt(section, "packid");

  SheetReader::Options options;
  options.inset = PackDefinitions::kTexelInset;
  options.resolve = [&](const std::string& name) {
    const auto& found = IconLoader::findIconFile(definitions, baseFolder_, name, packId);
    if (!found) {
      throw PackDefinitionError::missingSheet(name, packId, baseFolder_);
    }
    return SheetReader::Sheet{found->filePath(), *found, 1.0f};
  };
  SheetImages images = SheetReader::read(assets_, document, options);

  // Reused from set to set.
  std::vector<SpriteAnimation::Frame> read;
  std::vector<OutfitAnimationSet::ClipFrames> clips;
  for (fw::XmlNode x : section.children("x")) {
    int id = PackDefinitions::spriteId(packId, PackDefinitions::requiredInt(x, "si"));
    // Read once per sprite and given to each of its clips.
    PackDefinitions::Light light = PackDefinitions::readLight(x);
    read.clear();
    clips.clear();
    for (fw::XmlNode a : x.children("a")) {
      static constexpr const char* kClipAttributes[] = {"id", "l"};
      const char* clipValues[2];
      a.findAttributes(kClipAttributes, clipValues);
      int number = PackDefinitions::parseInt(a.required(clipValues[0], "id"));
      // A clip without "l" loops, as does one with 1; any other number turns looping off.
      bool loop = (clipValues[1] ? PackDefinitions::parseInt(clipValues[1]) : 1) == 1;
      size_t firstFrame = read.size();
      for (fw::XmlNode f : a.children("f")) {
        static constexpr const char* kFrameAttributes[] = {"id", "tf"};
        const char* frameValues[2];
        f.findAttributes(kFrameAttributes, frameValues);
        std::optional<CreatureFrame> image = images.frame(PackDefinitions::parseInt(f.required(frameValues[0], "id")));
        // An id without an image is skipped, so a clip can end up with fewer frames than it lists,
        // or none.
        if (!image) continue;
        fw::TextureRegion region = std::move(image->region);
        int offsetX = image->offsetX;
        if (PackDefinitions::isMirrored(frameValues[1] ? frameValues[1] : "0,0,0,0,0")) {
          region.flip(true, false);
          // The offset was meant for the unflipped image, so it is worked out anew from the tile
          // and region widths.
          offsetX = PackDefinitions::mirroredOffsetX(tileSize_, region.getRegionWidth(), offsetX);
        }
        read.push_back({std::move(region), fw::Vector2(static_cast<float>(offsetX), static_cast<float>(image->offsetY)),
                          kFrameTime});
      }
      // The range is taken from the array's growth: after a clip of 3 frames, one of 2 gets
      // firstFrame 3 and frameCount 2.
      clips.push_back({number, firstFrame, read.size() - firstFrame, loop, light.sourceId, light.color});
    }
    // The frames of all clips side by side, in one block of their own size.
    std::vector<SpriteAnimation::Frame> frames(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    sets_.insert_or_assign(id, OutfitAnimationSet(id, std::move(frames), clips));
  }
}

}  // namespace velmar
