/*
 * Tests the item, icon and light loaders on small handwritten packs. A test writes sheets and XML
 * below data(), builds a loader over the shared assets_, calls load() and then looks sprites up by
 * pack * 256 + si. Failures don't leave load() as exceptions, so they are observed through log_
 * and through missing ids. Other tests cover how a sheet name becomes a file and how loaders share
 * one texture. Files have to be written before load() is called.
 */
#include "LoaderFixture.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"

namespace velmar::test {
namespace {

class ItemIconLightTest : public LoaderFixture {
 protected:
  // Writes a one-section file whose sheet is cut into 16 cells with ids 1 to 16. The pack number
  // in the ids comes from packid and not from the folder or file name, so pack9/9.xml and
  // pack9/10.xml can both describe pack 9.
  void section(const std::string& relative, const char* name, int pack, const std::string& xs,
               const std::string& sheetName = "s.png") {
    std::string body = std::string("<").append(name).append(" packid=\"").append(std::to_string(pack)).append("\">");
    body.append(xs).append("</").append(name).append(">");
    write(relative, document(sheetName, entries(16), body));
  }
};

TEST_F(ItemIconLightTest, ItemFramesTimesOffsetsAndLight) {
  sheet("pack9/s.png");
  section("pack9/9.xml", "items", 9,
          "<x si=\"1\"><a><f id=\"1\" p=\"100\"/><f id=\"2\" p=\"100\"/><f id=\"3\" p=\"200\"/></a>"
          "<light s=\"2305\" c=\"255,128,0,255\"/></x>");
  ItemLoader loader(assets_, base());
  loader.load();
  const ItemAnimation* item = loader.getItem(9 * 256 + 1);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isAnimated());
  // Times in the file are milliseconds and the query is in seconds. The frames end at 0.1, 0.2 and
  // 0.4, so 0.25 falls in the third. 0.45 is past the end and wraps to 0.05, which is the first.
  EXPECT_EQ(item->getFrameAt(0.25f), &item->frames().frames()[2].region);
  EXPECT_EQ(item->getFrameAt(0.45f), &item->frames().frames()[0].region);
  // The fixture gives entry n the offset (n, -n), so an offset of (3, -3) proves that frame 3 was
  // used.
  EXPECT_EQ(item->getOffsetAt(0.25f), fw::Vector2(3, -3));
  EXPECT_EQ(item->getLightSourceId(), 2305);
  ASSERT_TRUE(item->getLightColor());
  EXPECT_FLOAT_EQ(item->getLightColor()->r, 1.0f);
  // Items are cut a quarter texel inward and drawn with nearest filtering.
  const fw::TextureRegion& first = item->frames().frames()[0].region;
  // The first cell spans texels 0 to 16 of a 64 texel sheet, and the inset moves its edges to 0.25
  // and 15.75.
  EXPECT_NEAR(first.getU(), 0.25 / 64, 1e-6);
  EXPECT_NEAR(first.getU2(), (16 - 0.25) / 64, 1e-6);
  // The cut itself is 15.5 texels wide, yet the region still reports the full cell.
  EXPECT_EQ(first.getRegionWidth(), 16);
  EXPECT_EQ(first.getTexture()->getMinFilter(), fw::TextureFilter::Nearest);
  EXPECT_EQ(loader.getItem(9 * 256 + 2), nullptr);
}

TEST_F(ItemIconLightTest, EveryFrameTimeIsReadSoABadOneFailsTheFile) {
  sheet("pack9/s.png");
  // The first sprite has no p at all, which is accepted. The second has a single frame, whose time
  // could hardly matter, but its text is still parsed and isn't a number.
  section("pack9/9.xml", "items", 9, "<x si=\"1\"><a><f id=\"1\"/></a></x><x si=\"2\"><a><f id=\"1\" p=\"x\"/></a></x>");
  section("pack9/10.xml", "icons", 9, "<x si=\"1\"><a><f id=\"1\" p=\"x\"/></a></x>");
  ItemLoader items(assets_, base());
  items.load();
  IconLoader icons(assets_, base());
  icons.load();
  EXPECT_NE(items.getItem(9 * 256 + 1), nullptr) << "read before the failure";
  EXPECT_EQ(items.getItem(9 * 256 + 2), nullptr);
  EXPECT_TRUE(icons.icons().empty());
  EXPECT_TRUE(log_.contains("ItemLoader", "Erro ao parsear " + (data() / "pack9/9.xml").string()));
  EXPECT_TRUE(log_.contains("IconLoader", "Erro ao parsear " + (data() / "pack9/10.xml").string()));
}

TEST_F(ItemIconLightTest, FramelessSpritesGiveNoFrame) {
  sheet("pack9/s.png");
  for (const char* kind : {"items", "icons", "lightsources"}) {
    // The second letter tells the kinds apart: items goes to 1.xml, icons to 2.xml and
    // lightsources to 3.xml, so no file overwrites another.
    section(std::string("pack9/") + (kind[1] == 't' ? "1" : kind[1] == 'c' ? "2" : "3") + ".xml", kind, 9,
            "<x si=\"4\"><a/></x>");
  }
  ItemLoader items(assets_, base());
  items.load();
  IconLoader icons(assets_, base());
  icons.load();
  LightLoader lights(assets_, base());
  lights.load();
  const ItemAnimation* item = items.getItem(9 * 256 + 4);
  const IconAnimation* icon = icons.getIcon(9 * 256 + 4);
  const LightSource* light = lights.getLightSource(9 * 256 + 4);
  // The sprites exist even though their clip is empty, so callers must check the frame pointer as
  // well as the lookup result.
  ASSERT_TRUE(item && icon && light);
  // With a total duration of 0 there is nothing to wrap the time against. The start, a later time
  // and a negative time must all give a null frame and a zero offset.
  for (float t : {0.0f, 1.5f, -3.0f}) {
    EXPECT_EQ(item->getFrameAt(t), nullptr);
    EXPECT_EQ(icon->getFrameAt(t), nullptr);
    EXPECT_EQ(light->getFrameAt(t), nullptr);
    EXPECT_EQ(item->getOffsetAt(t), fw::Vector2(0, 0));
    EXPECT_EQ(icon->getOffsetAt(t), fw::Vector2(0, 0));
    EXPECT_EQ(light->getOffsetAt(t), fw::Vector2(0, 0));
  }
  EXPECT_EQ(icon->getTotalDuration(), 0.0f);
}

TEST_F(ItemIconLightTest, EmptySectionStillNeedsItsPackId) {
  write("pack9/9.xml", "<pack><items/></pack>");
  ItemLoader loader(assets_, base());
  loader.load();
  EXPECT_TRUE(log_.contains("ItemLoader", "Erro ao parsear "));
  ItemLoader noBase(assets_, "");
  noBase.load();
  EXPECT_TRUE(noBase.items().empty()) << "no internal fallback";
}

TEST_F(ItemIconLightTest, ItemSheetsGoThroughThePackResolver) {
  // A scale variant in the named pack, and a name found in another pack folder.
  sheet("pack9/a.2.png");
  sheet("pack4/b.png");
  write("pack9/9.xml", "<pack><images><texture file=\"a.png\"><t id=\"1\" s=\"8,8\" p=\"0,0\"/></texture>"
                       "<texture file=\"b.png\"><t id=\"2\" s=\"8,8\" p=\"0,0\"/></texture></images>"
                       "<items packid=\"9\"><x si=\"1\"><a><f id=\"1\"/><f id=\"2\"/></a></x></items></pack>");
  // This name climbs out of the data folder. It sits in a file of its own, so its failure can't
  // take item 1 with it.
  write("pack9/10.xml", document("../../../etc/passwd", entries(1), "<items packid=\"9\"><x si=\"2\"><a><f id=\"1\"/></a></x></items>"));
  ItemLoader loader(assets_, base());
  loader.load();
  ASSERT_NE(loader.getItem(9 * 256 + 1), nullptr);
  EXPECT_TRUE(assets_.isLoaded((data() / "pack9/a.2.png").string()));
  EXPECT_TRUE(assets_.isLoaded((data() / "pack4/b.png").string()));
  EXPECT_EQ(loader.getItem(9 * 256 + 2), nullptr);
  bool named = false;
  // The log text names the XML file, while the reason is kept in the record's failure field, so
  // the records are searched directly.
  for (const auto& r : log_.sink().records()) {
    if (r.failure.find("Texture não encontrada: file=\"../../../etc/passwd\" pack=9") != std::string::npos) named = true;
  }
  EXPECT_TRUE(named);
}

TEST_F(ItemIconLightTest, ShippedSheetsLoadUnderTheirInternalPath) {
  // Downloaded definitions may cut sheets that ship with the program.
  sheetInternal("pack9/shipped.png");
  section("pack9/9.xml", "items", 9, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "shipped.png");
  section("pack9/10.xml", "lightsources", 9, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "shipped.png");
  ItemLoader items(assets_, base());
  items.load();
  LightLoader lights(assets_, base());
  lights.load();
  EXPECT_NE(items.getItem(9 * 256 + 1), nullptr);
  EXPECT_NE(lights.getLightSource(9 * 256 + 1), nullptr);
  // The key is the relative path, unlike sheets in the data folder, which use their full path.
  // Both loaders arrive at the same key, hence one loaded asset.
  EXPECT_TRUE(assets_.isLoaded("pack9/shipped.png"));
  EXPECT_EQ(assets_.getLoadedAssets(), 1);
}

TEST_F(ItemIconLightTest, VeryLongSheetNamesFailTheirFile) {
  for (const std::string& name :
       {std::string("pack9/").append(100000, 'a').append(".png"), std::string("C:/").append(100000, 'b')}) {
    // Each round overwrites the same file, so each loader meets exactly one bad name. The log
    // isn't cleared between rounds, which is why the final count is 2.
    write("pack9/9.xml", document(name, entries(1), "<items packid=\"9\"><x si=\"1\"><a><f id=\"1\"/></a></x></items>"));
    ItemLoader loader(assets_, base());
    loader.load();
    EXPECT_TRUE(loader.items().empty());
  }
  EXPECT_EQ(log_.count("ItemLoader", "Erro ao parsear "), 2u);
}

TEST_F(ItemIconLightTest, IconSheetResolution) {
  // One lookup: the files on disk, the name and pack asked for, and the expected file relative to
  // the data folder, or nullopt when nothing may match.
  struct Case {
    const char* name;
    std::vector<std::string> files;  // present below the data folder
    int pack;
    std::optional<std::string> found;
  };
  // A numbered name may fall back to another number in the same folder, 2 before 1, but not to the
  // plain name, nor a plain name to a numbered one. The named pack goes first, then other packs
  // from low to high. One folder is finished before the next is tried, so pack3/a.1.png beats the
  // exact pack5/a.4.png. Pack 99 is searched and pack 100 isn't. A name with a folder is tried
  // from the data folder before the pack, and ".." is refused.
  const std::vector<Case> cases = {
      {"a.4.png", {"pack9/a.1.png"}, 9, "pack9/a.1.png"},
      {"a.4.png", {"pack9/a.2.png", "pack9/a.1.png"}, 9, "pack9/a.2.png"},
      {"a.4.png", {"pack3/a.4.png"}, 9, "pack3/a.4.png"},
      {"a.4.png", {"pack3/a.1.png", "pack5/a.4.png"}, 9, "pack3/a.1.png"},
      {"a.4.png", {"pack9/a.png"}, 9, std::nullopt},
      {"a.png", {"pack100/a.png"}, 9, std::nullopt},
      {"a.png", {"pack99/a.png"}, 9, "pack99/a.png"},
      {"a.png", {"pack9/a.4.png"}, 9, std::nullopt},
      {"sub/a.png", {"sub/a.png", "pack9/sub/a.png"}, 9, "sub/a.png"},
      {"../a.png", {"a.png"}, 9, std::nullopt},
  };
  for (const auto& c : cases) {
    // Starts each case from nothing, or a sheet left by an earlier case could satisfy this one.
    std::filesystem::remove_all(data());
    for (const auto& f : c.files) sheet(f, 1, 1, 4);
    auto found = IconLoader::findIconFile(base(), c.name, c.pack);
    if (c.found) {
      ASSERT_TRUE(found.has_value()) << c.name << " -> " << *c.found;
      // Both sides are normalized so that a different spelling of the same path doesn't count as a
      // mismatch.
      EXPECT_EQ(std::filesystem::path(found->path()).lexically_normal(), (data() / *c.found).lexically_normal())
          << c.name;
    } else {
      EXPECT_FALSE(found.has_value()) << c.name << " found " << found->path();
    }
  }
}

TEST_F(ItemIconLightTest, LinksOutOfTheDataFolderAreNotFollowed) {
  packgen::PackGenerator::writeSheet(app_.localRoot() / "outside.png", 1, 1, 4, 1);
  std::filesystem::create_directories(app_.localRoot() / "elsewhere");
  packgen::PackGenerator::writeSheet(app_.localRoot() / "elsewhere" / "a.png", 1, 1, 4, 1);
  // Creating a link doesn't create its parent folder, so pack9 has to exist first.
  std::filesystem::create_directories(data() / "pack9");
  // One link replaces the sheet itself and the next replaces a folder on the way to it. Both
  // targets are real images, so a lookup that followed either link would succeed and fail the
  // test.
  std::filesystem::create_symlink(app_.localRoot() / "outside.png", data() / "pack9" / "a.png");
  std::filesystem::create_directory_symlink(app_.localRoot() / "elsewhere", data() / "pack9" / "sub");
  EXPECT_FALSE(IconLoader::findIconFile(base(), "a.png", 9).has_value());
  EXPECT_FALSE(IconLoader::findIconFile(base(), "sub/a.png", 9).has_value());
  section("pack9/9.xml", "icons", 9, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "a.png");
  IconLoader loader(assets_, base());
  loader.load();
  EXPECT_TRUE(loader.icons().empty());
  EXPECT_EQ(assets_.getLoadedAssets(), 0);
}

TEST_F(ItemIconLightTest, IconLookupsAgreeAndDurationsSum) {
  sheet("pack9/s.png");
  section("pack9/9.xml", "icons", 9,
          "<x si=\"81\"><a><f id=\"1\" p=\"100\"/><f id=\"2\" p=\"100\"/><f id=\"3\" p=\"200\"/></a></x>"
          "<x si=\"82\"><a><f id=\"4\"/></a><light c=\"0,0,255,255\"/></x>");
  IconLoader loader(assets_, base());
  loader.load();
  // Two ids that exist, one that doesn't and zero: both lookups must agree on hits and on misses.
  for (int id : {9 * 256 + 81, 9 * 256 + 82, 9 * 256 + 83, 0}) EXPECT_EQ(loader.findIcon(id), loader.getIcon(id));
  ASSERT_NE(loader.getIcon(9 * 256 + 81), nullptr);
  // 100, 100 and 200 milliseconds add up to 0.4 seconds.
  EXPECT_FLOAT_EQ(loader.getIcon(9 * 256 + 81)->getTotalDuration(), 0.4f);
  const IconAnimation* lit = loader.getIcon(9 * 256 + 82);
  ASSERT_NE(lit, nullptr);
  EXPECT_FALSE(lit->isAnimated());
  EXPECT_EQ(lit->getLightSourceId(), 0) << "no s means light 0";
  EXPECT_TRUE(lit->getLightColor().has_value());
  // Entry 4 is the last cell of the first row and starts at texel 48. Icons are inset by 0.1
  // texel, where items use 0.25.
  EXPECT_NEAR(lit->getFrameAt(0)->getU(), (48 + 0.1) / 64, 1e-6);
}

TEST_F(ItemIconLightTest, LightSources) {
  sheet("pack2/s.png");
  sheet("pack3/s.png");
  // The bad colour is there on purpose: if this loader parsed the light child, the file might fail
  // and sprite 5 would be lost.
  section("pack2/2.xml", "lightsources", 2,
          "<x si=\"5\"><a><f id=\"1\" p=\"500\"/><f id=\"2\" p=\"500\"/></a><light s=\"9\" c=\"bad\"/></x>"
          "<x si=\"6\"><a><f id=\"1\"/></a></x>");
  // Defines si 6 of pack 2 a second time, with frame 3 instead of frame 1, so the offset shows
  // which definition was kept.
  section("pack2/3.xml", "lightsources", 2, "<x si=\"6\"><a><f id=\"3\"/></a></x>");
  section("pack3/3.xml", "lightsources", 3, "<x si=\"5\"><a><f id=\"4\"/></a></x>");
  LightLoader loader(assets_, base());
  loader.load();
  const LightSource* glow = loader.getLightSource(2 * 256 + 5);
  ASSERT_NE(glow, nullptr) << "a light child inside a light source is not read";
  // Two frames of 0.5 seconds make a cycle of 1.0, so 1.6 wraps to 0.6 and lands in the second
  // frame.
  EXPECT_EQ(glow->getFrameAt(1.6f), &glow->frames().frames()[1].region);
  // Si 5 is id 517 in pack 2 and 773 in pack 3, so neither replaces the other.
  EXPECT_NE(loader.getLightSource(3 * 256 + 5), nullptr) << "same si, other pack: another id";
  ASSERT_NE(loader.getLightSource(2 * 256 + 6), nullptr);
  EXPECT_EQ(loader.getLightSource(2 * 256 + 6)->getOffsetAt(0), fw::Vector2(3, -3)) << "the later file wins";
  EXPECT_EQ(loader.getLightSource(0), nullptr);
  EXPECT_EQ(loader.findLightSource(2 * 256 + 5), glow);
}

TEST_F(ItemIconLightTest, AFileWithAMissingSheetLeavesNothingQueued) {
  // The undecodable sheet is never queued, so the next file's load does
  // not fail on it.
  sheet("pack9/s.png");
  write("pack9/broken.png", "not an image");
  // Both sheets are unusable in different ways: the first exists but can't be decoded, the second
  // isn't there. The good file is named to follow this one, so anything left in the queue would
  // spoil its load.
  write("pack9/2.xml", "<pack><images><texture file=\"broken.png\"/><texture file=\"nowhere.png\"/></images>"
                       "<items packid=\"9\"/></pack>");
  section("pack9/3.xml", "items", 9, "<x si=\"1\"><a><f id=\"1\"/></a></x>");
  ItemLoader loader(assets_, base());
  loader.load();
  EXPECT_NE(loader.getItem(9 * 256 + 1), nullptr);
  EXPECT_EQ(assets_.getQueuedAssets(), 0);
  EXPECT_EQ(log_.count("ItemLoader", "Erro ao parsear "), 1u);
}

TEST_F(ItemIconLightTest, SheetsSharedBetweenLoadersLoadOnce) {
  sheet("pack9/s.png");
  // One file carries two sections, and each loader takes its own while both cut the same sheet.
  write("pack9/9.xml", document("s.png", entries(4),
                                "<items packid=\"9\"><x si=\"1\"><a><f id=\"1\"/></a></x></items>"
                                "<lightsources packid=\"9\"><x si=\"1\"><a><f id=\"2\"/></a></x></lightsources>"));
  ItemLoader items(assets_, base());
  items.load();
  auto texture = items.getItem(9 * 256 + 1)->frames().frames()[0].region.getTexture();
  LightLoader lights(assets_, base());
  lights.load();
  // Comparing the texture objects shows that the second loader reused the loaded sheet instead of
  // reading an equal copy.
  EXPECT_EQ(lights.getLightSource(9 * 256 + 1)->frames().frames()[0].region.getTexture(), texture);
  EXPECT_EQ(assets_.getLoadedAssets(), 1);
}

}  // namespace
}  // namespace velmar::test
