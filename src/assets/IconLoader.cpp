#include "assets/IconLoader.h"

#include <vector>

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileAccess.h"
#include "assets/SheetReader.h"
#include "assets/SpriteSectionReader.h"

namespace velmar {

IconLoader::IconLoader(fw::AssetManager& assets, std::string baseFolder)
    : assets_(assets), baseFolder_(std::move(baseFolder)) {}

const IconAnimation* IconLoader::getIcon(int spriteId) const {
  auto it = icons_.find(spriteId);
  return it == icons_.end() ? nullptr : &it->second;
}

void IconLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void IconLoader::load(PackDefinitionSet& definitions) {
  PackDefinitions::readEach(definitions.files(), kTag,
                            [&](const PackDefinitions::File& file) { readFile(definitions.document(file.handle), definitions); });
}

void IconLoader::readFile(const PackDocument& document, PackDefinitionSet& definitions) {
  fw::XmlNode section = document.root().child("icons");
  if (!section) return;
  int packId = PackDefinitions::requiredInt(section, "packid");
  SheetImages images = loadSheets(document, packId, definitions);
  SpriteSectionReader::read(section, images, true,
                            [&](int si, FrameSequence frames, const PackDefinitions::Light& light) {
                              int id = PackDefinitions::spriteId(packId, si);
                              icons_.insert_or_assign(id, IconAnimation(id, std::move(frames), light.sourceId,
                                                                        light.color));
                            });
}

SheetImages IconLoader::loadSheets(const PackDocument& document, int packNumber,
                                   PackDefinitionSet& definitions) {
  SheetReader::Options options;
  options.inset = PackDefinitions::kTexelInset;
  options.resolve = [&](const std::string& file) {
    const auto& found = findIconFile(definitions, baseFolder_, file, packNumber);
    if (!found) {
      throw PackDefinitionError::missingSheet(file, packNumber, baseFolder_);
    }
    return SheetReader::Sheet{found->filePath(), *found, 1.0f};
  };
  return SheetReader::read(assets_, document, options);
}

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

const std::optional<fw::FileHandle>& IconLoader::findIconFile(PackDefinitionSet& definitions, const std::string& base,
                                                              const std::string& fileName, int packNumber) {
  std::string pack = std::to_string(packNumber);
  return definitions.remember<std::optional<fw::FileHandle>>(
      PackDefinitionSet::lookupKey({"IconLoader", base, fileName, pack}),
      [&] { return findIconFile(base, fileName, packNumber, definitions.safeFileCheck()); });
}

std::optional<fw::FileHandle> IconLoader::findIconFile(const std::string& base, const std::string& fileName,
                                                       int packNumber, const PackDefinitions::SafeFileCheck& isSafe) {
  std::vector<std::string> candidates;
  if (fileName.find_first_of("/\\") != std::string::npos) {
    candidates.push_back(replaceAll(base + "/" + fileName, "\\", "/"));
  }
  auto inPack = [&](int pack) { return base + "/pack" + std::to_string(pack) + "/" + fileName; };
  bool scaled = fileName.ends_with(".4.png");
  candidates.push_back(inPack(packNumber));
  if (scaled) {
    candidates.push_back(replaceAll(inPack(packNumber), ".4.png", ".2.png"));
    candidates.push_back(replaceAll(inPack(packNumber), ".4.png", ".1.png"));
  }
  for (const auto& path : candidates) {
    if (isSafe(path)) return PackFileAccess::open(path);
  }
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
