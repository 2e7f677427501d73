/*
 * Runs TileLoader over small pack folders and checks both the sprites it hands out and the lines
 * it logs. Each test writes its sheets and definitions first and loads afterwards, since the files
 * are read during load(). Sprites are then looked up by packid * 256 + si, so packid 2 with si 1
 * is 513. A fault ends the reading of its own file, while earlier sprites of that file and the
 * other files stay.
 */
#include "LoaderFixture.h"
#include "assets/TileLoader.h"

namespace velmar::test {
namespace {

class TileLoaderTest : public LoaderFixture {
 protected:
  // Loads from the fixture's data folder and hands the loader back by value. Tests keep it in a
  // local for as long as they use the sprite pointers it gives out.
  TileLoader load() {
    TileLoader loader(assets_, base());
    loader.load();
    return loader;
  }
  // A statics file for pack with the given "x" elements over a 4x4 sheet.
  void statics(const std::string& relative, int pack, const std::string& xs, const std::string& sheetName = "tiles.png") {
    // The folder in relative and the packid are given separately, so a test can let them differ.
    // Image numbers 1 to 16 are available to the frames in xs.
    write(relative, document(sheetName, entries(16), "<statics packid=\"" + std::to_string(pack) + "\">" + xs + "</statics>"));
  }
};

// Four files carry the same packid and differ in si, so each lookup tells whether one particular
// file was read. File 7.xml gives sprite 769: the identifier comes from packid 3, not from the
// number in the file name.
TEST_F(TileLoaderTest, ReadsOnlyNumberedDefinitionFiles) {
  sheet("pack3/tiles.png");
  statics("pack3/7.xml", 3, "<x si=\"1\"><a><f id=\"1\"/></a></x>");
  statics("pack3/7a.xml", 3, "<x si=\"2\"><a><f id=\"1\"/></a></x>");
  statics("pack3/tiles.xml", 3, "<x si=\"3\"><a><f id=\"1\"/></a></x>");
  statics("other/8.xml", 3, "<x si=\"4\"><a><f id=\"1\"/></a></x>");
  TileLoader loader = load();
  EXPECT_NE(loader.getTileSprite(3 * 256 + 1), nullptr);
  EXPECT_EQ(loader.getTileSprite(3 * 256 + 2), nullptr);
  EXPECT_EQ(loader.getTileSprite(3 * 256 + 3), nullptr);
  EXPECT_EQ(loader.getTileSprite(3 * 256 + 4), nullptr) << "only folders named pack...";
  // The skipped files are left out of the count as well, so they were passed over before parsing
  // and not dropped after it.
  EXPECT_TRUE(log_.contains("TileLoader", "loaded 1 pack XMLs, 1 tile sprites, 0 of them blocking"));
}

// The three bytes are the UTF-8 byte order mark. They stand before the first tag, where an XML
// parser that does not expect them may refuse the document.
TEST_F(TileLoaderTest, ByteOrderMarkIsDropped) {
  sheet("pack3/tiles.png");
  write("pack3/3.xml", "\xEF\xBB\xBF" + document("tiles.png", entries(1), "<statics packid=\"3\"><x si=\"5\"><a><f id=\"1\"/></a></x></statics>"));
  TileLoader loader = load();
  EXPECT_NE(loader.getTileSprite(3 * 256 + 5), nullptr);
}

// A number other than 1 leaves the flag off and the tile loads, while a value that is no plain
// number, even one with a leading space, fails the file. A missing attribute counts as off.
TEST_F(TileLoaderTest, FlagsAreSetOnlyByTheValueOne) {
  struct Case {
    const char* attributes;
    bool loads;
    bool up;
  };
  const Case cases[] = {
      {"up=\"1\"", true, true}, {"up=\"2\"", true, false}, {"", true, false}, {"up=\"-1\"", true, false},
      {"up=\"yes\"", false, false}, {"up=\" 1\"", false, false},
  };
  // Each case gets a pack of its own, 10 to 15, so a failure stays within one file and identifiers
  // do not meet: pack 10 has sprites 2560 and 2561, pack 11 starts at 2816.
  int number = 10;
  for (const auto& c : cases) {
    sheet("pack" + std::to_string(number) + "/tiles.png");
    // The first sprite is read before the one with the flag under test.
    statics("pack" + std::to_string(number) + "/" + std::to_string(number) + ".xml", number,
            "<x si=\"0\"><a><f id=\"1\"/></a></x><x si=\"1\" " + std::string(c.attributes) + "><a><f id=\"1\"/></a></x>");
    ++number;
  }
  // One load covers all the cases, which also shows that packs after a failing one are still read.
  TileLoader loader = load();
  number = 10;
  for (const auto& c : cases) {
    EXPECT_NE(loader.getTileSprite(number * 256), nullptr) << "sprites before a failure stay: " << c.attributes;
    const TileSprite* tile = loader.getTileSprite(number * 256 + 1);
    EXPECT_EQ(tile != nullptr, c.loads) << c.attributes;
    if (tile) {
      EXPECT_EQ(tile->hasUpFlag(), c.up) << c.attributes;
    }
    ++number;
  }
  // The two failures are the values "yes" and " 1"; the four numeric or absent ones must not be
  // logged.
  EXPECT_EQ(log_.count("TileLoader", "Failed to parse "), 2u);
}

// Sprite 513 sets every attribute and sprite 514 sets none, so the second shows the defaults: -1
// for no minimap colour, 0 for no light source and an empty optional for no light colour.
TEST_F(TileLoaderTest, OtherFlagsMinimapColourAndLight) {
  sheet("pack2/tiles.png");
  statics("pack2/2.xml", 2,
          "<x si=\"1\" sh=\"1\" fo=\"1\" dl=\"1\" mc=\"12\"><a><f id=\"1\"/></a><light s=\"700\" c=\"255,128,0,255\"/></x>"
          "<x si=\"2\"><a><f id=\"1\"/></a></x>");
  TileLoader loader = load();
  const TileSprite* lit = loader.getTileSprite(513);
  ASSERT_NE(lit, nullptr);
  EXPECT_TRUE(lit->hasShFlag() && lit->hasFoFlag() && lit->hasDlFlag());
  EXPECT_EQ(lit->getMinimapColor(), 12);
  EXPECT_EQ(lit->getLightSourceId(), 700);
  ASSERT_TRUE(lit->getLightColor().has_value());
  // Colour parts from 0 to 255 are scaled to 0 to 1: 128 / 255 is about 0.502.
  EXPECT_NEAR(lit->getLightColor()->g, 0.502f, 0.001f);
  const TileSprite* plain = loader.getTileSprite(514);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getMinimapColor(), -1);
  EXPECT_EQ(plain->getLightSourceId(), 0);
  EXPECT_FALSE(plain->getLightColor().has_value());
}

// The time "soon" is no number. With one frame it is ignored and the time stays 0; with two frames
// the times are needed, so the same text fails the file and sprite 769 is missing.
TEST_F(TileLoaderTest, ASingleFrameDoesNotReadItsTime) {
  sheet("pack2/tiles.png");
  sheet("pack3/tiles.png");
  statics("pack2/2.xml", 2, "<x si=\"1\"><a><f id=\"1\" p=\"soon\"/></a></x>");
  statics("pack3/3.xml", 3, "<x si=\"1\"><a><f id=\"1\" p=\"soon\"/><f id=\"2\" p=\"soon\"/></a></x>");
  TileLoader loader = load();
  const TileSprite* single = loader.getTileSprite(513);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->frames().frameCount(), 1u);
  EXPECT_EQ(single->frames().frames()[0].time, 0.0f);
  EXPECT_EQ(loader.getTileSprite(769), nullptr);
  EXPECT_TRUE(log_.contains("TileLoader", "Failed to parse " + (data() / "pack3/3.xml").string()));
}

// Frame times are written in milliseconds and asked for in seconds. The first frame lasts 0.1 s,
// so 0.05 s falls in frame 0 and 0.15 s in frame 1, and offset and region follow the frame picked.
TEST_F(TileLoaderTest, AnimatedTileFramesAndOffsets) {
  sheet("pack2/tiles.png");
  statics("pack2/2.xml", 2, "<x si=\"1\"><a><f id=\"2\" p=\"100\"/><f id=\"3\" p=\"300\"/></a></x>");
  TileLoader loader = load();
  const TileSprite* tile = loader.getTileSprite(513);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->isAnimated());
  EXPECT_EQ(tile->getFrameIndexAt(0.05f), 0);
  EXPECT_EQ(tile->getFrameIndexAt(0.15f), 1);
  EXPECT_EQ(tile->getOffsetAt(0.15f), fw::Vector2(3, -3));
  ASSERT_NE(tile->getFrameAt(0.15f), nullptr);
  EXPECT_EQ(tile->getFrameAt(0.15f)->getRegionWidth(), 16);
  // Image 3 is the third 16-texel cell of a sheet 64 texels wide, so it starts at 32. The inset
  // moves the texture coordinate but not the region width, which stays 16.
  EXPECT_NEAR(tile->getFrameAt(0.15f)->getU(), (32 + 0.1) / 64.0, 1e-6) << "cut with a 0.1-texel inset";
}

// An empty "a" element is accepted, unlike a missing one, which fails the file. The index is 0
// even though there is no frame 0, so callers have to check the result of getFrameAt for null
// before drawing.
TEST_F(TileLoaderTest, FramelessTileGivesNoFrame) {
  sheet("pack2/tiles.png");
  statics("pack2/2.xml", 2, "<x si=\"1\" up=\"1\"><a/></x>");
  const TileLoader loader = load();
  const TileSprite* tile = loader.getTileSprite(513);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->getFrameIndexAt(2.0f), 0);
  EXPECT_EQ(tile->getFrameAt(2.0f), nullptr);
  EXPECT_EQ(tile->getOffsetAt(2.0f), fw::Vector2(0, 0));
  // The up flag counts as blocking even when the tile has nothing to show.
  EXPECT_TRUE(log_.contains("TileLoader", "1 tile sprites, 1 of them blocking"));
}

// An si above 255 runs into the range of the next pack: 2 * 256 + 300 and 3 * 256 + 44 are both
// 812. The minimap colour tells which of the two definitions was kept.
TEST_F(TileLoaderTest, IdentifierCollisionsLaterFileWins) {
  sheet("pack2/tiles.png");
  sheet("pack3/tiles.png");
  statics("pack2/2.xml", 2, "<x si=\"300\" mc=\"1\"><a><f id=\"1\"/></a></x>");
  statics("pack3/3.xml", 3, "<x si=\"44\" mc=\"2\"><a><f id=\"1\"/></a></x>");
  TileLoader loader = load();
  ASSERT_NE(loader.getTileSprite(812), nullptr);
  EXPECT_EQ(loader.getTileSprite(812)->getMinimapColor(), 2) << "pack3 is listed after pack2";
}

// Each case breaks one file in its own way and must be logged by path without stopping the load.
// The good file is numbered 999, above all the broken ones.
TEST_F(TileLoaderTest, FileFailuresAreLoggedAndTheRestLoads) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The huge rectangle ends at 2147483600 + 16 = 2147483616, which still fits a signed 32-bit
  // integer but lies far outside the sheet, so it is the bounds check that has to refuse it.
  const Case cases[] = {
      {"malformed", "<pack><statics packid=\"2\"><x si=\"1\">"},
      {"no packid", document("tiles.png", entries(1), "<statics><x si=\"1\"><a><f id=\"1\"/></a></x></statics>")},
      {"three colour parts", document("tiles.png", entries(1), "<statics packid=\"2\"><x si=\"1\"><a><f id=\"1\"/></a><light c=\"1,2,3\"/></x></statics>")},
      {"frame names no image", document("tiles.png", entries(1), "<statics packid=\"2\"><x si=\"1\"><a><f id=\"9\"/></a></x></statics>")},
      {"no a", document("tiles.png", entries(1), "<statics packid=\"2\"><x si=\"1\"/></statics>")},
      {"missing sheet", document("nothere.png", entries(1), "<statics packid=\"2\"><x si=\"1\"><a><f id=\"1\"/></a></x></statics>")},
      {"sheet outside the data folder", document("../../outside.png", entries(1), "<statics packid=\"2\"><x si=\"1\"><a><f id=\"1\"/></a></x></statics>")},
      {"sheet not an image", document("broken.png", entries(1), "<statics packid=\"2\"><x si=\"1\"><a><f id=\"1\"/></a></x></statics>")},
      {"huge rectangle", document("tiles.png", "<t id=\"1\" s=\"16,16\" p=\"0,2147483600\"/>", "<statics packid=\"2\"><x si=\"1\"><a><f id=\"1\"/></a></x></statics>")},
      {"nested without end", "<pack>" + [] {
         // Every tag is closed, so the depth alone is at fault. A parser that recurses once per
         // level could run out of stack here, yet the loader has to report the file as a failure
         // like the others.
         std::string deep;
         for (int i = 0; i < 100000; ++i) deep += "<x>";
         for (int i = 0; i < 100000; ++i) deep += "</x>";
         return deep;
       }() + "</pack>"},
      {"size not a number", document("tiles.png", "<t id=\"1\" s=\"16,x\" p=\"0,0\"/>", "<statics packid=\"2\"><x si=\"1\"><a><f id=\"1\"/></a></x></statics>")},
  };
  sheet("pack2/tiles.png");
  write("pack2/broken.png", "not a png");
  // A real image is put in the local root, so the name with "../../" is refused for where it leads
  // and not because nothing is there.
  packgen::PackGenerator::writeSheet(app_.localRoot() / "outside.png", 1, 1, 16, 1);
  int number = 100;
  for (const auto& c : cases) write("pack2/" + std::to_string(number++) + ".xml", c.text);
  statics("pack2/999.xml", 2, "<x si=\"7\"><a><f id=\"1\"/></a></x>");
  TileLoader loader = load();
  EXPECT_NE(loader.getTileSprite(2 * 256 + 7), nullptr);
  // The broken files that reach a sprite all use si 1 in pack 2, so one lookup of 513 shows that
  // none of them left a sprite behind.
  EXPECT_EQ(loader.getTileSprite(2 * 256 + 1), nullptr);
  number = 100;
  for (const auto& c : cases) {
    EXPECT_TRUE(log_.contains("TileLoader", "Failed to parse " + (data() / ("pack2/" + std::to_string(number++) + ".xml")).string()))
        << c.name;
  }
  EXPECT_TRUE(log_.contains("TileLoader", "[MISS] Texture not found: nothere.png pack=2"));
  EXPECT_TRUE(log_.contains("TileLoader", "[MISS] Texture not found: ../../outside.png pack=2"));
  // Eleven broken files and the good one make 12: the summary counts files taken up, not files
  // that parsed.
  EXPECT_TRUE(log_.contains("TileLoader", "loaded 12 pack XMLs, 1 tile sprites"));
}

// No sheet is written, so the only definition fails. The log keeps the failure apart from the
// message text, and it must name the file, the pack and the base folder that was searched.
TEST_F(TileLoaderTest, MissingSheetErrorText) {
  statics("pack2/2.xml", 2, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "gone.png");
  load();
  bool found = false;
  for (const auto& r : log_.sink().records()) {
    if (r.failure.find("Texture não encontrada: file=\"gone.png\" pack=2 base=" + base()) != std::string::npos) found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(TileLoaderTest, SheetLookupOrder) {
  // The pack folder first, then the base folder itself, then the shipped files.
  sheet("pack2/a.png", 1, 1, 8);
  // The sheets are 1, 2 and 3 cells of 8 texels wide, so the texture widths 8, 16 and 24 below
  // show which file each frame came from.
  sheet("b.png", 2, 1, 8);
  sheetInternal("pack2/c.png", 3, 1, 8);
  write("pack2/2.xml", "<pack><images><texture file=\"a.png\"><t id=\"1\" s=\"8,8\" p=\"0,0\"/></texture>"
                       "<texture file=\"b.png\"><t id=\"2\" s=\"8,8\" p=\"0,0\"/></texture>"
                       "<texture file=\"c.png\"><t id=\"3\" s=\"8,8\" p=\"0,0\"/></texture></images>"
                       "<statics packid=\"2\"><x si=\"1\"><a><f id=\"1\"/><f id=\"2\"/><f id=\"3\"/></a></x></statics></pack>");
  const TileLoader loader = load();
  const TileSprite* tile = loader.getTileSprite(513);
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(tile->frames().frameCount(), 3u);
  EXPECT_EQ(tile->frames().frames()[0].region.getTexture()->getWidth(), 8);
  EXPECT_EQ(tile->frames().frames()[1].region.getTexture()->getWidth(), 16);
  EXPECT_EQ(tile->frames().frames()[2].region.getTexture()->getWidth(), 24);
  EXPECT_TRUE(assets_.isLoaded("pack2/c.png")) << "a shipped sheet is keyed by its relative path";
  // A sheet from the data folder is keyed by its full path, so it cannot be mistaken for a shipped
  // one with the same relative name.
  EXPECT_TRUE(assets_.isLoaded((data() / "pack2/a.png").string()));
}

// The loader goes through shipped definitions by expected name, not by listing a folder:
// pack20/20.xml is written nowhere here and is still reported. Empty and unreadable files are
// skipped with a message, while a malformed one counts as a parse failure.
TEST_F(TileLoaderTest, WithoutABaseFolderTheShippedDefinitionsAreRead) {
  sheetInternal("pack10/tiles.png");
  writeInternal("pack2/2.xml", "");
  writeInternal("pack10/10.xml", document("tiles.png", entries(1), "<statics packid=\"10\"><x si=\"1\" up=\"1\"><a><f id=\"1\"/></a></x></statics>"));
  writeInternal("pack11/11.xml", "<broken");
  // A downloaded definition is not read without a base folder.
  sheet("pack12/tiles.png");
  statics("pack12/12.xml", 12, "<x si=\"1\"><a><f id=\"1\"/></a></x>");
  // The loader is built here because the load() helper passes the data folder.
  TileLoader loader(assets_, "");
  loader.load();
  EXPECT_NE(loader.getTileSprite(10 * 256 + 1), nullptr);
  // Pack 12 has a complete definition and sheet in the data folder, so its absence comes from the
  // place and not from a fault in the file.
  EXPECT_EQ(loader.getTileSprite(12 * 256 + 1), nullptr);
  EXPECT_TRUE(log_.contains("TileLoader", "[SKIP] pack2/2.xml is empty -- its tiles will have no blocking data"));
  EXPECT_TRUE(log_.contains("TileLoader", "[SKIP] cannot read pack20/20.xml -- its tiles will have no blocking data"));
  EXPECT_TRUE(log_.contains("TileLoader", "Failed to parse pack11/11.xml"));
  // Two files made the list (10 and the broken 11); the summary counts both.
  EXPECT_TRUE(log_.contains("TileLoader", "loaded 2 pack XMLs, 1 tile sprites, 1 of them blocking"));
}

// A statics section without packid fails a file as soon as it holds a sprite; empty, it is passed
// over just like a file that has no such section.
TEST_F(TileLoaderTest, SectionWithoutChildrenIsNotRead) {
  write("pack2/2.xml", "<pack><statics/></pack>");
  write("pack3/3.xml", "<pack><other/></pack>");
  TileLoader loader = load();
  EXPECT_TRUE(loader.sprites().empty());
  EXPECT_FALSE(log_.contains("TileLoader", "Failed to parse")) << "packid is not read for an empty section";
}

}  // namespace
}  // namespace velmar::test
