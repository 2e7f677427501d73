/*
 * Builds the map's tile sprites from the "statics" sections and keeps them by identifier. A load
 * first gathers its sources, either the files of the base folder or the listed internal packs, and
 * then parses them one at a time, so a source that fails is logged and the next still runs. For
 * each file the sheets are loaded before any sprite is read, since frames are cut from them.
 * Sprites stored before a failure stay.
 */
#include "assets/TileLoader.h"

#include <vector>

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileAccess.h"
#include "assets/SheetReader.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"

namespace velmar {

namespace {

// One definition to parse. With a file set, the document comes from the shared definition set and
// text stays empty; without one, text holds the whole content and path serves for messages.
struct Source {
  std::string path;
  std::optional<fw::FileHandle> file;
  std::string text;
};

// Only the value 1 sets a flag: an absent attribute counts as 0, and a 2 is false as well.
bool flag(const fw::XmlNode& x, const char* name) { return PackDefinitions::optionalInt(x, name, 0) == 1; }

}  // namespace

TileLoader::TileLoader(fw::AssetManager& assets, std::string baseFolder)
    : assets_(assets), baseFolder_(std::move(baseFolder)) {}

const TileSprite* TileLoader::getTileSprite(int spriteId) const {
  auto it = sprites_.find(spriteId);
  return it == sprites_.end() ? nullptr : &it->second;
}

void TileLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void TileLoader::load(PackDefinitionSet& definitions) {
  std::vector<Source> sources;
  if (!baseFolder_.empty()) {
    // Just the handles are collected here; the documents are asked for in the parsing loop, where
    // a failure costs one file.
    for (const auto& file : definitions.files()) {
      sources.push_back(Source{file.handle.path(), file.handle, {}});
    }
  } else {
    for (int n : internalPacks) {
      std::string path = "pack" + std::to_string(n) + "/" + std::to_string(n) + ".xml";
      try {
        std::string text = fw::Application::current().getFiles().internal(path).readString();
        // An empty file is reported and left out here, so it does not reach the parser.
        if (text.empty()) {
          fw::Log::error(kTag, "[SKIP] pack" + std::to_string(n) + "/" + std::to_string(n) + ".xml" +
                                   " is empty -- its tiles will have no blocking data");
        } else {
          sources.push_back(Source{path, std::nullopt, std::move(text)});
        }
      } catch (...) {
        fw::Log::error(kTag,
                       "[SKIP] cannot read pack" + std::to_string(n) + "/" + std::to_string(n) + ".xml" +
                           " -- its tiles will have no blocking data",
                       std::current_exception());
      }
    }
  }

  for (const auto& source : sources) {
    try {
      if (source.file) {
        readFile(definitions.document(*source.file), definitions);
      } else {
        // The document is a temporary that ends with this statement, so nothing readFile stores
        // may refer to its nodes.
        readFile(PackDocument(source.text), definitions);
      }
    } catch (...) {
      fw::Log::error(kTag, "Failed to parse " + source.path, std::current_exception());
    }
  }

  size_t blocking = 0;
  for (const auto& [id, sprite] : sprites_) {
    if (sprite.hasUpFlag()) ++blocking;
  }
  fw::Log::info(kTag, "loaded " + std::to_string(sources.size()) + " pack XMLs, " + std::to_string(sprites_.size()) +
                          " tile sprites, " + std::to_string(blocking) + " of them blocking");
}

void TileLoader::readFile(const PackDocument& document, PackDefinitionSet& definitions) {
  fw::XmlNode statics = document.root().child("statics");
  // Comes before the "packid" check, so a file with an absent or empty section is skipped instead
  // of failing for a missing number.
  if (!statics || !statics.hasChildElements()) return;
  int packId = PackDefinitions::requiredInt(statics, "packid");
  SheetImages sheet = loadSheets(document, packId, definitions);

  for (fw::XmlNode x : statics.children("x")) {
    int si = PackDefinitions::requiredInt(x, "si");
    TileSprite::Flags flags;
    flags.up = flag(x, "up");
    flags.sh = flag(x, "sh");
    flags.fo = flag(x, "fo");
    flags.dl = flag(x, "dl");
    // -1 marks a tile without a colour value of its own, the same default the flags structure has.
    flags.mc = PackDefinitions::optionalInt(x, "mc", -1);
    PackDefinitions::Light light = PackDefinitions::readLight(x);

    fw::XmlNode a = x.child("a");
    if (!a) throw PackDefinitionError("Sprite si=" + std::to_string(si) + " has no \"a\"");
    // A single frame has no time of its own.
    fw::XmlNode first = a.child("f");
    // Two or more "f" make a tile animated. A lone frame gets time 0, and its time is not even
    // read.
    bool animated = first && first.nextSibling("f");
    std::vector<FrameSequence::Frame> frames;
    frames.reserve(animated ? a.countChildren("f") : 1);
    for (fw::XmlNode f : a.children("f")) {
      int id = PackDefinitions::requiredInt(f, "id");
      std::optional<TileFrame> image = sheet.frame(id);
      // Thrown before this sprite is stored, and it ends the file; sprites stored earlier remain.
      if (!image) throw PackDefinitionError("Frame id " + std::to_string(id) + " names no image");
      frames.push_back({std::move(image->region), animated ? PackDefinitions::frameTimeOf(f) : 0.0f, image->offsetX,
                        image->offsetY});
      if (!animated) break;
    }
    int id = PackDefinitions::spriteId(packId, si);
    // A later definition of the same identifier replaces the earlier one, so the order of the
    // sources decides which tile wins.
    sprites_.insert_or_assign(id, TileSprite(id, FrameSequence(std::move(frames)), flags, light.sourceId, light.color));
  }
}

SheetImages TileLoader::loadSheets(const PackDocument& document, int packNumber,
                                   PackDefinitionSet& definitions) {
  SheetReader::Options options;
  options.inset = PackDefinitions::kTexelInset;
  options.resolve = [&](const std::string& file) {
    // The optional itself is what is remembered, so a failed search can be reused like a
    // successful one. The key holds every input that varies between searches: folder, file name
    // and pack number.
    const auto& found = definitions.remember<std::optional<Found>>(
        PackDefinitionSet::lookupKey({"TileLoader", baseFolder_, file, std::to_string(packNumber)}),
        [&] { return findTexture(baseFolder_, file, packNumber, definitions.safeFileCheck()); });
    if (!found) {
      fw::Log::error(kTag, "[MISS] Texture not found: " + file + " pack=" + std::to_string(packNumber));
      throw PackDefinitionError::missingSheet(file, packNumber, baseFolder_);
    }
    return SheetReader::Sheet{found->key, found->file, 1.0f};
  };
  return SheetReader::read(assets_, document, options);
}

std::optional<TileLoader::Found> TileLoader::findTexture(const std::string& base, const std::string& fileName,
                                                         int packNumber,
                                                         const PackDefinitions::SafeFileCheck& isSafe) const {
  std::string pack = "pack" + std::to_string(packNumber);
  if (!base.empty()) {
    // The pack's own folder goes before the base folder: for base "data", pack 20 and "a.png",
    // "data/pack20/a.png" is tried first, then "data/a.png".
    for (const std::string& path : {base + "/" + pack + "/" + fileName, base + "/" + fileName}) {
      if (isSafe(path)) {
        fw::FileHandle file = PackFileAccess::open(path);
        return Found{file, file.filePath()};
      }
    }
  }
  // The internal files are the last resort, and the first when there is no base folder. Without a
  // running application there are none to ask, so the search ends with no result.
  if (PackDefinitions::isSafeRelativeName(fileName) && fw::Application::hasCurrent()) {
    std::string relative = pack + "/" + fileName;
    fw::FileHandle internal = fw::Application::current().getFiles().internal(relative);
    // The relative path is the key here, while a file below the base folder is keyed by its own
    // path.
    if (internal.exists()) return Found{internal, relative};
  }
  return std::nullopt;
}

}  // namespace velmar
