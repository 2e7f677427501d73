#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "assets/PackStore.h"
#include "framework/core/FileHandle.h"

namespace velmar {

// Opens files under the data folder so that enciphered pack files are
// deciphered while they are read. Audio files are never wrapped.
class PackFileAccess {
 public:
  // The absolute handle for path, wrapped.
  static fw::FileHandle open(const std::string& absolutePath);
  // Handles under the data folder get the pack read filter; others, and
  // audio files, come back unchanged.
  static fw::FileHandle wrap(const fw::FileHandle& handle);
  // The path relative to the data folder ("" for the folder itself), or
  // none when the path is not under it.
  static std::optional<std::string> packRelativePath(const std::string& path);
  static bool isAudioFile(const std::string& path);
  // The data folder of the current application's local storage.
  static std::filesystem::path dataFolder();
  // A file named by a pack definition: inside the data folder (normalised,
  // no link on the way) and without NUL bytes.
  static bool isContainedInDataFolder(const std::string& absolutePath);
  static bool isContainedInDataFolder(const std::string& absolutePath, const PackStore::LinkStatus& linkStatus);
};

}  // namespace velmar
