/*
 * Caches what one load learns about its definition files and paths, so loaders sharing the set get
 * the same answers. A document request goes from the spelled path to its normal form and parses on
 * the first miss, keeping either the document or the exception. Path questions share one record
 * per spelling, filled field by field as they are asked. Nothing is refreshed, so a change on disk
 * shows up only in a new set.
 */
#include "assets/PackDefinitionSet.h"

#include <utility>

#include "assets/PackFileAccess.h"

namespace velmar {

PackDefinitionSet::PackDefinitionSet(std::string base) : base_(std::move(base)) {}

const std::vector<PackDefinitions::File>& PackDefinitionSet::files() {
  if (!files_) files_ = PackDefinitions::listFiles(base_);
  return *files_;
}

const std::vector<PackDefinitions::File>& PackDefinitionSet::sortedFiles() {
  // sortFiles takes its list by value, so files() keeps the listing order.
  if (!sortedFiles_) sortedFiles_ = PackDefinitions::sortFiles(files());
  return *sortedFiles_;
}

const PackDocument& PackDefinitionSet::document(const fw::FileHandle& file) {
  std::string path = file.filePath();
  auto known = byPath_.find(path);
  Parsed* parsed = known == byPath_.end() ? nullptr : known->second;
  if (parsed == nullptr) {
    // "a/./1.xml" and "a/1.xml" meet here in one entry. A std::map never moves its entries, so the
    // pointers kept in byPath_ stay valid as documents are added.
    auto [entry, added] = documents_.try_emplace(std::filesystem::path(path).lexically_normal().string());
    parsed = &entry->second;
    byPath_.emplace(std::move(path), parsed);
    if (added) {
      try {
        parsed->document = PackDocument::read(file);
      } catch (...) {
        // The failed entry stays in the map, so the next request rethrows instead of reading
        // again.
        parsed->failure = std::current_exception();
      }
    }
  }
  if (parsed->failure) std::rethrow_exception(parsed->failure);
  return *parsed->document;
}

bool PackDefinitionSet::isSafeExistingFile(const std::string& absolutePath) {
  // The calls below may add paths to paths_ while this reference is held. That works because an
  // unordered_map keeps references to its elements through a rehash; an iterator would not
  // survive.
  std::optional<bool>& safe = paths_[absolutePath].safeExisting;
  if (!safe) {
    safe = PackDefinitions::isSafeExistingFileBy(absolutePath, linkStatusCheck(),
                                                 [this](const std::string& path) { return isContainedInDataFolder(path); });
  }
  return *safe;
}

bool PackDefinitionSet::isContainedInDataFolder(const std::string& absolutePath) {
  std::optional<bool>& contained = paths_[absolutePath].contained;
  // An empty optional means not asked yet, so a false answer is remembered as well.
  if (!contained) contained = PackFileAccess::isContainedInDataFolder(absolutePath, linkStatusCheck());
  return *contained;
}

PackDefinitions::SafeFileCheck PackDefinitionSet::safeFileCheck() {
  return [this](const std::string& absolutePath) { return isSafeExistingFile(absolutePath); };
}

PackDefinitionSet::PathFacts& PackDefinitionSet::linkFacts(const std::string& absolutePath) {
  PathFacts& facts = paths_[absolutePath];
  if (!facts.link) {
    std::error_code ec;
    facts.link = std::filesystem::symlink_status(absolutePath, ec);
    facts.linkFailed = static_cast<bool>(ec);
  }
  return facts;
}

bool PackDefinitionSet::exists(const std::string& absolutePath) {
  const PathFacts& facts = linkFacts(absolutePath);
  // std::filesystem::exists is true for a status of unknown type, so the error flag must be tested
  // too.
  return std::filesystem::exists(*facts.link) && !facts.linkFailed;
}

std::filesystem::file_status PackDefinitionSet::linkStatus(const std::filesystem::path& absolutePath) {
  const PathFacts& facts = linkFacts(absolutePath.string());
  // A status that could not be read counts as no file, as on disk.
  return facts.linkFailed ? std::filesystem::file_status(std::filesystem::file_type::none) : *facts.link;
}

PackStore::LinkStatus PackDefinitionSet::linkStatusCheck() {
  return [this](const std::filesystem::path& absolutePath) { return linkStatus(absolutePath); };
}

bool PackDefinitionSet::isSymbolicLink(const std::string& absolutePath) {
  return std::filesystem::is_symlink(*linkFacts(absolutePath).link);
}

bool PackDefinitionSet::isDirectory(const std::string& absolutePath) {
  PathFacts& facts = paths_[absolutePath];
  if (!facts.directory) {
    std::error_code ec;
    // This follows links, unlike linkFacts, so a link to a folder is both a directory and a
    // symbolic link here. An error is remembered as false.
    facts.directory = std::filesystem::is_directory(absolutePath, ec);
  }
  return *facts.directory;
}

std::string PackDefinitionSet::lookupKey(std::initializer_list<std::string_view> parts) {
  // Room for each part, its length (at most 20 digits) and ':' at once.
  size_t length = 0;
  for (std::string_view part : parts) length += part.size() + 21;
  std::string key;
  key.reserve(length);
  // Each part after its length, so that no two lists give one key.
  for (std::string_view part : parts) {
    // {"ab", "c"} gives "2:ab1:c" and {"a", "bc"} gives "1:a2:bc", though the joined text is the
    // same.
    key += std::to_string(part.size());
    key += ':';
    key += part;
  }
  return key;
}

}  // namespace velmar
