// Loads arbitrary bytes as a character's exploration file. The load never
// takes more records than the bytes hold, and what was loaded is written
// and read back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "hud/map/ExplorationMap.h"
#include "hud/map/MinimapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsupport::FuzzApplication world("minimap");
  static bool quiet = (fuzzsupport::silenceLog(), true);
  (void)quiet;
  const fw::FileHandle folder(velmar::MinimapFile::kFolder, fw::FileType::Local, world.localRoot());
  const velmar::MinimapFile file(folder, "Fuzzer");
  std::filesystem::create_directories(file.file()->file().parent_path());
  fuzzsupport::writeBytes(file.file()->file(), data, size);

  velmar::ExplorationMap loaded([](int) { return -1; });
  const velmar::MinimapFile::LoadResult result = file.load(loaded);
  const size_t wholeRecords = size >= 2 ? (size - 2) / velmar::MinimapFile::kRecordSize : 0;
  if (loaded.size() > wholeRecords) std::abort();
  if (result != velmar::MinimapFile::LoadResult::Loaded && loaded.size() != 0) std::abort();

  if (!file.write(loaded)) std::abort();
  velmar::ExplorationMap again([](int) { return -1; });
  if (file.load(again) != velmar::MinimapFile::LoadResult::Loaded) std::abort();
  if (!std::ranges::equal(again.entries(), loaded.entries())) std::abort();
  return 0;
}
