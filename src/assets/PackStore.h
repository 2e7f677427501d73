#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "assets/Properties.h"
#include "framework/core/FileSystemCalls.h"

namespace velmar {

// The on-device store of downloaded packs: the data folder "VELMAR" in the
// local storage, one folder "pack" + N per complete pack (pack 4 one level
// deeper, in named sub-folders), "pack" + N + ".tmp" while a pack is being
// received, the ".complete" marker and the version table "packs.properties".
//
// Names that come from the server never leave the data folder: paths are
// checked on their normalised form ("\" counts as a separator), NUL bytes
// and ".." are refused, and symbolic links are neither followed nor
// created through.
class PackStore {
 public:
  static constexpr const char* kFolderName = "VELMAR";
  static constexpr const char* kVersionsFile = "packs.properties";
  static constexpr const char* kVersionsComment = "Packs VELMAR";
  static constexpr const char* kMarker = ".complete";
  static constexpr const char* kTempSuffix = ".tmp";
  // Remembers which named sub-folder of "pack4" the stored version belongs to.
  static constexpr const char* kPack4FolderKey = "pack4.folder";

  using Renamer = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
  // symlink_status of a path, from the file system or from what one load
  // has already asked of it.
  using LinkStatus = std::function<std::filesystem::file_status(const std::filesystem::path& path)>;
  static std::filesystem::file_status linkStatusOnDisk(const std::filesystem::path& path);

  // The data folder itself; nothing is created.
  explicit PackStore(std::filesystem::path dataFolder);

  // The data folder of a local storage root.
  static std::filesystem::path dataFolderUnder(const std::filesystem::path& localRoot);

  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  std::filesystem::path versionsFile() const { return dataFolder_ / kVersionsFile; }

  // Creates the data folder with its parents; false on failure.
  bool createDataFolder() const;

  Properties& versions() { return versions_; }
  const Properties& versions() const { return versions_; }
  // Reads "packs.properties" (a missing file is an empty table). On failure
  // the failure is logged and the table is left as it was.
  bool loadVersions();
  // Rewrites the whole file through AtomicFileWriter. False (logged) on
  // failure, with the system's reason in reason when given.
  bool saveVersions(std::error_code* reason = nullptr);
  // The stored value of key as a decimal integer; none when absent or not a number.
  std::optional<int64_t> storedVersion(const std::string& key) const;

  std::filesystem::path packFolder(int number) const;
  // "pack4" / name, or none when name is not one plain folder name.
  std::optional<std::filesystem::path> pack4Folder(std::string_view name) const;
  static std::filesystem::path tempFolderFor(const std::filesystem::path& finalFolder);

  // One plain folder name: not empty, no "/" or "\", no NUL, not "." or "..".
  static bool isSafeFolderName(std::string_view name);
  // base + relative when it stays inside base: not absolute, no "..", no NUL;
  // "\" is a separator. base must lie in the data folder.
  std::optional<std::filesystem::path> containedPath(const std::filesystem::path& base,
                                                     std::string_view relative) const;
  // True when path lies in the data folder (lexically) and no existing
  // component below the data folder is a symbolic link.
  bool isInsideDataFolder(const std::filesystem::path& path) const;
  bool isInsideDataFolder(const std::filesystem::path& path, const LinkStatus& linkStatus) const;
  // Creates folder and its missing parents below the data folder, refusing
  // to pass through a symbolic link or a file, and refusing before any
  // folder is made a path the file system could not hold. When a folder
  // cannot be created the system's reason goes to reason, if given.
  bool makeFolders(const std::filesystem::path& folder, std::error_code* reason = nullptr) const;
  // The path fits the file system of the data folder: no longer than its
  // PATH_MAX and no name in it longer than its NAME_MAX.
  bool fitsFileSystem(const std::filesystem::path& path) const;

  // Deletes a file, a link (never its target) or a folder with everything
  // in it. Failures are not reported.
  static void deleteRecursively(const std::filesystem::path& path);
  // Sum of the lengths of the regular files at any depth (links not followed);
  // sizeOfVisibleFiles skips names that begin with ".". 0 when not listable.
  static int64_t sizeOfAllFiles(const std::filesystem::path& folder);
  static int64_t sizeOfVisibleFiles(const std::filesystem::path& folder);
  // A real folder (not a link).
  static bool isRealFolder(const std::filesystem::path& path);
  static bool hasMarker(const std::filesystem::path& folder);

  // Pack N is complete, of size S, and stored as version V. For pack 4 the
  // remembered named sub-folder is the one tested.
  bool isPackCurrent(int number, int64_t version, int64_t size) const;
  // The folder "pack3" is of size S and the stored "dict" + id is V.
  bool isDictionaryCurrent(int id, int64_t version, int64_t size) const;
  // The folder exists and is of size S.
  bool isFolderCurrent(const std::string& name, int64_t size) const;
  // The folder "pack5" is of size S and the stored "sound" + name is V.
  bool isSoundCurrent(const std::string& name, int64_t version, int64_t size) const;

  // Moves a finished temporary folder to its final place; throws on failure.
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) const;
  // Tests replace the rename to see how a failed move is handled.
  void setRenamer(Renamer renamer) { renamer_ = std::move(renamer); }

  // Writes the empty marker into folder; false on failure.
  static bool writeMarker(const std::filesystem::path& folder);

  // The calls every file of the store is written with; tests stand in a
  // disk that fails.
  const std::shared_ptr<fw::FileSystemCalls>& fileSystemCalls() const { return calls_; }
  void setFileSystemCalls(std::shared_ptr<fw::FileSystemCalls> calls) { calls_ = std::move(calls); }

 private:
  std::filesystem::path dataFolder_;
  std::shared_ptr<fw::FileSystemCalls> calls_ = fw::FileSystemCalls::system();
  Properties versions_;
  Renamer renamer_;
};

}  // namespace velmar
