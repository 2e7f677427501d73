/*
 * Each test opens a store on a file in its own temporary directory, changes values in memory and
 * flushes them, then opens a second store on the same path to see what really reached the disk.
 * The first store's own getters would not prove that, since they also see unflushed changes. The
 * failure tests block or limit the write and then check that the earlier file can still be read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FailingFileSystemCalls.h"
#include "TempDir.h"
#include "framework/core/FileHandle.h"
#include "framework/core/Preferences.h"

namespace {

using fw::Preferences;

// A store file holding key = "old".
void storeOld(const std::filesystem::path& file) {
  Preferences prefs("store", file);
  prefs.putString("key", "old");
  prefs.flush();
}

TEST(Preferences, FlushedValuesSurviveAReopen) {
  velmar::test::TempDir dir;
  auto file = dir / "store.xml";
  {
    // Nothing in this test has written store.xml yet, so opening a store must also work without a
    // file. The block ends this store's life before the file is read again.
    Preferences prefs("store", file);
    // The ampersand and angle brackets would break the XML unless they are escaped on writing and
    // restored on reading.
    prefs.putString("name", "Ana & <Bo>");
    prefs.putInteger("level", 42);
    prefs.putBoolean("on", true);
    prefs.putFloat("volume", 0.35f);
    prefs.flush();
  }
  Preferences reopened("store", file);
  EXPECT_EQ(reopened.getString("name"), "Ana & <Bo>");
  EXPECT_EQ(reopened.getInteger("level"), 42);
  EXPECT_TRUE(reopened.getBoolean("on"));
  EXPECT_FLOAT_EQ(reopened.getFloat("volume"), 0.35f);
  EXPECT_TRUE(reopened.contains("level"));
  EXPECT_FALSE(reopened.contains("missing"));
}

TEST(Preferences, TextsOfWhitespaceAndLineBreaksSurviveAReopen) {
  struct Case {
    const char* name;
    std::string value;
  };
  // XML parsers turn a carriage return, alone or before a line feed, into a line feed, and many
  // drop text made of blanks only. These values therefore come back whole only if the writer and
  // reader guard them.
  const Case cases[] = {
      {"a line break only", "\n"},
      {"spaces only", "   "},
      {"a tab only", "\t"},
      {"a Windows line break inside", "a\r\nb"},
      {"a carriage return only", "\r"},
      {"blanks around a word", "  word  "},
  };
  velmar::test::TempDir dir;
  auto file = dir / "store.xml";
  {
    Preferences prefs("store", file);
    for (const auto& c : cases) prefs.putString(c.name, c.value);
    prefs.flush();
  }
  Preferences reopened("store", file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(reopened.contains(c.name));
    // The fallback differs from each stored value, so a lost entry cannot pass for an empty or
    // blank one.
    EXPECT_EQ(reopened.getString(c.name, "missing"), c.value);
  }
}

TEST(Preferences, AnUnflushedChangeIsLost) {
  velmar::test::TempDir dir;
  auto file = dir / "store.xml";
  {
    Preferences prefs("store", file);
    prefs.putString("kept", "1");
    prefs.flush();
    prefs.putString("lost", "2");
    // A removal is as pending as a new value: without a second flush the file still holds "kept".
    prefs.remove("kept");
  }
  Preferences reopened("store", file);
  EXPECT_EQ(reopened.getString("kept"), "1");
  EXPECT_FALSE(reopened.contains("lost"));
}

TEST(Preferences, ATornWriteLeavesTheOldFileIntact) {
  velmar::test::TempDir dir;
  auto file = dir / "store.xml";
  storeOld(file);
  // A crash mid-write leaves only a partial temporary file behind.
  std::ofstream(dir / "store.xml.tmp") << "<map><entry key=\"key\">ne";
  Preferences reopened("store", file);
  EXPECT_EQ(reopened.getString("key"), "old");
  // The leftover temporary file must not stop the next flush either.
  reopened.putString("key", "new");
  reopened.flush();
  EXPECT_EQ(Preferences("store", file).getString("key"), "new");
}

TEST(Preferences, FlushIntoAnUnwritableFolderFailsAndKeepsTheOldFile) {
  velmar::test::TempDir dir;
  auto file = dir / "store.xml";
  storeOld(file);
  // The temporary file's place is taken by a directory: the write must fail.
  std::filesystem::create_directories(dir / "store.xml.tmp");
  Preferences prefs("store", file);
  prefs.putString("key", "new");
  EXPECT_THROW(prefs.flush(), fw::FileError);
  // A fresh store is needed here, because prefs still holds "new" in memory after the failed
  // flush.
  EXPECT_EQ(Preferences("store", file).getString("key"), "old");
}

TEST(Preferences, AFailedFlushIsHeardAndLeavesNeitherATemporaryNorAHalfFile) {
  velmar::test::TempDir dir;
  auto file = dir / "store.xml";
  storeOld(file);
  auto calls = std::make_shared<velmar::test::FailingFileSystemCalls>();
  // The old value was stored through the ordinary writer. The limited calls apply only from here
  // on, so the next flush is the one that runs out of room.
  calls->limitRoom(10);
  Preferences prefs("store", file);
  prefs.setWriter(fw::AtomicFileWriter(calls));
  std::vector<std::string> heard;
  prefs.setFailureListener([&](const fw::FileWriteError& failure) {
    heard.push_back(failure.isDiskFull() ? "disk full" : "other");
  });
  prefs.putString("key", "new");
  // The failure is reported twice over: the listener hears it once, and the caller of flush still
  // gets the exception.
  EXPECT_THROW(prefs.flush(), fw::FileWriteError);
  EXPECT_EQ(heard, (std::vector<std::string>{"disk full"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "store.xml.tmp"));
  EXPECT_EQ(Preferences("store", file).getString("key"), "old");
}

TEST(Preferences, WrongTypesFallBack) {
  velmar::test::TempDir dir;
  Preferences prefs("store", dir / "store.xml");
  prefs.putString("text", "abc");
  // Text that is no integer gives the caller's default, just as an absent key does.
  EXPECT_EQ(prefs.getInteger("text", 7), 7);
  EXPECT_FALSE(prefs.getBoolean("text", false));
  EXPECT_EQ(prefs.getInteger("absent", -3), -3);
}

}  // namespace
