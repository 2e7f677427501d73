/*
 * Exercises file handles in a temporary folder: navigation, reading, writing, listing, deleting,
 * the read-only internal kind and read filters. Files takes two roots, one for internal and one
 * for local paths, and a local handle's path is relative to its root. A filter attached to a
 * handle supplies the stream that readString() consumes, built from the stored bytes of readRaw(),
 * and it passes on to handles reached through child() and parent().
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "framework/core/FileHandle.h"

namespace {

TEST(FileHandle, NavigationAndNames) {
  velmar::test::TempDir local;
  fw::Files files(local.path() / "internal", local.path());
  auto f = files.local("VELMAR/pack1/12.xml");
  EXPECT_EQ(f.name(), "12.xml");
  EXPECT_EQ(f.extension(), "xml");
  EXPECT_EQ(f.nameWithoutExtension(), "12");
  EXPECT_EQ(f.parent().path(), "VELMAR/pack1");
  EXPECT_EQ(f.sibling("13.xml").path(), "VELMAR/pack1/13.xml");
  // Three steps up from VELMAR/pack1/12.xml end at the local root, whose path is empty.
  EXPECT_EQ(f.parent().parent().parent().path(), "");
  EXPECT_EQ(files.local("a\\b").path(), "a/b");
  // The text of file() for every kind of handle, however it is reached.
  for (const fw::FileHandle& h :
       {f, f.parent(), files.local(""), files.internal("pack1/a.png"), files.absolute((local.path() / "x/y.png").string()),
        files.absolute("relative/z.png"), fw::FileHandle("a//b/./c", fw::FileType::Absolute, {})}) {
    EXPECT_EQ(h.filePath(), h.file().string()) << h.path();
  }
}

TEST(FileHandle, WriteReadListAndDelete) {
  velmar::test::TempDir local;
  fw::Files files(local.path() / "internal", local.path());
  auto dir = files.local("data");
  // The data folder does not exist yet, so writeString() has to create it. Writing b before a lets
  // the check of list() below tell name order from creation order.
  dir.child("b.txt").writeString("bee", false);
  dir.child("a.txt").writeString("a", false);
  // true appends where false replaces, so "a" followed by "y" reads "ay", two bytes long.
  dir.child("a.txt").writeString("y", true);
  EXPECT_EQ(dir.child("a.txt").readString(), "ay");
  EXPECT_EQ(dir.child("a.txt").length(), 2);
  EXPECT_GT(dir.child("a.txt").lastModified(), 0);
  auto children = dir.list();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0].name(), "a.txt");
  EXPECT_EQ(children[1].name(), "b.txt");
  // Folder c is missing until now, so the move has to create it.
  dir.child("b.txt").moveTo(dir.child("c/b.txt"));
  EXPECT_TRUE(dir.child("c/b.txt").exists());
  // The folder still holds a.txt and c/b.txt, so the deletion has to be recursive.
  EXPECT_TRUE(dir.deleteDirectory());
  EXPECT_FALSE(dir.exists());
  EXPECT_THROW(files.local("absent.txt").readString(), fw::FileError);
}

TEST(FileHandle, InternalFilesAreReadOnly) {
  velmar::test::TempDir root;
  fw::Files files(root.path(), root.path() / "local");
  EXPECT_THROW(files.internal("x.txt").writeString("no", false), fw::FileError);
}

TEST(FileHandle, DeletingADirectoryDoesNotFollowLinks) {
  velmar::test::TempDir root;
  fw::Files files(root.path() / "internal", root.path() / "local");
  auto outside = files.absolute((root.path() / "outside").string());
  outside.child("keep.txt").writeString("keep", false);
  auto dir = files.local("VELMAR/pack1");
  dir.mkdirs();
  // Deleting the folder must remove the link itself and not descend through it, or keep.txt
  // outside would be lost.
  std::filesystem::create_directory_symlink(outside.file(), dir.file() / "link");
  EXPECT_TRUE(dir.deleteDirectory());
  EXPECT_TRUE(outside.child("keep.txt").exists());
}

class UpperCaseFilter : public fw::FileReadFilter {
 public:
  std::unique_ptr<std::istream> open(const fw::FileHandle& file) const override {
    // The first readRaw() only tests for a stream and the second one is read. A null stream gives
    // empty text.
    std::string text = file.readRaw() ? [&] {
      std::ostringstream out;
      out << file.readRaw()->rdbuf();
      return out.str();
    }() : "";
    // std::toupper is undefined for negative values other than EOF, hence the cast for bytes above
    // 127.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::make_unique<std::istringstream>(text);
  }
};

// Reads each stored byte n times: a filter whose text is longer than the file.
class RepeatFilter : public fw::FileReadFilter {
 public:
  explicit RepeatFilter(int times) : times_(times) {}
  std::unique_ptr<std::istream> open(const fw::FileHandle& file) const override {
    std::ostringstream raw;
    // Inserting the buffer of an empty file sets the failbit of raw, but str() still returns an
    // empty string, which the "empty" case relies on.
    raw << file.readRaw()->rdbuf();
    std::string text;
    for (char c : raw.str()) text.append(static_cast<size_t>(times_), c);
    return std::make_unique<std::istringstream>(text);
  }

 private:
  int times_;
};

TEST(FileHandle, ReadsTheWholeTextWhateverItsLengthAgainstTheStoredSize) {
  velmar::test::TempDir root;
  fw::Files files(root.path() / "internal", root.path());
  struct Case {
    const char* name;
    size_t stored;
    int times;
  };
  // The sizes surround a chunk of 16384 bytes; 70000 is four chunks and 4464 bytes. Repeating
  // three times gives 210000 bytes of text and zero times gives none, so the stored size can serve
  // neither as a limit nor as the expected length.
  const Case cases[] = {
      {"empty", 0, 1},          {"one byte", 1, 1},           {"a chunk less one", 16383, 1},
      {"exactly a chunk", 16384, 1}, {"several chunks", 70000, 1}, {"longer than stored", 70000, 3},
      {"none of it read", 5000, 0},
  };
  for (const Case& c : cases) {
    std::string stored;
    for (size_t i = 0; i < c.stored; ++i) stored.push_back(static_cast<char>('a' + i % 26));
    files.local("r.txt").writeString(stored, false);
    auto file = files.local("r.txt").withFilter(std::make_shared<RepeatFilter>(c.times));
    std::string expected;
    for (char ch : stored) expected.append(static_cast<size_t>(c.times), ch);
    EXPECT_EQ(file.readString(), expected) << c.name;
    EXPECT_EQ(files.local("r.txt").readString(), stored) << c.name;
  }
}

TEST(FileHandle, AFilterChangesReadingAndTravelsWithNavigation) {
  velmar::test::TempDir root;
  fw::Files files(root.path() / "internal", root.path());
  files.local("d/x.txt").writeString("abc", false);
  auto filtered = files.local("d").withFilter(std::make_shared<UpperCaseFilter>());
  EXPECT_EQ(filtered.child("x.txt").readString(), "ABC");
  EXPECT_EQ(filtered.child("x.txt").parent().child("x.txt").readString(), "ABC");
  // A memory map would show the stored bytes and bypass the filter.
  EXPECT_FALSE(filtered.child("x.txt").allowsMemoryMap());
  EXPECT_EQ(files.local("d/x.txt").readString(), "abc");
}

}  // namespace
