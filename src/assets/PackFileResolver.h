#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/FileHandle.h"

namespace velmar {
class PackDefinitionSet;
}

namespace velmar {

// Turns a file name written in a pack definition into an existing file:
// the downloaded pack first, then any downloaded pack folder by file name
// (images only), then the internal pack, then the internal index
// "assets.txt". Names from definitions never reach outside the data
// folder: absolute names must lie in it, ".." and NUL are refused; only
// internal files are found elsewhere. Render thread only.
class PackFileResolver {
 public:
  using Handle = std::optional<fw::FileHandle>;
  using PathList = std::vector<fw::FileHandle>;

  static Handle resolve(const std::string& baseFolder, const std::string& fileName, int packId);
  // The same, looked up once for every loader of one load.
  static const Handle& resolve(PackDefinitionSet& definitions, const std::string& baseFolder,
                               const std::string& fileName, int packId);

  static std::string normalizePath(const std::optional<std::string>& text);
  static bool isAbsolutePath(const std::string& text);
  static bool isExistingFolder(const std::optional<std::string>& path);
  static std::vector<std::string> nameCandidates(const std::string& name);

  static Handle findInBasePack(const std::string& base, int packNumber, const std::string& rest);
  static Handle findByFileName(const std::string& base, const std::string& fileName);
  static Handle findInInternalPack(int packNumber, const std::string& rest);
  static Handle findInAssetIndex(const std::string& fileName);

  static void buildFolderIndex(const std::string& base);
  static void buildAssetIndex();
  static PathList newPathList() { return {}; }

  // Forgets both indexes (a new run, or tests).
  static void clearIndexes();

 private:
  struct State {
    std::optional<std::map<std::string, PathList>> folderIndex;
    std::string folderIndexBase;
    std::optional<std::map<std::string, std::vector<std::string>>> assetIndex;
    std::string assetIndexSource;
  };
  static State& state();
};

}  // namespace velmar
