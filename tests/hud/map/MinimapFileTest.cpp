/*
 * Checks how explored tiles are written to and read from one file per character. MinimapFile
 * derives the file name and handles the bytes; MinimapStore sits on top and decides whether a save
 * happens, from its dirty mark, the time since the last save and the result of load(). Tests run
 * in a temporary folder of their own; the helpers at the top build byte layouts by hand, so that
 * loading can be checked against files no save would produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FailingFileSystemCalls.h"
#include "TempDir.h"
#include "framework/core/Clock.h"
#include "framework/core/FileHandle.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "hud/map/MinimapFile.h"
#include "hud/map/MinimapStore.h"

namespace velmar::test {
namespace {

namespace fs = std::filesystem;

std::string hex16(const std::string& lowerName) {
  char out[8];
  // Masks to the low 16 bits after the cast to unsigned, so a negative hash is fine too. Without
  // padding a hash of 0x12340061 gives 61.
  std::snprintf(out, sizeof out, "%x", static_cast<unsigned>(fw::TextUtil::javaHash(lowerName)) & 0xFFFFu);
  return out;
}

std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

void appendRecord(std::vector<uint8_t>& out, int x, int y, int floor, int index) {
  // Low byte first, so 40000, which is 0x9C40, is stored as 0x40, 0x9C. A record takes six bytes.
  for (int v : {x & 0xFF, (x >> 8) & 0xFF, y & 0xFF, (y >> 8) & 0xFF, floor, index}) out.push_back(static_cast<uint8_t>(v));
}

// The declared count and the number of records are separate so that tests can make them disagree.
// A count of -7 is stored as F9 FF FF FF after the marker of two FF bytes.
std::vector<uint8_t> markedFile(int32_t count, int records) {
  std::vector<uint8_t> out = bytesOf({0xFF, 0xFF});
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i)));
  for (int i = 0; i < records; ++i) appendRecord(out, 100 + i, 200, 7, 1 + i % 11);
  return out;
}

std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  // directory_iterator throws for a missing folder; here that simply counts as no files.
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

class MinimapFileTest : public ::testing::Test {
 protected:
  fw::FileHandle folder() const { return fw::FileHandle(MinimapFile::kFolder, fw::FileType::Local, root.path()); }
  fs::path folderPath() const { return root.path() / MinimapFile::kFolder; }
  MinimapFile fileFor(const std::string& name) const { return MinimapFile(folder(), name); }
  // Only for names with a letter or digit that can be kept: fileNameFor() gives nullopt otherwise,
  // and that must not be dereferenced.
  fs::path pathFor(const std::string& name) const { return folderPath() / *MinimapFile::fileNameFor(name); }

  TempDir root{"velmar-minimap"};
};

TEST_F(MinimapFileTest, FileNamesKeepOnlyLettersAndDigitsAndHashTheWholeName) {
  EXPECT_EQ(MinimapFile::fileNameFor("Alice"), MinimapFile::fileNameFor("ALICE"));
  EXPECT_EQ(MinimapFile::fileNameFor("Alice"), "minimap_alice_" + hex16("alice") + ".dat");
  EXPECT_EQ(MinimapFile::fileNameFor("Al-ice"), "minimap_alice_" + hex16("al-ice") + ".dat");
  // Both names keep the letters alice; without different hashes two characters would share a file.
  EXPECT_NE(hex16("al-ice"), hex16("alice"));
  // The dotted capital I lower-cases on its own to "i"; the whole name in
  // the root locale keeps the combining dot, whatever the user's locale.
  EXPECT_EQ(MinimapFile::fileNameFor("\xC4\xB0van"), "minimap_ivan_" + hex16("i\xCC\x87van") + ".dat");
  EXPECT_EQ(MinimapFile::fileNameFor("\xE0\xB8\xAA\xE0\xB8\xA1"), std::nullopt) << "Thai letters only";
  EXPECT_EQ(MinimapFile::fileNameFor(""), std::nullopt);
  // No leading zeros: a hash below 0x1000 has fewer than four digits.
  for (const std::string name : {"a", "b", "zz", "Q9"}) {
    std::string hash = MinimapFile::nameHash(name);
    EXPECT_FALSE(hash.empty());
    EXPECT_TRUE(hash.size() == 1 || hash[0] != '0') << name << " " << hash;
  }
}

TEST_F(MinimapFileTest, HostileNamesEndInOneFileDirectlyInsideTheMapFolder) {
  // The length of 3 is needed: built from the literal alone, the string would end at the zero byte
  // and be just a.
  const std::string withNul("a\0b", 3);
  for (const std::string& name : {std::string("../x"), std::string("a/b"), std::string("C:\\x"), withNul,
                                 std::string(300, 'k'), std::string("..") + "/" + std::string(250, 'z')}) {
    SCOPED_TRACE(name.substr(0, 20));
    // Starts clean for each name, as the checks below count exactly one file.
    fs::remove_all(root.path() / "VELMAR");
    ExplorationMap map;
    map.record(TilePosition(1, 2, 7), 3);
    MinimapStore store(fileFor(name));
    store.markDirty();
    ASSERT_TRUE(store.saveNow(map));
    std::vector<std::string> inside = filesIn(folderPath());
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(folderPath() / inside[0]));
    // Listing both upper levels shows that no separator or .. in a name put a file beside the map
    // folder or directly under the root.
    EXPECT_EQ(filesIn(root.path()), std::vector<std::string>{"VELMAR"});
    EXPECT_EQ(filesIn(root.path() / "VELMAR"), std::vector<std::string>{"map"});
  }
}

TEST_F(MinimapFileTest, ANameWithoutLettersHasNoFileAndNothingIsWritten) {
  ExplorationMap map;
  map.record(TilePosition(1, 2, 7), 3);
  MinimapStore store(fileFor("\xE0\xB8\xAA\xE0\xB8\xA1-_-"));
  EXPECT_EQ(store.load(map), MinimapFile::LoadResult::NoFile);
  store.markDirty();
  // No name means no file: the save reports failure, and even the folders are not created.
  EXPECT_FALSE(store.saveNow(map));
  EXPECT_FALSE(fs::exists(root.path() / "VELMAR"));
}

struct LoadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  MinimapFile::LoadResult result;
  size_t records;
};

TEST_F(MinimapFileTest, LoadingToleratesShortAndInconsistentFiles) {
  // The old layout has no marker: a two-byte count, low byte first, then the records from offset
  // 2.
  std::vector<uint8_t> oldLayout = bytesOf({2, 0});
  appendRecord(oldLayout, 5, 6, 7, 2);
  appendRecord(oldLayout, 8, 9, 7, 3);
  std::vector<uint8_t> oldLayoutOverstated = oldLayout;
  oldLayoutOverstated[0] = 40;
  // Four records, of which the last repeats (101, 200, 7), so three positions remain.
  std::vector<uint8_t> repeated = markedFile(4, 3);
  appendRecord(repeated, 101, 200, 7, 9);  // the second record's position again
  std::vector<uint8_t> trailing = markedFile(3, 3);
  trailing.push_back(9);
  trailing.push_back(9);
  // The number of records read is the smaller of the count and what the bytes hold: 500 declared
  // with 600 bytes gives 600 / 6 = 100. A negative count falls back to the length, while 0 is
  // taken at its word. A marker without its whole count is Ignored; fewer than two bytes count as
  // NoFile.
  const std::vector<LoadCase> cases = {
      {"marked, 3 records", markedFile(3, 3), MinimapFile::LoadResult::Loaded, 3},
      {"count 500 with 600 bytes of records", markedFile(500, 100), MinimapFile::LoadResult::Loaded, 100},
      {"negative count", markedFile(-7, 4), MinimapFile::LoadResult::Loaded, 4},
      {"count 0 before records", markedFile(0, 4), MinimapFile::LoadResult::Loaded, 0},
      {"a cut record at the end", trailing, MinimapFile::LoadResult::Loaded, 3},
      {"a position twice", repeated, MinimapFile::LoadResult::Loaded, 3},
      {"marker and 2 bytes", bytesOf({0xFF, 0xFF, 3, 0}), MinimapFile::LoadResult::Ignored, 0},
      {"old layout", oldLayout, MinimapFile::LoadResult::Loaded, 2},
      {"old layout overstating its count", oldLayoutOverstated, MinimapFile::LoadResult::Loaded, 2},
      {"1 byte", bytesOf({0xFF}), MinimapFile::LoadResult::NoFile, 0},
      {"empty", {}, MinimapFile::LoadResult::NoFile, 0},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeAll(pathFor("Alice"), c.bytes);
    ExplorationMap map;
    EXPECT_EQ(fileFor("Alice").load(map), c.result);
    EXPECT_EQ(map.size(), c.records);
  }
}

TEST_F(MinimapFileTest, RecordsKeepTheirIndexesAndAnOldLayoutIsRewrittenMarked) {
  std::vector<uint8_t> oldLayout = bytesOf({2, 0});
  appendRecord(oldLayout, 5, 6, 7, 2);
  appendRecord(oldLayout, 8, 9, 3, 200);
  writeAll(pathFor("Alice"), oldLayout);
  ExplorationMap map;
  MinimapStore store(fileFor("Alice"));
  ASSERT_EQ(store.load(map), MinimapFile::LoadResult::Loaded);
  EXPECT_EQ(map.indexAt(5, 6, 7), 2);
  EXPECT_EQ(map.indexAt(8, 9, 3), 200) << "indexes are not checked on load";

  map.record(TilePosition(10, 10, 7), 4);
  store.markDirty();
  ASSERT_TRUE(store.saveNow(map));
  std::vector<uint8_t> saved = readAll(pathFor("Alice"));
  // A header of 6 bytes, the marker and a four-byte count, and 3 records of 6 bytes: the old
  // two-byte header is gone.
  ASSERT_EQ(saved.size(), 6u + 6u * 3u);
  EXPECT_EQ(saved[0], 0xFF);
  EXPECT_EQ(saved[1], 0xFF);
  EXPECT_EQ(saved[2], 3);
}

TEST_F(MinimapFileTest, PositionsFrom32768SurviveASaveAndALoad) {
  ExplorationMap map;
  // Coordinates are unsigned 16-bit numbers in the file; read as signed, 40000 would come back as
  // -25536.
  map.record(TilePosition(40000, 32768, 7), 5);
  map.record(TilePosition(65535, 0, 0), 1);
  MinimapStore store(fileFor("Alice"));
  store.markDirty();
  ASSERT_TRUE(store.saveNow(map));
  ExplorationMap again;
  ASSERT_EQ(fileFor("Alice").load(again), MinimapFile::LoadResult::Loaded);
  EXPECT_EQ(again.indexAt(40000, 32768, 7), 5);
  EXPECT_EQ(again.indexAt(65535, 0, 0), 1);
  EXPECT_EQ(again.size(), 2u);
}

// Records come in pieces of kRecordsPerRead; a repeat in a later piece
// still loses to the first, and the old layout's odd offset splits no record.
TEST_F(MinimapFileTest, AFileOfManyReadsLoadsEveryRecordAndKeepsTheFirstOfRepeats) {
  // Two full reads and a third of 5 records, or 6 with the repeat added below.
  const int records = static_cast<int>(2 * MinimapFile::kRecordsPerRead + 5);
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "marked" : "old layout");
    // The old layout's count overstates and shrinks to the records there are.
    const int count = marked ? records + 1 : 0xFFFE;
    // The count 0xFFFE gives the bytes FE FF. One more would be FF FF, the marker, and the file
    // would be taken for the new layout.
    std::vector<uint8_t> bytes = marked ? markedFile(count, 0) : bytesOf({count & 0xFF, count >> 8});
    for (int i = 0; i < records; ++i) appendRecord(bytes, i % 300, 1000 + i / 300, 7, 1 + i % 11);
    appendRecord(bytes, 0, 1000, 7, 5);  // the first record's position again, in the last read
    writeAll(pathFor("Alice"), bytes);
    ExplorationMap map;
    ASSERT_EQ(fileFor("Alice").load(map), MinimapFile::LoadResult::Loaded);
    EXPECT_EQ(map.size(), static_cast<size_t>(records));
    EXPECT_EQ(map.indexAt(0, 1000, 7), 1) << "the first kept";
    const int last = records - 1;
    EXPECT_EQ(map.indexAt(last % 300, 1000 + last / 300, 7), 1 + last % 11);
  }
}

TEST_F(MinimapFileTest, AOneByteFileIsIgnoredAndOverwritten) {
  writeAll(pathFor("Alice"), bytesOf({7}));
  ExplorationMap map;
  MinimapStore store(fileFor("Alice"));
  // NoFile, unlike ReadFailed, leaves saving allowed; the new file has 6 + 6 = 12 bytes.
  EXPECT_EQ(store.load(map), MinimapFile::LoadResult::NoFile);
  map.record(TilePosition(1, 1, 7), 2);
  store.markDirty();
  ASSERT_TRUE(store.saveNow(map));
  EXPECT_EQ(readAll(pathFor("Alice")).size(), 12u);
}

TEST_F(MinimapFileTest, AFileThatCannotBeReadIsLoggedAndNeverOverwritten) {
  // A directory where the file should be: it exists but reading fails.
  fs::create_directories(pathFor("Alice"));
  // The file inside shows later that the directory was not removed or replaced.
  writeAll(pathFor("Alice") / "keep", bytesOf({1, 2, 3}));
  fw::ScopedLogCapture log;
  ExplorationMap map;
  MinimapStore store(fileFor("Alice"));
  EXPECT_EQ(store.load(map), MinimapFile::LoadResult::ReadFailed);
  EXPECT_TRUE(log.contains("Minimap", "cannot read"));
  map.record(TilePosition(1, 1, 7), 2);
  store.markDirty();
  // After ReadFailed the store refuses both kinds of save, since writing would replace progress
  // that may still be there.
  EXPECT_FALSE(store.saveNow(map));
  EXPECT_FALSE(store.saveIfDue(map));
  EXPECT_TRUE(fs::is_directory(pathFor("Alice")));
  EXPECT_EQ(readAll(pathFor("Alice") / "keep").size(), 3u);
  EXPECT_FALSE(fs::exists(folderPath() / (*MinimapFile::fileNameFor("Alice") + ".tmp")));
}

TEST_F(MinimapFileTest, TheSharedLegacyMapGoesToTheFirstCharacterOnly) {
  std::vector<uint8_t> legacy = markedFile(2, 2);
  writeAll(folderPath() / MinimapFile::kLegacyName, legacy);
  ExplorationMap first;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(fileFor("Alice").load(first), MinimapFile::LoadResult::Loaded);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[Minimap] imported the shared legacy map (" + std::to_string(legacy.size()) +
                     " bytes) for this character; other characters start black\n");
  EXPECT_EQ(first.size(), 2u);
  // Alice's new file is a byte-for-byte copy, and the shared one gets another name, so that Bob's
  // load no longer finds it and starts with an empty map.
  EXPECT_EQ(readAll(pathFor("Alice")), legacy);
  EXPECT_FALSE(fs::exists(folderPath() / MinimapFile::kLegacyName));
  EXPECT_TRUE(fs::exists(folderPath() / "minimap_progress.dat.imported"));

  ExplorationMap second;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(fileFor("Bob").load(second), MinimapFile::LoadResult::NoFile);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(second.size(), 0u);
}

TEST_F(MinimapFileTest, ALegacyFileIsLeftWhenTheCharacterHasItsOwnOrItIsTooShort) {
  writeAll(folderPath() / MinimapFile::kLegacyName, bytesOf({1}));
  // One byte is too short to hold a map, so nothing is imported and the shared file stays in
  // place.
  EXPECT_FALSE(fileFor("Alice").importLegacy());
  EXPECT_TRUE(fs::exists(folderPath() / MinimapFile::kLegacyName));
  writeAll(folderPath() / MinimapFile::kLegacyName, markedFile(1, 1));
  writeAll(pathFor("Alice"), markedFile(3, 3));
  ExplorationMap map;
  EXPECT_EQ(fileFor("Alice").load(map), MinimapFile::LoadResult::Loaded);
  // Three tiles come from Alice's own file; the shared one would have given one.
  EXPECT_EQ(map.size(), 3u);
  EXPECT_TRUE(fs::exists(folderPath() / MinimapFile::kLegacyName));
}

TEST_F(MinimapFileTest, SavesAreSpacedByFourSecondsOfMonotonicTime) {
  fw::ManualClock clock;
  // Replaces the clock for this scope, so the spacing is tested without waiting.
  fw::ScopedClockOverride use(clock);
  ExplorationMap map;
  MinimapStore store(fileFor("Alice"));
  map.record(TilePosition(1, 1, 7), 2);
  store.markDirty();
  EXPECT_TRUE(store.saveIfDue(map)) << "the first save of a HUD is always due";
  map.record(TilePosition(2, 1, 7), 2);
  store.markDirty();
  clock.advanceNanos(3'000'000'000);
  // 3 s after the first save is too early, and the refusal keeps the dirty mark, so the change is
  // not lost.
  EXPECT_FALSE(store.saveIfDue(map));
  EXPECT_TRUE(store.isDirty());
  // The wall clock set back an hour changes nothing.
  clock.setMillis(clock.currentTimeMillis() - 3'600'000);
  clock.advanceNanos(1'000'000'000);
  // 3 s + 1 s reach the limit of 4 s; exactly 4 s is enough.
  EXPECT_TRUE(store.saveIfDue(map));
  EXPECT_FALSE(store.isDirty());
  EXPECT_FALSE(store.saveIfDue(map)) << "nothing new";
  map.record(TilePosition(3, 1, 7), 2);
  store.markDirty();
  EXPECT_TRUE(store.saveNow(map)) << "leaving writes at once";
  ExplorationMap again;
  fileFor("Alice").load(again);
  EXPECT_EQ(again.size(), 3u);
}

TEST_F(MinimapFileTest, AFailedWriteKeepsTheChangesAndTheOldFile) {
  fw::ManualClock clock;
  fw::ScopedClockOverride use(clock);
  writeAll(pathFor("Alice"), markedFile(2, 2));
  ExplorationMap map;
  MinimapStore store(fileFor("Alice"));
  ASSERT_EQ(store.load(map), MinimapFile::LoadResult::Loaded);
  // The temporary file's place is taken by a folder with something in it.
  const fs::path temporary = folderPath() / (*MinimapFile::fileNameFor("Alice") + ".tmp");
  fs::create_directories(temporary);
  // With content inside, the folder cannot be removed by a plain delete or overwritten by a file.
  writeAll(temporary / "x", bytesOf({1}));
  fw::ScopedLogCapture log;
  map.record(TilePosition(9, 9, 7), 2);
  store.markDirty();
  EXPECT_FALSE(store.saveNow(map));
  EXPECT_TRUE(store.isDirty());
  EXPECT_TRUE(log.contains("Minimap", "failed"));
  EXPECT_EQ(readAll(pathFor("Alice")), markedFile(2, 2));

  fs::remove_all(temporary);
  // A full interval passes, so the save is due even if the failed try counts as the last one.
  clock.advanceNanos(4'000'000'000);
  EXPECT_TRUE(store.saveIfDue(map)) << "the next due save tries again";
  ExplorationMap again;
  fileFor("Alice").load(again);
  EXPECT_EQ(again.size(), 3u);
}

TEST_F(MinimapFileTest, AWriteOnAFullDiskLeavesTheOldFileAndNoTemporary) {
  writeAll(pathFor("Alice"), markedFile(2, 2));
  ExplorationMap map;
  ASSERT_EQ(fileFor("Alice").load(map), MinimapFile::LoadResult::Loaded);
  map.record(TilePosition(9, 9, 7), 2);
  auto calls = std::make_shared<FailingFileSystemCalls>();
  // Two loaded records and a new one need 6 + 3 * 6 = 24 bytes, so the write runs out of room.
  calls->limitRoom(7);
  fw::ScopedLogCapture log;
  EXPECT_FALSE(MinimapFile(folder(), "Alice", fw::AtomicFileWriter(calls)).write(map));
  EXPECT_TRUE(log.contains("Minimap", "failed"));
  EXPECT_EQ(readAll(pathFor("Alice")), markedFile(2, 2));
  EXPECT_EQ(filesIn(folderPath()), (std::vector<std::string>{*MinimapFile::fileNameFor("Alice")}));
}

TEST_F(MinimapFileTest, AWriteIsSyncedBeforeItReplacesTheFile) {
  ExplorationMap map;
  map.record(TilePosition(1, 2, 7), 3);
  auto calls = std::make_shared<FailingFileSystemCalls>();
  ASSERT_TRUE(MinimapFile(folder(), "Alice", fw::AtomicFileWriter(calls)).write(map));
  const std::vector<std::string> made = calls->calls();
  const auto rename = std::find(made.begin(), made.end(), "rename");
  ASSERT_NE(rename, made.end());
  // The search stops at the rename and returns that position when nothing is found, so inequality
  // means an earlier fsync. Data must reach the disk first, or a crash could leave the new name on
  // an incomplete file.
  EXPECT_NE(std::find(made.begin(), rename, "fsync"), rename) << "synced before the rename";
  EXPECT_NE(std::find(rename, made.end(), "fsync"), made.end()) << "the folder synced after it";
}

TEST_F(MinimapFileTest, ALeftoverTemporaryFileIsIgnored) {
  writeAll(pathFor("Alice"), markedFile(2, 2));
  // Its count and records differ from the real file's, so the map size of 2 shows which one was
  // read.
  writeAll(folderPath() / (*MinimapFile::fileNameFor("Alice") + ".tmp"), markedFile(5, 3));
  ExplorationMap map;
  MinimapStore store(fileFor("Alice"));
  ASSERT_EQ(store.load(map), MinimapFile::LoadResult::Loaded);
  EXPECT_EQ(map.size(), 2u);
  store.markDirty();
  ASSERT_TRUE(store.saveNow(map));
  EXPECT_EQ(readAll(pathFor("Alice")).size(), 6u + 12u);
  // The save reuses the temporary name, and the rename takes the leftover away.
  EXPECT_FALSE(fs::exists(folderPath() / (*MinimapFile::fileNameFor("Alice") + ".tmp")));
}

}  // namespace
}  // namespace velmar::test
