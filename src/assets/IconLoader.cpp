/*
 * Collects icon animations by sprite id and locates their sheet files. The reading itself is done
 * by sheets_, which is given findIconFile and pathKey at construction and hands each finished icon
 * to the callback in load. The file search goes from the most specific place to a scan of numbered
 * packs, and its result is remembered in the definition set.
 */
#include "assets/IconLoader.h"

#include <utility>
#include <vector>

#include "assets/PackDefinitions.h"
#include "assets/PackFileAccess.h"

namespace velmar {

namespace {

std::string pathKey(const fw::FileHandle& file) { return file.filePath(); }

}  // namespace

IconLoader::IconLoader(fw::AssetManager& assets, std::string baseFolder)
    : sheets_(assets, std::move(baseFolder),
              {.tag = kTag, .name = "icons", .findSheet = &IconLoader::findIconFile, .sheetKey = &pathKey}) {}

const IconAnimation* IconLoader::getIcon(int spriteId) const {
  auto it = icons_.find(spriteId);
  return it == icons_.end() ? nullptr : &it->second;
}

void IconLoader::load() {
  PackDefinitionSet definitions(sheets_.baseFolder());
  load(definitions);
}

void IconLoader::load(PackDefinitionSet& definitions) {
  sheets_.read(definitions, [&](int id, FrameSequence frames, const PackDefinitions::Light& light) {
    // A repeated id replaces the earlier icon whatever pack it came from, so the order in which
    // sheets_ delivers them decides.
    icons_.insert_or_assign(id, IconAnimation(id, std::move(frames), light.sourceId, light.color));
  });
}

SheetImages IconLoader::loadSheets(const PackDocument& document, int packNumber, PackDefinitionSet& definitions) {
  return sheets_.loadSheets(document, packNumber, definitions);
}

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement is not itself replaced; from
  // must not be empty, or the loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

const std::optional<fw::FileHandle>& IconLoader::findIconFile(PackDefinitionSet& definitions, const std::string& base,
                                                              const std::string& fileName, int packNumber) {
  std::string pack = std::to_string(packNumber);
  // The key holds every argument that affects the search, and an empty result is remembered too,
  // which spares repeating the long scan for a missing file.
  return definitions.remember<std::optional<fw::FileHandle>>(
      PackDefinitionSet::lookupKey({"IconLoader", base, fileName, pack}),
      [&] { return findIconFile(base, fileName, packNumber, definitions.safeFileCheck()); });
}

std::optional<fw::FileHandle> IconLoader::findIconFile(const std::string& base, const std::string& fileName,
                                                       int packNumber, const PackDefinitions::SafeFileCheck& isSafe) {
  std::vector<std::string> candidates;
  // A name with a folder is first taken relative to base: "pack3/a.png" is tried as
  // base/pack3/a.png before the pack folders are put in front of it.
  if (fileName.find_first_of("/\\") != std::string::npos) {
    candidates.push_back(replaceAll(base + "/" + fileName, "\\", "/"));
  }
  auto inPack = [&](int pack) { return base + "/pack" + std::to_string(pack) + "/" + fileName; };
  // Only names at scale 4 have substitutes: "a.4.png" may become "a.2.png", then "a.1.png", while
  // "a.2.png" must exist as written.
  bool scaled = fileName.ends_with(".4.png");
  candidates.push_back(inPack(packNumber));
  if (scaled) {
    candidates.push_back(replaceAll(inPack(packNumber), ".4.png", ".2.png"));
    candidates.push_back(replaceAll(inPack(packNumber), ".4.png", ".1.png"));
  }
  for (const auto& path : candidates) {
    if (isSafe(path)) return PackFileAccess::open(path);
  }
  // The lowest pack number wins, and a pack's smaller scales come before the next pack:
  // pack1/a.1.png is taken ahead of pack2/a.4.png.
  for (int pack = 1; pack <= 99; ++pack) {
    std::string path = inPack(pack);
    if (isSafe(path)) return PackFileAccess::open(path);
    if (scaled) {
      for (const char* scale : {".2.png", ".1.png"}) {
        std::string variant = base + "/pack" + std::to_string(pack) + "/" + replaceAll(fileName, ".4.png", scale);
        if (isSafe(variant)) return PackFileAccess::open(variant);
      }
    }
  }
  return std::nullopt;
}

}  // namespace velmar
