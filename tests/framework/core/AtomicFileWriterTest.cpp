#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FailingFileSystemCalls.h"
#include "TempDir.h"
#include "framework/core/AtomicFileWriter.h"

namespace {

namespace fs = std::filesystem;
using fw::AtomicFileWriter;
using fw::FileWriteError;
using velmar::test::FailingFileSystemCalls;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  // The stream is a temporary object, so it is closed, and the text written out, when the
  // statement ends.
  void SetUp() override { std::ofstream(file(), std::ios::binary) << "old contents"; }
  fs::path file() const { return dir / "store.xml"; }
  fs::path temporary() const { return dir / "store.xml.tmp"; }

  velmar::test::TempDir dir;
  // Must be declared before writer, because members are initialised in declaration order and
  // writer is built from it.
  std::shared_ptr<FailingFileSystemCalls> calls = std::make_shared<FailingFileSystemCalls>();
  AtomicFileWriter writer{calls};
};

TEST_F(AtomicFileWriterTest, TheFileIsSyncedBeforeTheRenameAndItsFolderAfter) {
  writer.write(file(), "new contents");
  EXPECT_EQ(readAll(file()), "new contents");
  EXPECT_FALSE(fs::exists(temporary()));
  const std::string folderOpen = "open " + dir.path().string();
  // Renaming before the first fsync could leave the final name on a file whose data never reached
  // the disk. The folder is synced once for the new temporary entry and again for the rename.
  EXPECT_EQ(calls->calls(), (std::vector<std::string>{"open " + temporary().string(), "write", "fsync", "close",
                                                      folderOpen, "fsync", "close", "rename", folderOpen, "fsync",
                                                      "close"}));
}

TEST_F(AtomicFileWriterTest, AFailedStepLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* name;
    const char* call;
    int error;
    // Counts from 1 among the calls of the same name. The first fsync is the file's and the second
    // the folder's, so 2 selects the folder.
    int fromCall;
    bool diskFull;
  };
  const Case cases[] = {
      {"disk full on write", "write", ENOSPC, 1, true},
      {"quota used up on write", "write", EDQUOT, 1, true},
      {"disk error on the file's sync", "fsync", EIO, 1, false},
      {"full disk reported at close", "close", ENOSPC, 1, true},
      {"disk error on the folder's sync", "fsync", EIO, 2, false},
      {"rename refused", "rename", EACCES, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case keeps failures and call counts from carrying over.
    auto failing = std::make_shared<FailingFileSystemCalls>();
    failing->failCall(c.call, c.error, c.fromCall);
    try {
      AtomicFileWriter(failing).write(file(), "new contents");
      ADD_FAILURE() << "the write reported success";
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.reason().value(), c.error);
      EXPECT_EQ(e.isDiskFull(), c.diskFull);
    }
    EXPECT_EQ(readAll(file()), "old contents");
    EXPECT_FALSE(fs::exists(temporary()));
  }
}

TEST_F(AtomicFileWriterTest, ADiskThatFillsUpPartWayLeavesNoHalfFile) {
  // With room for 5 of the 4096 bytes, the write stops after some data has already gone into the
  // temporary file.
  calls->limitRoom(5);
  EXPECT_THROW(writer.write(file(), std::string(4096, 'x')), FileWriteError);
  EXPECT_EQ(calls->written(), 5u);
  EXPECT_EQ(readAll(file()), "old contents");
  EXPECT_FALSE(fs::exists(temporary()));
}

TEST_F(AtomicFileWriterTest, AFolderThatCannotHoldFilesIsNotADiskFull) {
  // The folder's place is taken by a plain file: nothing can be created.
  std::ofstream(dir / "plain") << "x";
  try {
    writer.write(dir / "plain" / "store.xml", "new");
    ADD_FAILURE() << "the write reported success";
  } catch (const FileWriteError& e) {
    // The temporary name would lie below a plain file, which the system reports as a path error,
    // not as lack of space.
    EXPECT_EQ(e.reason(), std::errc::not_a_directory);
    EXPECT_FALSE(e.isDiskFull());
  }
  EXPECT_EQ(readAll(dir / "plain"), "x");
}

TEST_F(AtomicFileWriterTest, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
  std::ofstream(dir / "target") << "target";
  // Opening the temporary name has to fail here. If the link were followed, the new contents would
  // overwrite the file it points to.
  fs::create_symlink(dir / "target", temporary());
  EXPECT_THROW(writer.write(file(), "new"), FileWriteError);
  EXPECT_EQ(readAll(dir / "target"), "target");
  EXPECT_EQ(readAll(file()), "old contents");
}

}  // namespace
