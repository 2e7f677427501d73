/*
 * Checks how pack files are found, opened and deciphered. PackFileAccess decides by path which
 * files get the read filter, DecryptingInputStream undoes PackCrypto's cipher while reading, and
 * PackFileResolver turns a name and a pack number into a file, trying the data folder before the
 * internal files. The last test compares lookups that share a PackDefinitionSet with lookups made
 * alone. The resolver keeps static indexes, so its fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestApplication.h"
#include "TestFiles.h"
#include "assets/DecryptingInputStream.h"
#include "assets/EncryptedPackFileHandle.h"
#include "assets/PackAssetResolver.h"
#include "assets/PackCrypto.h"
#include "assets/PackDefinitionSet.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileAccess.h"
#include "assets/PackFileResolver.h"

namespace velmar {
namespace {

namespace fs = std::filesystem;

using test::writeFile;

// The path is cut after the last VELMAR folder, so a second one further down wins, and backslashes
// become slashes. The folder itself gives an empty path, which differs from nullopt for a path
// that is not below such a folder.
TEST(PackFileAccess, PackRelativePaths) {
  struct Case {
    std::string path;
    std::optional<std::string> relative;
  };
  const Case cases[] = {
      {"/x/VELMAR/pack2/a.png", "pack2/a.png"},
      {"/x/VELMAR/", ""},
      {"/x/VELMAR", ""},
      {"VELMAR/pack2/a.png", "pack2/a.png"},
      {"C:\\x\\VELMAR\\pack2\\a.png", "pack2/a.png"},
      {"/x/VELMAR/a/VELMAR/b.png", "b.png"},
      {"/x/other/a.png", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PackFileAccess::packRelativePath(c.path), c.relative) << c.path;
}

// Whether a handle has the filter is seen from EncryptedPackFileHandle::of, which gives null for a
// plain one. Both the place and the kind of file count: a PNG outside the data folder and an OGG
// inside it stay plain.
TEST(PackFileAccess, DataFilesGetTheReadFilterAudioAndOthersDoNot) {
  test::TestApplication app;
  fs::path data = app.localRoot() / "VELMAR";
  writeFile(data / "pack2" / "a.png", "PNGDATA");
  writeFile(data / "pack5" / "hit.ogg", "OGG");
  fw::FileHandle png = PackFileAccess::open((data / "pack2" / "a.png").string());
  ASSERT_NE(EncryptedPackFileHandle::of(png), nullptr);
  // Having the filter does not mean being enciphered. Without a pack path the contents pass
  // through unchanged and the file may still be memory-mapped.
  EXPECT_FALSE(EncryptedPackFileHandle::of(png)->packPath().has_value()) << "no pack file is enciphered";
  EXPECT_EQ(png.readString(), "PNGDATA");
  EXPECT_NO_THROW(EncryptedPackFileHandle::requireMappable(png));
  EXPECT_NE(EncryptedPackFileHandle::of(png.sibling("b.png")), nullptr) << "derived handles keep the filter";
  EXPECT_EQ(EncryptedPackFileHandle::of(PackFileAccess::open((data / "pack5" / "hit.ogg").string())), nullptr);
  EXPECT_EQ(EncryptedPackFileHandle::of(PackFileAccess::open((app.localRoot() / "x.png").string())), nullptr);
}

// Mapped memory would show the stored bytes and bypass the deciphering stream. The mark alone
// decides, so the file need not exist for this test.
TEST(PackFileAccess, EncipheredHandleRefusesMemoryMapping) {
  fw::FileHandle plain("/tmp/VELMAR/pack2/a.png", fw::FileType::Absolute, {});
  fw::FileHandle marked = EncryptedPackFileHandle::create(plain, std::string("pack2/a.png"));
  try {
    EncryptedPackFileHandle::requireMappable(marked);
    // Reached only if nothing was thrown, so a missing exception fails the test as well.
    FAIL();
  } catch (const fw::FileError& e) {
    EXPECT_STREQ(e.what(), "Cannot memory-map an encrypted pack file: pack2/a.png");
  }
  // Callers can ask beforehand and avoid the exception.
  EXPECT_FALSE(marked.allowsMemoryMap());
}

TEST(DecryptingInputStream, DeciphersInStepAcrossReadsAndSkips) {
  std::string plain(300, '\0');
  // The values wrap at 256 and, 7 being odd, repeat only after 256 bytes, so a stream out of step
  // by a few bytes gives visibly different text.
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 7);
  std::vector<uint8_t> stored(plain.begin(), plain.end());
  // The name differs from the one used for reading in case and slashes, so the round trip also
  // shows that both spellings lead to the same key stream. Applying the cipher again restores the
  // text.
  PackCrypto::cipherFor("Pack2\\A.png").apply(stored);
  // Without this check a cipher that changes nothing would pass the rest of the test.
  ASSERT_NE(std::string(stored.begin(), stored.end()), plain);

  DecryptingInputStream in(std::make_unique<std::istringstream>(std::string(stored.begin(), stored.end())),
                           PackCrypto::cipherFor("pack2/a.png"));
  char head[10];
  in.read(head, 10);
  EXPECT_EQ(std::string(head, 10), plain.substr(0, 10));
  // Skipped bytes must move the cipher on too. After reading 10 and skipping 100, the remaining
  // 190 bytes are right only if deciphering resumes at position 110.
  EXPECT_EQ(in.skip(100), 100);
  std::ostringstream rest;
  rest << in.rdbuf();
  EXPECT_EQ(rest.str(), plain.substr(110));
  EXPECT_FALSE(in.markSupported());
  EXPECT_THROW(in.reset(), fw::FileError);
}

// The lowest byte comes first, so 0x01020304 at offset 2 puts 4 into byte 2. A word takes four
// bytes: in a buffer of 6, offset 2 is the last that fits, and offset 3 would need byte 6.
TEST(PackCrypto, LittleEndianWordsCheckTheirBounds) {
  std::vector<uint8_t> bytes(6);
  PackCrypto::writeIntLE(bytes, 2, 0x01020304);
  EXPECT_EQ(bytes[2], 4);
  EXPECT_EQ(PackCrypto::readIntLE(bytes, 2), 0x01020304);
  EXPECT_THROW(PackCrypto::readIntLE(bytes, 3), std::out_of_range);
  EXPECT_THROW(PackCrypto::writeIntLE(bytes, 100, 1), std::out_of_range);
  EXPECT_FALSE(PackCrypto::isEnciphered("pack2/a.png"));
}

class PackFileResolverTest : public ::testing::Test {
 protected:
  // The next members are initialised from the ones before them, so this order has to stay. base is
  // a plain string that a test may point elsewhere.
  test::TestApplication app;
  fs::path data = app.localRoot() / "VELMAR";
  std::string base = data.string();

  void SetUp() override { PackFileResolver::clearIndexes(); }
  void TearDown() override { PackFileResolver::clearIndexes(); }

  // Gives the result relative to the local root, with "none" for no result, so that expectations
  // do not depend on the temporary folder.
  std::string resolved(const std::string& name, int pack) {
    auto h = PackFileResolver::resolve(base, name, pack);
    return h ? h->file().lexically_relative(app.localRoot()).generic_string() : std::string("none");
  }
};

// The name as given comes first, then the scale variants 4, 2 and 1. A scaled name therefore
// appears twice and its bare form not at all, and a name that is no image gets no variants.
TEST_F(PackFileResolverTest, NameCandidates) {
  using V = std::vector<std::string>;
  EXPECT_EQ(PackFileResolver::nameCandidates("tiles.png"), (V{"tiles.png", "tiles.4.png", "tiles.2.png", "tiles.1.png"}));
  EXPECT_EQ(PackFileResolver::nameCandidates("tiles.2.png"),
            (V{"tiles.2.png", "tiles.4.png", "tiles.2.png", "tiles.1.png"}));
  EXPECT_EQ(PackFileResolver::nameCandidates("a\\b.xml"), (V{"a/b.xml"}));
}

// The folders are set up so that each lookup is settled by a different step. For c.4.png the
// candidates 4 and 2 are missing, so c.1.png is taken even though c.png lies beside it.
TEST_F(PackFileResolverTest, ResolutionOrder) {
  writeFile(data / "pack7" / "sheets" / "a.png", "x");
  writeFile(data / "pack3" / "a.png", "x");
  writeFile(data / "pack3" / "b.2.png", "x");
  writeFile(data / "pack3" / "c.png", "x");
  writeFile(data / "pack3" / "c.1.png", "x");
  writeFile(data / "pack9" / "only.png", "x");
  EXPECT_EQ(resolved("pack7/sheets/a.png", 3), "VELMAR/pack7/sheets/a.png") << "the pack in the name wins";
  EXPECT_EQ(resolved("a.png", 3), "VELMAR/pack3/a.png");
  EXPECT_EQ(resolved("b.png", 3), "VELMAR/pack3/b.2.png");
  EXPECT_EQ(resolved("c.4.png", 3), "VELMAR/pack3/c.1.png") << "the bare name is no candidate of a scaled one";
  EXPECT_EQ(resolved("only.png", 3), "VELMAR/pack9/only.png") << "found by file name in another pack";
  EXPECT_EQ(resolved("missing.xml", 3), "none");
}

TEST_F(PackFileResolverTest, MissingAbsoluteNameFindsAScaleVariantBesideItAndNothingElse) {
  writeFile(data / "pack3" / "s.2.png", "x");
  // The same pack and file name exists among the internal files, so a fallback to them would be
  // noticed.
  writeFile(app.internalRoot() / "pack3" / "t.png", "x");
  EXPECT_EQ(resolved((data / "pack3" / "s.png").string(), 3), "VELMAR/pack3/s.2.png");
  EXPECT_EQ(resolved((data / "pack3" / "t.png").string(), 3), "none") << "never an internal file";
}

TEST_F(PackFileResolverTest, InternalPacksAndTheIndexComeLast) {
  writeFile(app.internalRoot() / "pack1" / "ui.png", "x");
  writeFile(app.internalRoot() / "pack8" / "deep" / "idx.png", "x");
  // Index lines are trimmed and their backslashes turned. idx.png is asked for in pack 2 but found
  // in pack 8 by file name, while the entry outside a pack folder is not chosen.
  writeFile(app.internalRoot() / "assets.txt", " pack8\\deep\\idx.png \nother/idx.png\npack8/readme.txt\n");
  // With a data folder that does not exist, only the internal files can answer.
  base = (app.localRoot() / "nothing-here").string();
  auto ui = PackFileResolver::resolve(base, "ui.png", 1);
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->type(), fw::FileType::Internal);
  auto idx = PackFileResolver::resolve(base, "idx.png", 2);
  ASSERT_TRUE(idx);
  EXPECT_EQ(idx->path(), "pack8/deep/idx.png");
}

// The outside file exists in each absolute or linked case, so "none" means refused and not
// missing. Absolute names, names that climb with ".." and links inside a pack are all covered.
TEST_F(PackFileResolverTest, NamesFromDefinitionsStayInTheDataFolder) {
  test::TempDir outside{"velmar-outside"};
  writeFile(outside.path() / "secret.png", "x");
  writeFile(data / "pack3" / "a.png", "x");
  EXPECT_EQ(resolved((outside.path() / "secret.png").string(), 3), "none") << "absolute name outside";
  EXPECT_EQ(resolved("pack3/../../../secret.png", 3), "none");
  EXPECT_EQ(resolved("..\\..\\secret.png", 3), "none");
  EXPECT_EQ(resolved((data / "pack3" / "a.png").string(), 3), "VELMAR/pack3/a.png") << "absolute inside is fine";
  fs::create_directories(data / "pack4");
  fs::create_symlink(outside.path() / "secret.png", data / "pack4" / "link.png");
  EXPECT_EQ(resolved("pack4/link.png", 4), "none") << "links are not opened";

  PackAssetResolver assets;
  // The asset resolver hands back a handle even for a refused name; the refusal shows as a handle
  // that does not exist.
  EXPECT_FALSE(assets.resolve((outside.path() / "secret.png").string()).exists());
  EXPECT_TRUE(assets.resolve((data / "pack3" / "a.png").string()).exists());
}

// One load's lookups share what they learn of the file system (folders and
// sheets are asked about once): each must still give what a lookup of its
// own gives, in whatever order the loaders ask.
TEST_F(PackFileResolverTest, ALoadsLookupsGiveWhatSingleLookupsGive) {
  test::TempDir outside{"velmar-outside"};
  writeFile(outside.path() / "o.png", "x");
  writeFile(data / "pack3" / "a.png", "x");
  writeFile(data / "pack3" / "b.2.png", "x");
  writeFile(data / "pack7" / "sheets" / "a.png", "x");
  writeFile(data / "pack9" / "only.png", "x");
  fs::create_directories(data / "pack4");
  fs::create_symlink(outside.path() / "o.png", data / "pack4" / "link.png");
  // Here the pack folder itself is the link, so o.png is an ordinary file reached through a linked
  // parent.
  fs::create_directory_symlink(outside.path(), data / "pack5");
  writeFile(app.internalRoot() / "pack6" / "ui.png", "x");
  struct Lookup {
    std::string name;
    int pack;
  };
  // The list mixes hits and misses that could share remembered facts: the same name in two packs,
  // a missing name in an existing and a missing pack, and relative and absolute names for one
  // folder.
  const Lookup lookups[] = {
      {"a.png", 3},       {"b.png", 3},      {"a.png", 4},          {"link.png", 4},
      {"o.png", 5},       {"only.png", 3},   {"pack7/sheets/a.png", 3}, {"sheets/a.png", 7},
      {"missing.png", 3}, {"missing.png", 8}, {"ui.png", 6},         {(data / "pack3" / "b.png").string(), 3},
      {(data / "pack4" / "link.png").string(), 4}, {"pack3/../pack3/a.png", 3},
  };
  auto lookUp = [&](PackDefinitionSet& definitions, const std::string& folder) {
    for (const Lookup& lookup : lookups) {
      SCOPED_TRACE(folder + " " + lookup.name + " pack " + std::to_string(lookup.pack));
      auto alone = PackFileResolver::resolve(folder, lookup.name, lookup.pack);
      const auto& shared = PackFileResolver::resolve(definitions, folder, lookup.name, lookup.pack);
      // A failed ASSERT leaves only this lambda, so one mismatch ends the current pass while the
      // outer loops go on.
      ASSERT_EQ(shared.has_value(), alone.has_value());
      if (alone) {
        EXPECT_EQ(shared->file(), alone->file());
      }
    }
  };
  auto checkFiles = [&](PackDefinitionSet& definitions) {
    for (const fs::path& path : {data / "pack3" / "a.png", data / "pack4" / "link.png", data / "pack5" / "o.png",
                                 data / "pack9" / "only.png", data / "pack9" / "none.png", outside.path() / "o.png"}) {
      EXPECT_EQ(definitions.isSafeExistingFile(path.string()), PackDefinitions::isSafeExistingFile(path.string()))
          << path;
    }
  };
  // A trailing slash and a folder that does not exist must not change the agreement between the
  // two ways of looking up.
  for (const std::string& folder : {base, base + "/", (app.localRoot() / "nothing-here").string()}) {
    // The lookups and the file checks share what they learn of each path,
    // so both orders are asked, each twice over: a second round meets only
    // what the first has learnt.
    for (bool lookupsFirst : {true, false}) {
      // A fresh set for each order keeps what one order has learnt from hiding a fault in the
      // other.
      PackDefinitionSet definitions(folder);
      for (int round = 0; round < 2; ++round) {
        if (lookupsFirst) lookUp(definitions, folder);
        checkFiles(definitions);
        if (!lookupsFirst) lookUp(definitions, folder);
      }
    }
  }
  // Agreement alone would also hold if both sides refused everything, so a few results are pinned
  // down here, both found and refused.
  EXPECT_TRUE(PackFileResolver::resolve(base, "a.png", 3)) << "the case list finds something";
  EXPECT_FALSE(PackFileResolver::resolve(base, "o.png", 5)) << "and refuses a linked folder";
  EXPECT_TRUE(PackDefinitions::isSafeExistingFile((data / "pack3" / "a.png").string()));
  EXPECT_FALSE(PackDefinitions::isSafeExistingFile((data / "pack5" / "o.png").string())) << "below a linked folder";
}

}  // namespace
}  // namespace velmar
