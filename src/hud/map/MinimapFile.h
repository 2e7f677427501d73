#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/AtomicFileWriter.h"
#include "framework/core/FileHandle.h"
#include "hud/map/ExplorationMap.h"

namespace velmar {

// One character's exploration file under "VELMAR/map/" in local storage:
// the name, the byte layout and the safe rewrite.
//
// Layout (little-endian): marker 0xFFFF, a signed 32-bit count, then per
// record x and y (16 bits each), floor and palette index (a byte each).
// The older layout starts with a 16-bit count instead of the marker.
class MinimapFile {
 public:
  static constexpr const char* kTag = "Minimap";
  static constexpr const char* kFolder = "VELMAR/map";
  static constexpr const char* kLegacyName = "minimap_progress.dat";
  static constexpr size_t kRecordSize = ExplorationMap::kPackedRecordSize;
  // Records are read this many at a time, into a buffer that stays in the
  // caches while the map takes them.
  static constexpr size_t kRecordsPerRead = 8192;
  // Keeps the file name within what file systems allow (255 bytes).
  static constexpr size_t kMaxFilteredLength = 200;

  enum class LoadResult {
    NoFile,      // nothing stored yet (or too short to mean anything)
    Ignored,     // a marker without its count: left as it is
    Loaded,
    ReadFailed,  // the file is there but could not be read
  };

  // "minimap_" + the name's letters and digits + "_" + hash + ".dat"; none
  // when no letter or digit remains. Nothing of the raw name reaches it.
  static std::optional<std::string> fileNameFor(std::string_view characterName);
  // Letters and digits of the name, each lower-cased on its own.
  static std::string filteredName(std::string_view characterName);
  // The 16-bit hash of the whole name lower-cased in the root locale, in
  // lower-case hexadecimal without leading zeros.
  static std::string nameHash(std::string_view characterName);

  static std::vector<uint8_t> encode(const ExplorationMap& map);

  // folder: the map folder in local storage.
  MinimapFile(fw::FileHandle folder, std::string_view characterName, fw::AtomicFileWriter writer = {});

  bool hasName() const { return file_.has_value(); }
  const std::optional<fw::FileHandle>& file() const { return file_; }

  // Gives the shared legacy map to this character when it has no file yet:
  // copied, the legacy file renamed ".imported", a line on standard output.
  // Failures are ignored.
  bool importLegacy() const;
  // Imports the legacy map if due, then replaces the map's entries with the
  // file's records. A read that fails part-way leaves the map empty.
  LoadResult load(ExplorationMap& map) const;
  // Replaces the file through AtomicFileWriter, so a failed write or a
  // power cut leaves the old file whole. False (logged) on failure.
  bool write(const ExplorationMap& map) const;

 private:
  struct Layout {
    size_t first;  // offset of the first record
    size_t count;  // whole records to read
  };
  static constexpr size_t kHeaderSize = 6;
  // header: the file's first min(size, kHeaderSize) bytes.
  static std::optional<Layout> layoutOf(const uint8_t* header, size_t size);
  LoadResult readRecords(const std::filesystem::path& path, ExplorationMap& map) const;

  fw::FileHandle folder_;
  std::optional<fw::FileHandle> file_;
  fw::AtomicFileWriter writer_;
};

}  // namespace velmar
