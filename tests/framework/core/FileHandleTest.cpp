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
  EXPECT_EQ(f.parent().parent().parent().path(), "");
  EXPECT_EQ(files.local("a\\b").path(), "a/b");
}

TEST(FileHandle, WriteReadListAndDelete) {
  velmar::test::TempDir local;
  fw::Files files(local.path() / "internal", local.path());
  auto dir = files.local("data");
  dir.child("b.txt").writeString("bee", false);
  dir.child("a.txt").writeString("a", false);
  dir.child("a.txt").writeString("y", true);
  EXPECT_EQ(dir.child("a.txt").readString(), "ay");
  EXPECT_EQ(dir.child("a.txt").length(), 2);
  EXPECT_GT(dir.child("a.txt").lastModified(), 0);
  auto children = dir.list();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0].name(), "a.txt");
  EXPECT_EQ(children[1].name(), "b.txt");
  dir.child("b.txt").moveTo(dir.child("c/b.txt"));
  EXPECT_TRUE(dir.child("c/b.txt").exists());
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
  std::filesystem::create_directory_symlink(outside.file(), dir.file() / "link");
  EXPECT_TRUE(dir.deleteDirectory());
  EXPECT_TRUE(outside.child("keep.txt").exists());
}

class UpperCaseFilter : public fw::FileReadFilter {
 public:
  std::unique_ptr<std::istream> open(const fw::FileHandle& file) const override {
    std::string text = file.readRaw() ? [&] {
      std::ostringstream out;
      out << file.readRaw()->rdbuf();
      return out.str();
    }() : "";
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::make_unique<std::istringstream>(text);
  }
};

TEST(FileHandle, AFilterChangesReadingAndTravelsWithNavigation) {
  velmar::test::TempDir root;
  fw::Files files(root.path() / "internal", root.path());
  files.local("d/x.txt").writeString("abc", false);
  auto filtered = files.local("d").withFilter(std::make_shared<UpperCaseFilter>());
  EXPECT_EQ(filtered.child("x.txt").readString(), "ABC");
  EXPECT_EQ(filtered.child("x.txt").parent().child("x.txt").readString(), "ABC");
  EXPECT_FALSE(filtered.child("x.txt").allowsMemoryMap());
  EXPECT_EQ(files.local("d/x.txt").readString(), "abc");
}

}  // namespace
