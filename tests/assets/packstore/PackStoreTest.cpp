/*
 * Exercises the pack store on a throw-away folder: whether a stored pack is current, which
 * relative paths may be written below a pack folder, how sizes are counted and how the version
 * table reaches disk. Each fixture test gets its own store on an existing data folder. Packs are
 * laid down as plain files plus a marker and a version entry, which is the state isPackCurrent
 * reads back. Save failures are provoked by swapping in file system calls with limited room, and a
 * second store on the same folder shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FailingFileSystemCalls.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "assets/PackStore.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

namespace fs = std::filesystem;

using test::writeFile;

class PackStoreTest : public ::testing::Test {
 protected:
  // These three members depend on their order: data is built from root, and store from data.
  // Destruction runs the other way, so the folder outlives the store that works in it.
  test::TempDir root{"velmar-store"};
  fs::path data = root.path() / "VELMAR";
  PackStore store{data};

  void SetUp() override { ASSERT_TRUE(store.createDataFolder()); }

  // A complete pack of 10 bytes stored as version 3.
  void makeCompletePack(int n) {
    // Two files of 5 bytes each, one of them in a sub folder, give the 10 bytes that isPackCurrent
    // is asked about. The marker written next adds nothing to that sum.
    writeFile(store.packFolder(n) / "a.png", "12345");
    writeFile(store.packFolder(n) / "sub" / "b.xml", "67890");
    ASSERT_TRUE(PackStore::writeMarker(store.packFolder(n)));
    store.versions().set("pack" + std::to_string(n), "3");
  }
};

TEST_F(PackStoreTest, PackIsCurrentOnlyWhenMarkerSizeAndVersionAgree) {
  makeCompletePack(7);
  // The arguments are pack number, wanted version and expected size. Each expectation below spoils
  // one condition and leaves the others intact, so a failure points at the check that was lost.
  EXPECT_TRUE(store.isPackCurrent(7, 3, 10));
  EXPECT_FALSE(store.isPackCurrent(7, 4, 10)) << "other version";
  EXPECT_FALSE(store.isPackCurrent(7, 3, 9)) << "one byte too many on disk";
  store.versions().set("pack7", "three");
  EXPECT_FALSE(store.isPackCurrent(7, 3, 10)) << "a version that is not a number is out of date";
  // Restores the good version first, so that the missing marker is the sole reason for the next
  // refusal.
  store.versions().set("pack7", "3");
  fs::remove(store.packFolder(7) / PackStore::kMarker);
  EXPECT_FALSE(store.isPackCurrent(7, 3, 10)) << "no marker";
  EXPECT_FALSE(store.isPackCurrent(8, 3, 10)) << "no folder";
}

TEST_F(PackStoreTest, Pack4IsCurrentThroughItsRememberedSubFolder) {
  writeFile(store.packFolder(4) / "hd" / "x.bin", "abcd");
  // The marker goes into the sub folder, not into pack4 itself, because for this pack the files
  // and the marker are looked up below the remembered folder name.
  PackStore::writeMarker(store.packFolder(4) / "hd");
  store.versions().set("pack4", "2");
  EXPECT_FALSE(store.isPackCurrent(4, 2, 4)) << "no remembered folder: fetched again";
  store.versions().set(PackStore::kPack4FolderKey, "hd");
  EXPECT_TRUE(store.isPackCurrent(4, 2, 4));
  store.versions().set(PackStore::kPack4FolderKey, "../hd");
  EXPECT_FALSE(store.isPackCurrent(4, 2, 4)) << "a stored name is checked like a server name";
}

TEST_F(PackStoreTest, ContainedPathRefusesEveryWayOut) {
  fs::path base = data / "pack7.tmp";
  fs::create_directories(base);
  struct Case {
    std::string relative;
    bool accepted;
  };
  // Both slash styles count as separators, so every escape is tried with each. A ".." is refused
  // as soon as the path leaves the base: "sheets/../../a.png" goes down one level and up two. The
  // string with a zero byte needs its explicit length of 7, since otherwise it would end after the
  // "a" and test a plain name.
  const Case cases[] = {
      {"a.png", true},
      {"sheets/a.png", true},
      {"sheets\\a.png", true},
      {"./a.png", true},
      {"../a.png", false},
      {"sheets/../../a.png", false},
      {"sheets\\..\\..\\a.png", false},
      {"/etc/passwd", false},
      {"\\etc\\passwd", false},
      {"C:\\x.png", false},
      {"c:/x.png", false},
      {std::string("a\0b.png", 7), false},
      {"", false},
      {"/", false},
  };
  for (const auto& c : cases) {
    auto p = store.containedPath(base, c.relative);
    EXPECT_EQ(p.has_value(), c.accepted) << c.relative;
    if (p) {
      // rfind with start position 0 matches at the very beginning or not at all, so a result of 0
      // means the normalised path still starts with the base folder.
      EXPECT_EQ(p->lexically_normal().string().rfind(base.string(), 0), 0u) << c.relative;
    }
  }
  EXPECT_EQ(*store.containedPath(base, "sheets\\a.png"), base / "sheets" / "a.png");
}

TEST_F(PackStoreTest, LinksAreNeitherFollowedNorPassedThrough) {
  test::TempDir outside{"velmar-outside"};
  writeFile(outside.path() / "keep.txt", "keep");
  fs::create_directories(data / "pack7.tmp");
  // The link sits inside the pack folder, so "sheets/a.png" looks harmless as text. Refusing it
  // takes a look at the disk, not just at the characters of the path.
  fs::create_directory_symlink(outside.path(), data / "pack7.tmp" / "sheets");
  EXPECT_FALSE(store.containedPath(data / "pack7.tmp", "sheets/a.png").has_value());
  EXPECT_FALSE(store.makeFolders(data / "pack7.tmp" / "sheets" / "deeper"));
  EXPECT_EQ(PackStore::sizeOfAllFiles(data / "pack7.tmp"), 0) << "a link is not counted";
  PackStore::deleteRecursively(data / "pack7.tmp");
  EXPECT_FALSE(fs::exists(data / "pack7.tmp"));
  EXPECT_TRUE(fs::exists(outside.path() / "keep.txt")) << "deleting never follows a link";
}

TEST_F(PackStoreTest, VisibleSizeSkipsDotFilesAtAnyDepth) {
  writeFile(data / "p" / "a", "123");
  writeFile(data / "p" / ".hidden", "45");
  writeFile(data / "p" / "d" / ".x", "6");
  writeFile(data / "p" / "d" / "y", "7");
  // All files: 3 + 2 + 1 + 1 = 7 bytes. Without ".hidden" and "d/.x" there remain 3 + 1 = 4. A
  // missing folder counts as 0 and is not an error.
  EXPECT_EQ(PackStore::sizeOfAllFiles(data / "p"), 7);
  EXPECT_EQ(PackStore::sizeOfVisibleFiles(data / "p"), 4);
  EXPECT_EQ(PackStore::sizeOfAllFiles(data / "missing"), 0);
}

TEST_F(PackStoreTest, VersionsSurviveASaveAndALoad) {
  store.versions().set("pack7", "3");
  store.versions().set("dict40", "9");
  ASSERT_TRUE(store.saveVersions());
  std::ifstream in(store.versionsFile());
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "#Packs VELMAR");
  // A second store starts with its own table, so equality here proves that the entries went
  // through the file and not through shared memory.
  PackStore again(data);
  ASSERT_TRUE(again.loadVersions());
  EXPECT_EQ(again.versions(), store.versions());
  // Saving goes through a temporary file beside the real one; nothing of it may remain after a
  // successful save.
  EXPECT_FALSE(fs::exists(data / "packs.properties.tmp"));
}

TEST_F(PackStoreTest, AVersionsSaveOnAFullDiskKeepsTheOldFileAndSaysWhy) {
  store.versions().set("pack7", "3");
  // This first save uses the normal calls and puts version 3 on disk. The limit is installed
  // afterwards, so that the second save has an older file to preserve.
  ASSERT_TRUE(store.saveVersions());
  auto calls = std::make_shared<test::FailingFileSystemCalls>();
  calls->limitRoom(8);
  store.setFileSystemCalls(calls);
  store.versions().set("pack7", "4");
  fw::ScopedLogCapture log;
  std::error_code reason;
  EXPECT_FALSE(store.saveVersions(&reason));
  EXPECT_EQ(reason, std::errc::no_space_on_device);
  EXPECT_TRUE(log.contains("LoginClient", "packs.properties"));
  EXPECT_FALSE(fs::exists(data / "packs.properties.tmp"));
  // The failed save leaves 4 in the memory of the first store, so the file has to be read by a
  // fresh one: it still holds the complete old table with 3.
  PackStore again(data);
  ASSERT_TRUE(again.loadVersions());
  EXPECT_EQ(again.storedVersion("pack7"), 3);
}

TEST_F(PackStoreTest, APathTheFileSystemCannotHoldIsRefusedBeforeAnyFolderIsMade) {
  // 3000 times "a/" plus "f.png" makes 6005 characters, beyond the 4096 bytes Linux allows for a
  // path, although each single name is short. The other two cases break the limit of 255 bytes for
  // one name, once in a folder and once in the last part.
  std::string deep;
  for (int i = 0; i < 3000; ++i) deep += "a/";
  deep += "f.png";
  const std::string longName(256, 'n');
  const fs::path base = data / "pack7.tmp";
  ASSERT_TRUE(store.makeFolders(base));
  for (const std::string& relative : {deep, longName + "/f.png", "d/" + longName}) {
    SCOPED_TRACE(relative.substr(0, 12));
    EXPECT_FALSE(store.containedPath(base, relative).has_value());
    EXPECT_FALSE(store.makeFolders(base / relative));
    // In "d/" plus the long name the first folder could be made without trouble. The base staying
    // empty shows that the whole path is checked before the first folder is created.
    EXPECT_TRUE(fs::is_empty(base)) << "no folder was made";
  }
  const std::string longest(255, 'n');
  EXPECT_TRUE(store.containedPath(base, longest + "/f.png").has_value()) << "a name at the limit is fine";
  EXPECT_TRUE(store.makeFolders(base / longest));
}

TEST_F(PackStoreTest, AFolderThatCannotBeMadeSaysWhy) {
  // Creating "sheets" fails because its parent is a file, and the system's own error code has to
  // come through to the caller.
  writeFile(data / "pack7", "a plain file where the pack folder belongs");
  std::error_code reason;
  EXPECT_FALSE(store.makeFolders(data / "pack7" / "sheets", &reason));
  EXPECT_EQ(reason, std::errc::not_a_directory);
}

TEST_F(PackStoreTest, UnreadableVersionsLeaveTheTableAsItWas) {
  fw::ScopedLogCapture log;
  store.versions().set("pack1", "1");
  // The escape has two hex digits instead of four, so parsing fails. The entry set in memory must
  // survive, which means the table may be replaced only after the whole text has been read.
  writeFile(store.versionsFile(), "k=\\u12");
  EXPECT_FALSE(store.loadVersions());
  EXPECT_EQ(store.storedVersion("pack1"), 1);
  EXPECT_TRUE(log.contains("LoginClient", "packs.properties"));
  fs::remove(store.versionsFile());
  EXPECT_TRUE(store.loadVersions()) << "a missing file is an empty table, not a failure";
}

TEST(PackStoreNames, OnlyPlainFolderNamesAreSafe) {
  EXPECT_TRUE(PackStore::isSafeFolderName("hd"));
  // The second string is built with length 2 to keep its zero byte; without the length it would be
  // the acceptable name "a".
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", std::string("a\0", 2)}) {
    EXPECT_FALSE(PackStore::isSafeFolderName(bad)) << bad;
  }
  // The suffix is added to the last folder name, so the temporary folder is a sibling of its
  // target and not a child.
  EXPECT_EQ(PackStore::tempFolderFor("/x/VELMAR/pack4/hd"), fs::path("/x/VELMAR/pack4/hd.tmp"));
}

}  // namespace
}  // namespace velmar
