#pragma once

#include <cstdint>
#include <optional>

#include "hud/map/MinimapFile.h"

namespace velmar {

// When the exploration file is written: on changes, at most once per 4 s
// of monotonic time (the first save of a HUD is always due), and at once
// on leaving. A failed write keeps the changes pending; a file that could
// not be read is never overwritten by this HUD.
class MinimapStore {
 public:
  static constexpr int64_t kSaveSpacingNanos = 4'000'000'000;

  explicit MinimapStore(MinimapFile file) : file_(std::move(file)) {}

  MinimapFile::LoadResult load(ExplorationMap& map);
  void markDirty() { dirty_ = true; }
  bool isDirty() const { return dirty_; }
  bool isSavingDisabled() const { return savingDisabled_; }
  const MinimapFile& file() const { return file_; }

  // Each returns true when the file was written.
  bool saveIfDue(const ExplorationMap& map);
  bool saveNow(const ExplorationMap& map);

 private:
  bool write(const ExplorationMap& map);

  MinimapFile file_;
  bool dirty_ = false;
  bool savingDisabled_ = false;
  std::optional<int64_t> lastSaveNanos_;
};

}  // namespace velmar
