/*
 * Runs the item and icon loaders over one shared definition set, with both sections of each file
 * using the same images. Items load first, so the icon loader works on documents already in use,
 * and must still log the same failure or cut the same regions. The first test feeds broken images
 * and compares the logged failures; the second checks which entry wins when an id is repeated.
 */
#include "LoaderFixture.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/PackDefinitionSet.h"

namespace velmar::test {
namespace {

// The images of a file are read once and cut by every loader of the file:
// each loader must still meet a broken file's first fault in the order it
// would reading the file alone (sheets found, then entries one by one).
class SheetReaderTest : public LoaderFixture {
 protected:
  // An items and an icons section over the same images.
  static std::string sections(int pack) {
    // The frames name image ids 1 and 2, and both sections get the same text, so both loaders need
    // the same entries.
    std::string x = "<x si=\"1\"><a><f id=\"1\"/><f id=\"2\"/></a></x>";
    std::string p = std::to_string(pack);
    return "<items packid=\"" + p + "\">" + x + "</items><icons packid=\"" + p + "\">" + x + "</icons>";
  }
  std::string failureOf(const char* tag, const std::string& relative) {
    std::string path = (data() / relative).string();
    for (const auto& r : log_.sink().records()) {
      // The tag separates the two loaders' records for the same file, and the first match wins.
      if (r.tag == tag && r.text.find(path) != std::string::npos) return r.failure;
    }
    return "(nothing logged)";
  }
};

TEST_F(SheetReaderTest, EachLoaderMeetsTheFirstFaultInReadingOrder) {
  struct Case {
    const char* name;
    std::string images;
    std::string failure;
  };
  // Ids 1 and 2 are all the sections use. A fault in entry 3 must still stop the whole file,
  // though no frame refers to it.
  const std::string good = "<t id=\"1\" s=\"16,16\" p=\"0,0\"/><t id=\"2\" s=\"16,16\" p=\"16,0\"/>";
  // Several cases hold two faults so that the order shows. In the third, the bad size in the first
  // texture comes earlier in the text, but the second texture's missing file attribute must be
  // reported.
  const Case cases[] = {
      {"a rectangle out of range before its offset",
       "<texture file=\"a.png\">" + good + "<t id=\"3\" s=\"16,16\" p=\"0,2147483600\" o=\"x,0\"/></texture>",
       "Image rectangle out of range: 0,2147483600 16x16"},
      {"an offset after its rectangle", "<texture file=\"a.png\">" + good + "<t id=\"3\" s=\"16,16\" p=\"0,0\" o=\"x,0\"/></texture>",
       "For input string: \"x\""},
      {"every sheet named before any entry",
       "<texture file=\"a.png\"><t id=\"1\" s=\"x\" p=\"0,0\"/></texture><texture><t id=\"2\" s=\"8,8\" p=\"0,0\"/></texture>",
       "Element texture doesn't have attribute: file"},
      {"every sheet found before any entry",
       "<texture file=\"a.png\"><t id=\"1\" p=\"0,0\"/></texture><texture file=\"gone.png\"/>",
       "Texture não encontrada: file=\"gone.png\" pack=9"},
      {"a fault in a later texture", "<texture file=\"a.png\">" + good + "</texture><texture file=\"b.png\"><t id=\"5\" s=\"16\" p=\"0,0\"/></texture>",
       "Expected 2 values in \"16\""},
      {"an entry without an id", "<texture file=\"a.png\">" + good + "<t s=\"16,16\" p=\"0,0\"/></texture>",
       "Element t doesn't have attribute: id"},
  };
  sheet("pack9/a.png");
  sheet("pack9/b.png");
  // Files are named from 10.xml upwards; the checking loop restarts at 10 to pair each case with
  // its file again.
  int number = 10;
  for (const auto& c : cases) {
    write("pack9/" + std::to_string(number++) + ".xml", "<pack><images>" + c.images + "</images>" + sections(9) + "</pack>");
  }
  PackDefinitionSet definitions(base());
  ItemLoader items(assets_, base());
  items.load(definitions);
  IconLoader icons(assets_, base());
  icons.load(definitions);
  EXPECT_TRUE(items.items().empty());
  EXPECT_TRUE(icons.icons().empty());
  number = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = "pack9/" + std::to_string(number++) + ".xml";
    // The placeholder for a missing record cannot contain an expected failure, so this check also
    // proves that something was logged before the two loaders are compared.
    EXPECT_NE(failureOf(ItemLoader::kTag, file).find(c.failure), std::string::npos) << failureOf(ItemLoader::kTag, file);
    EXPECT_EQ(failureOf(IconLoader::kTag, file), failureOf(ItemLoader::kTag, file));
  }
}

TEST_F(SheetReaderTest, TheLastEntryOfAnIdWinsAcrossTextures) {
  sheet("pack9/a.png");
  // Eight cells of 8 pixels make this sheet as large as the other, 64 by 64, so the size alone
  // would not reveal a mix-up.
  sheet("pack9/b.png", 8, 8, 8);
  write("pack9/9.xml",
        "<pack><images><texture file=\"a.png\"><t id=\"1\" s=\"16,16\" p=\"0,0\"/><t id=\"2\" s=\"16,16\" p=\"16,0\" o=\"1,1\"/>"
        "</texture><texture file=\"b.png\"><t id=\"2\" s=\"8,8\" p=\"8,16\" o=\"5,-5\"/></texture></images>" +
            sections(9) + "</pack>");
  PackDefinitionSet definitions(base());
  ItemLoader items(assets_, base());
  items.load(definitions);
  IconLoader icons(assets_, base());
  icons.load(definitions);
  // Pack 9 and sprite 1 give the id 9 * 256 + 1 = 2313 in both loaders.
  for (const FrameSequence* frames : {&items.getItem(9 * 256 + 1)->frames(), &icons.getIcon(9 * 256 + 1)->frames()}) {
    ASSERT_EQ(frames->frameCount(), 2u);
    const fw::TextureRegion& second = frames->frames()[1].region;
    // Frame 1 must come from the second sheet while frame 0 stays on the first.
    EXPECT_NE(second.getTexture(), frames->frames()[0].region.getTexture());
    EXPECT_EQ(second.getRegionX(), 8);
    EXPECT_EQ(second.getRegionY(), 16);
    EXPECT_EQ(second.getRegionWidth(), 8);
    // The later entry replaces the earlier one whole, offset included: 5,-5 and not 1,1.
    EXPECT_EQ(frames->frames()[1].offsetX, 5);
    EXPECT_EQ(frames->frames()[1].offsetY, -5);
  }
}

}  // namespace
}  // namespace velmar::test
