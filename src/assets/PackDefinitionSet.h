#pragma once

#include <any>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "framework/core/FileHandle.h"

namespace velmar {

// The definition files of one load or reload: listed once and each parsed
// at most once, the document handed to every loader that reads the file.
// A file that fails to read or parse fails again, with the same error, for
// every loader that asks, so each loader still logs and skips it on its
// own. Used by one thread at a time.
class PackDefinitionSet {
 public:
  explicit PackDefinitionSet(std::string base);

  const std::string& base() const { return base_; }
  // PackDefinitions::listFiles and listFilesSorted of the base.
  const std::vector<PackDefinitions::File>& files();
  const std::vector<PackDefinitions::File>& sortedFiles();

  // The parsed file; throws what reading or parsing it threw.
  const PackDocument& document(const fw::FileHandle& file);
  // Files parsed (or failed) so far.
  size_t parsedCount() const { return documents_.size(); }

  // What find() gives for key, found once for every loader of this load:
  // the sheets a file names are looked up by several loaders with the same
  // rule, each lookup asking the file system again. A find that threw
  // throws the same again. The key names the rule and every input it reads
  // (see lookupKey); T is the same for every use of one rule.
  template <typename T, typename Find>
  const T& remember(const std::string& key, Find&& find);
  static std::string lookupKey(std::initializer_list<std::string_view> parts);
  // PackDefinitions::isSafeExistingFile, asked of the file system once per path.
  bool isSafeExistingFile(const std::string& absolutePath);
  // That as the check sheet lookups take; valid as long as the set.
  PackDefinitions::SafeFileCheck safeFileCheck();
  // PackFileAccess::isContainedInDataFolder of an absolute path, worked out
  // once per load: every downloaded sheet is checked, by every loader that
  // finds it.
  bool isContainedInDataFolder(const std::string& absolutePath);
  // FileHandle's exists, isSymbolicLink and isDirectory of an absolute
  // path, asked of the file system once per load: every lookup tries the
  // same base and pack folders first.
  bool exists(const std::string& absolutePath);
  // symlink_status of an absolute path, asked once per load: the data
  // folder and each pack folder are on the way to every sheet checked.
  std::filesystem::file_status linkStatus(const std::filesystem::path& absolutePath);
  // That as the containment checks take it; valid as long as the set.
  PackStore::LinkStatus linkStatusCheck();
  bool isSymbolicLink(const std::string& absolutePath);
  bool isDirectory(const std::string& absolutePath);

 private:
  struct Parsed {
    std::unique_ptr<PackDocument> document;
    std::exception_ptr failure;
  };

  std::string base_;
  std::optional<std::vector<PackDefinitions::File>> files_;
  std::optional<std::vector<PackDefinitions::File>> sortedFiles_;
  // By the normal form of the path, so that two spellings of one file share it.
  std::map<std::string, Parsed> documents_;
  // Each path as the loaders spell it: the normal form is worked out once.
  std::unordered_map<std::string, Parsed*> byPath_;
  struct Remembered {
    std::any value;
    std::exception_ptr failure;
  };
  std::unordered_map<std::string, Remembered> remembered_;
  struct PathFacts {
    // symlink_status(path) (exists and isSymbolicLink), and whether it failed.
    std::optional<std::filesystem::file_status> link;
    bool linkFailed = false;
    std::optional<bool> directory;
    std::optional<bool> safeExisting;
    std::optional<bool> contained;
  };
  PathFacts& linkFacts(const std::string& absolutePath);
  std::unordered_map<std::string, PathFacts> paths_;
};

template <typename T, typename Find>
const T& PackDefinitionSet::remember(const std::string& key, Find&& find) {
  auto [entry, added] = remembered_.try_emplace(key);
  Remembered& remembered = entry->second;
  if (added) {
    try {
      remembered.value = T(std::forward<Find>(find)());
    } catch (...) {
      remembered.failure = std::current_exception();
    }
  }
  if (remembered.failure) std::rethrow_exception(remembered.failure);
  return std::any_cast<const T&>(remembered.value);
}

}  // namespace velmar
