/*
 * Looks for the file a definition names by trying places in a fixed order and taking the first
 * hit. A name is normalised and vetted; an absolute one is then searched for in its own folder
 * only, while a relative one goes through the pack folder, the index of downloaded images, the
 * internal pack and the asset index. Questions about downloaded candidates run through a small
 * helper that uses a definition set's answers when one is given. The two indexes are static state,
 * built at first need and kept until cleared or, for the downloaded one, until another base is
 * asked for.
 */
#include "assets/PackFileResolver.h"

#include <cctype>
#include <sstream>

#include "assets/PackDefinitionSet.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileAccess.h"
#include "core/CollectionUtils.h"
#include "framework/core/Application.h"
#include "framework/core/TextUtil.h"

namespace velmar {

namespace {

const char* kAssetIndexFile = "assets.txt";

// The file-system questions of a lookup: through the definition set when
// there is one, so that one load asks each only once.
class Checks {
 public:
  explicit Checks(PackDefinitionSet* definitions) : definitions_(definitions) {}

  bool exists(const fw::FileHandle& handle) const {
    return cached(handle) ? definitions_->exists(handle.path()) : handle.exists();
  }
  bool isSymbolicLink(const fw::FileHandle& handle) const {
    return cached(handle) ? definitions_->isSymbolicLink(handle.path()) : handle.isSymbolicLink();
  }
  bool isDirectory(const fw::FileHandle& handle) const {
    return cached(handle) ? definitions_->isDirectory(handle.path()) : handle.isDirectory();
  }

  bool isContainedInDataFolder(const std::string& path) const {
    return definitions_ ? definitions_->isContainedInDataFolder(path) : PackFileAccess::isContainedInDataFolder(path);
  }

  // A handle found on disk: not a symbolic link itself.
  bool isPlainExisting(const fw::FileHandle& handle) const { return exists(handle) && !isSymbolicLink(handle); }

  // A path with a data folder in it must also pass the containment walk, which catches a link
  // among the parent folders that the test on the file itself misses.
  bool isUsableDownloaded(const fw::FileHandle& handle) const {
    if (!isPlainExisting(handle)) return false;
    std::string path = handle.filePath();
    if (PackFileAccess::packRelativePath(path) && fw::Application::hasCurrent()) {
      return isContainedInDataFolder(path);
    }
    return true;
  }

  bool isExistingFolder(const std::optional<std::string>& path) const {
    if (!path || path->empty()) return false;
    fw::FileHandle h(*path, fw::FileType::Absolute, {});
    return exists(h) && isDirectory(h);
  }

  PackFileResolver::Handle findInBasePack(const std::string& base, int packNumber, const std::string& rest) const {
    fw::FileHandle folder = PackFileAccess::open(base).child("pack" + std::to_string(packNumber));
    if (!exists(folder)) return std::nullopt;
    for (const auto& candidate : PackFileResolver::nameCandidates(rest)) {
      fw::FileHandle file = folder.child(candidate);
      if (isUsableDownloaded(file)) return file;
    }
    return std::nullopt;
  }

 private:
  // An absolute handle's path is its file's.
  bool cached(const fw::FileHandle& handle) const {
    // The definition set is asked by path alone, so other handle types must bypass it: an internal
    // "pack1/a.png" is not the disk file of that path.
    return definitions_ != nullptr && handle.type() == fw::FileType::Absolute;
  }

  PackDefinitionSet* definitions_;
};

PackFileResolver::Handle resolveWith(const Checks& checks, const std::string& baseFolder, const std::string& fileName,
                                     int packId);

fw::FileHandle internalFile(const std::string& path) { return fw::Application::current().getFiles().internal(path); }

}  // namespace

PackFileResolver::State& PackFileResolver::state() {
  static State s;
  return s;
}

void PackFileResolver::clearIndexes() { state() = State(); }

std::string PackFileResolver::normalizePath(const std::optional<std::string>& text) {
  if (!text) return {};
  std::string out = *text;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

// Expects a normalised name: "\a.png" is not absolute here but "/a.png" is. "C:/a" counts as
// absolute, "C:a" does not.
bool PackFileResolver::isAbsolutePath(const std::string& text) {
  // Matched by hand: names come from downloaded files and may be very long.
  // ASCII letters only: std::isalpha would follow the locale.
  char c = text.empty() ? '\0' : text[0];
  bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  bool drive = text.size() >= 3 && letter && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
  return text.starts_with("/") || drive;
}

bool PackFileResolver::isExistingFolder(const std::optional<std::string>& path) {
  return Checks(nullptr).isExistingFolder(path);
}

// For "hero.2.png" the result is that name, then "hero.4.png", "hero.2.png" and "hero.1.png";
// "hero.png" gives the same three after itself. Names without a lower-case ".png" ending yield
// just themselves. The order is one of preference, since the lookups stop at the first match.
std::vector<std::string> PackFileResolver::nameCandidates(const std::string& name) {
  std::string n = normalizePath(name);
  std::vector<std::string> out{n};
  if (n.ends_with(".png")) {
    // "name.2.png" and "name.png" share the stem "name".
    std::string stem = n.substr(0, n.size() - 4);
    size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
    // Digits are cut only behind a dot: "hero12.png" keeps its stem "hero12" and goes on to
    // "hero12.4.png".
    if (digits < stem.size() && digits > 0 && stem[digits - 1] == '.') stem.resize(digits - 1);
    out.push_back(stem + ".4.png");
    out.push_back(stem + ".2.png");
    out.push_back(stem + ".1.png");
  }
  return out;
}

PackFileResolver::Handle PackFileResolver::findInBasePack(const std::string& base, int packNumber,
                                                          const std::string& rest) {
  return Checks(nullptr).findInBasePack(base, packNumber, rest);
}

void PackFileResolver::buildFolderIndex(const std::string& base) {
  State& s = state();
  // One base is indexed at a time. Files that arrive after the build stay unknown until the index
  // is cleared or another base is asked for.
  if (s.folderIndex && s.folderIndexBase == base) return;
  // Set before the folders are listed, so a base without images leaves an empty index that is not
  // built again on each lookup.
  s.folderIndex.emplace();
  s.folderIndexBase = base;
  fw::FileHandle root = PackFileAccess::open(base);
  for (const auto& folder : root.list()) {
    if (!folder.isDirectory() || folder.isSymbolicLink() || !folder.name().starts_with("pack")) continue;
    for (const auto& file : folder.list()) {
      if (file.isDirectory() || file.isSymbolicLink()) continue;
      if (fw::TextUtil::toLowerAscii(file.extension()) != "png") continue;
      std::string key = fw::TextUtil::toLowerAscii(file.name());
      CollectionUtils::getOrCreate(*s.folderIndex, key, Factory<PathList>(&PackFileResolver::newPathList))
          .push_back(file);
    }
  }
}

PackFileResolver::Handle PackFileResolver::findByFileName(const std::string& base, const std::string& fileName) {
  buildFolderIndex(base);
  const auto& index = *state().folderIndex;
  auto it = index.find(fw::TextUtil::toLowerAscii(fileName));
  if (it == index.end() || it->second.empty()) return std::nullopt;
  // Several packs may hold the same name; the first in listing order wins, whatever pack number
  // the definition gave.
  return it->second.front();
}

PackFileResolver::Handle PackFileResolver::findInInternalPack(int packNumber, const std::string& rest) {
  for (const auto& candidate : nameCandidates(rest)) {
    fw::FileHandle file = internalFile("pack" + std::to_string(packNumber) + "/" + candidate);
    if (file.exists()) return file;
  }
  return std::nullopt;
}

void PackFileResolver::buildAssetIndex() {
  State& s = state();
  if (s.assetIndex && s.assetIndexSource == kAssetIndexFile) return;
  // An index file that is missing or fails midway also counts as built; later lookups do not
  // retry.
  s.assetIndex.emplace();
  s.assetIndexSource = kAssetIndexFile;
  try {
    fw::FileHandle file = internalFile(kAssetIndexFile);
    if (!file.exists()) return;
    std::istringstream in(file.readString());
    std::string line;
    while (std::getline(in, line)) {
      std::string path = fw::TextUtil::trim(normalizePath(line));
      if (path.empty() || !path.ends_with(".png") || !path.starts_with("pack")) continue;
      auto slash = path.find_last_of('/');
      std::string key = fw::TextUtil::toLowerAscii(slash == std::string::npos ? path : path.substr(slash + 1));
      (*s.assetIndex)[key].push_back(path);
    }
  } catch (const std::exception&) {
    // Keeps what was read.
  }
}

PackFileResolver::Handle PackFileResolver::findInAssetIndex(const std::string& fileName) {
  buildAssetIndex();
  const auto& index = *state().assetIndex;
  auto it = index.find(fw::TextUtil::toLowerAscii(fileName));
  if (it == index.end() || it->second.empty()) return std::nullopt;
  fw::FileHandle file = internalFile(it->second.front());
  if (file.exists()) return file;
  return std::nullopt;
}

const PackFileResolver::Handle& PackFileResolver::resolve(PackDefinitionSet& definitions, const std::string& baseFolder,
                                                          const std::string& fileName, int packId) {
  std::string pack = std::to_string(packId);
  // All three arguments go into the key, because the same name can lead to another file under
  // another pack or base.
  return definitions.remember<Handle>(PackDefinitionSet::lookupKey({"PackFileResolver", baseFolder, fileName, pack}),
                                      [&] { return resolveWith(Checks(&definitions), baseFolder, fileName, packId); });
}

PackFileResolver::Handle PackFileResolver::resolve(const std::string& baseFolder, const std::string& fileName,
                                                   int packId) {
  return resolveWith(Checks(nullptr), baseFolder, fileName, packId);
}

namespace {

PackFileResolver::Handle resolveWith(const Checks& checks, const std::string& baseFolder, const std::string& fileName,
                                     int packId) {
  using R = PackFileResolver;
  std::string name = R::normalizePath(fileName);
  // Must come before the name is joined to any folder below, since the internal lookups ask only
  // whether the file exists.
  if (name.find('\0') != std::string::npos || PackDefinitions::hasParentComponent(name)) return std::nullopt;

  if (R::isAbsolutePath(name)) {
    // Containment is settled before the file or its neighbours are tried; an absolute name that
    // finds nothing ends here and does not fall through to the packs.
    if (!checks.isContainedInDataFolder(name)) return std::nullopt;
    fw::FileHandle handle = PackFileAccess::open(name);
    if (checks.isPlainExisting(handle)) return handle;
    fw::FileHandle folder = handle.parent();
    for (const auto& candidate : R::nameCandidates(handle.name())) {
      fw::FileHandle sibling = folder.child(candidate);
      if (checks.isUsableDownloaded(sibling)) return sibling;
    }
    return std::nullopt;
  }

  int pack = packId;
  std::string rest = name;
  if (name.starts_with("pack")) {
    size_t end = 4;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
    // With packId 3, "pack12/ui/a.png" becomes pack 12 and rest "ui/a.png". "pack/a.png" and
    // "pack12" lack the digits or the slash and keep pack 3 and the whole name.
    if (end > 4 && end < name.size() && name[end] == '/') {
      try {
        pack = std::stoi(name.substr(4, end - 4));
        rest = name.substr(end + 1);
      } catch (const std::exception&) {
        // The digits do not fit an int, as in "pack99999999999/a.png".
        return std::nullopt;
      }
    }
  }
  auto slash = rest.find_last_of('/');
  std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);

  if (checks.isExistingFolder(baseFolder)) {
    // The pack lookups use the rest with its sub-folders; the two indexes know bare file names
    // only and can return a file from another folder or pack, so each comes after the exact lookup
    // of its own kind.
    if (auto found = checks.findInBasePack(baseFolder, pack, rest)) return found;
    if (auto found = R::findByFileName(baseFolder, file)) return found;
  }
  if (auto found = R::findInInternalPack(pack, rest)) return found;
  return R::findInAssetIndex(file);
}

}  // namespace

}  // namespace velmar
