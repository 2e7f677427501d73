/*
 * Checks how creature, outfit and aura definitions written as XML become records that can be asked
 * for a frame by age. A test writes sheets and pack files through the fixture, runs a loader's
 * load() over base(), then looks records up by key and reads the log for what was refused. Files
 * must exist before load(), and log counts add up over the loaders run in one test. Creatures and
 * outfits are keyed by pack * 256 + si and get their sheets from an AssetManager, while auras use
 * their own id and open their image on the first getAura().
 */
#include <gmock/gmock.h>

#include "LoaderFixture.h"
#include "assets/AuraLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"

namespace velmar::test {
namespace {

// One number of each layer, in drawing order.
std::vector<int> orders(std::span<const OutfitAnimation::Layer> layers) {
  // Keeps the order the layers come in, so a test can compare sorting and tie-breaking with a
  // plain list.
  std::vector<int> out;
  for (const auto& layer : layers) out.push_back(layer.order);
  return out;
}
std::vector<int> moValues(std::span<const OutfitAnimation::Layer> layers) {
  std::vector<int> out;
  for (const auto& layer : layers) out.push_back(layer.mo);
  return out;
}

// Shared by the creature and outfit tests, whose files have the same images section and differ
// only in the element that follows it.
class CreatureOutfitAuraTest : public LoaderFixture {
 protected:
  // One sheet of 128x128 with entries 1..3 of 40 pixels wide (offset x 10)
  // and 4..6 of 30 pixels wide (offset x 4).
  std::string images(const std::string& sheetName = "c.png") {
    // The entries lie in two rows, 0..120 across at y 0 and 0..90 across at y 40, so they fit a
    // sheet of 4 x 4 cells of 32. Ids outside 1..6, such as the 99 used below, are missing on
    // purpose.
    return "<images><texture file=\"" + sheetName + "\">"
           "<t id=\"1\" s=\"40,40\" p=\"0,0\" o=\"10,-3\"/><t id=\"2\" s=\"40,40\" p=\"40,0\" o=\"10,-3\"/>"
           "<t id=\"3\" s=\"40,40\" p=\"80,0\" o=\"10,-3\"/><t id=\"4\" s=\"30,30\" p=\"0,40\" o=\"4,2\"/>"
           "<t id=\"5\" s=\"30,30\" p=\"30,40\" o=\"4,2\"/><t id=\"6\" s=\"30,30\" p=\"60,40\" o=\"4,2\"/>"
           "</texture></images>";
  }
  void creatures(const std::string& relative, const std::string& packAttr, const std::string& xs) {
    // packAttr is pasted straight after the element name, so it must begin with a space; an empty
    // string leaves packid out.
    write(relative, "<pack>" + images() + "<creatures" + packAttr + ">" + xs + "</creatures></pack>");
  }
  void outfits(const std::string& relative, const std::string& packAttr, const std::string& xs,
               const std::string& sheetName = "c.png") {
    write(relative, "<pack>" + images(sheetName) + "<outfits" + packAttr + ">" + xs + "</outfits></pack>");
  }
  bool failureMentions(const std::string& tag, const std::string& text) {
    // Searches both the message and the failure attached to it, because a cause may be reported in
    // either one.
    for (const auto& r : log_.sink().records()) {
      if (r.tag == tag && (r.text.find(text) != std::string::npos || r.failure.find(text) != std::string::npos)) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(CreatureOutfitAuraTest, CreatureClipsPlayAtATenthOfASecond) {
  sheet("pack3/c.png", 4, 4, 32);
  // Clip 6 loops by default, clip 10 has l="0" and plays once, clip 2 has no frames, and clip 3 is
  // given twice. The second clip 3 names the missing entry 99 and then entry 4.
  creatures("pack3/3.xml", " packid=\"3\"",
            "<x si=\"7\"><a id=\"6\"><f id=\"1\" p=\"900\"/><f id=\"2\"/><f id=\"3\"/></a>"
            "<a id=\"10\" l=\"0\"><f id=\"1\"/><f id=\"2\"/><f id=\"3\"/></a>"
            "<a id=\"3\"><f id=\"1\"/><f id=\"2\"/></a><a id=\"2\"/><a id=\"3\"><f id=\"99\"/><f id=\"4\"/></a></x>");
  // The 64 is the cell width that mirroring works against; no frame is mirrored in this test, so
  // offsets stay as written.
  MobLoader loader(assets_, base(), 64);
  loader.load();
  // Pack 3 and si 7 give 3 * 256 + 7 = 775.
  const OutfitAnimationSet* set = loader.getAnimationSet(775);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->getId(), 775);
  EXPECT_EQ(loader.findAnimationSet(775), set);
  ASSERT_NE(set->animation(6), nullptr);
  const SpriteAnimation& walk = *set->animation(6);
  // Three frames of 0.1 s; the p="900" on the first would have made the clip far longer.
  EXPECT_FLOAT_EQ(walk.getTotalDuration(), 0.3f) << "frame times ignore p";
  // 0.35 - 0.3 leaves 0.05 s, inside the first frame. Comparing addresses shows that the region
  // handed out is the one the record holds.
  EXPECT_EQ(walk.getFrameAt(0.35f), &walk.frames()[0].region) << "a looping clip starts over";
  ASSERT_NE(set->animation(10), nullptr);
  const SpriteAnimation& once = *set->animation(10);
  EXPECT_EQ(once.getFrameAt(0.35f), &once.frames()[2].region) << "a one-shot clip stays on its last frame";
  EXPECT_EQ(once.getFrameAt(0.15f), &once.frames()[1].region);
  // A clip without frames, and one whose missing entry was skipped.
  ASSERT_NE(set->animation(2), nullptr);
  // A clip without frames is still stored, so having the clip does not mean having a frame:
  // callers must expect null here.
  const SpriteAnimation& empty = *set->animation(2);
  EXPECT_EQ(empty.getFrameAt(0.1f), nullptr);
  EXPECT_EQ(empty.getOffsetAt(0.1f), fw::Vector2(0, 0));
  ASSERT_TRUE(set->hasAnimation(3));
  EXPECT_EQ(set->animation(3)->frames().size(), 1u) << "the last clip of a repeated number counts";
  // An unknown number answers like an empty clip, with null and a zero offset; only hasAnimation()
  // tells the two apart.
  EXPECT_EQ(set->getFrameAt(9, 0.0f), nullptr);
  EXPECT_EQ(set->getOffsetAt(9, 0.0f), fw::Vector2(0, 0));
  EXPECT_FALSE(set->hasAnimation(9));
  EXPECT_TRUE(set->hasAnimation(6));
  EXPECT_EQ(set->getOffsetAt(6, 0.0f), fw::Vector2(10, -3));
}

TEST_F(CreatureOutfitAuraTest, CreatureMirroringAndLight) {
  sheet("pack3/c.png", 4, 4, 32);
  // The second value of tf turns horizontal mirroring on. Clip 3 gives a single value, so it has
  // nothing in that place and stays unmirrored.
  creatures("pack3/3.xml", " packid=\"3\"",
            "<x si=\"1\"><a id=\"5\"><f id=\"1\" tf=\"0,1,0,0,0\"/></a><a id=\"3\"><f id=\"1\" tf=\"1\"/></a>"
            "<light s=\"12\" c=\"255,128,0,255\"/></x>");
  MobLoader loader(assets_, base(), 64);
  loader.load();
  const OutfitAnimationSet* set = loader.getAnimationSet(3 * 256 + 1);
  ASSERT_NE(set, nullptr);
  ASSERT_NE(set->animation(5), nullptr);
  const SpriteAnimation& left = *set->animation(5);
  EXPECT_TRUE(left.frames()[0].region.isFlipX());
  // The offset is mirrored inside the 64 pixel cell: 64 - 40 wide - 10 offset = 14. The y offset
  // is untouched.
  EXPECT_EQ(left.getOffsetAt(0), fw::Vector2(14, -3));
  // The flip is carried by the region's flag and the width stays positive.
  EXPECT_EQ(left.frames()[0].region.getRegionWidth(), 40);
  ASSERT_NE(set->animation(3), nullptr);
  const SpriteAnimation& right = *set->animation(3);
  EXPECT_FALSE(right.frames()[0].region.isFlipX());
  EXPECT_EQ(right.getOffsetAt(0), fw::Vector2(10, -3));
  // The light belongs to the creature, yet it is read from the clips, so both must carry it even
  // though the element comes after them.
  for (const auto& [number, clip] : set->animations()) {
    EXPECT_EQ(clip.getLightSourceId(), 12);
    ASSERT_TRUE(clip.getLightColor());
    // 128 / 255 is about 0.502.
    EXPECT_NEAR(clip.getLightColor()->g, 0.502f, 0.001f);
  }
}

TEST_F(CreatureOutfitAuraTest, CreatureFailuresNameTheCauseWithoutTrace) {
  sheet("pack3/c.png", 4, 4, 32);
  // Without packid no key can be formed, so the whole file is refused although its creature is
  // well formed.
  creatures("pack3/3.xml", "", "<x si=\"1\"><a id=\"2\"><f id=\"1\"/></a></x>");
  // The second creature's light has three colour values and no s. The failure ends this file, but
  // creature 2 was stored before it.
  creatures("pack3/4.xml", " packid=\"3\"",
            "<x si=\"2\"><a id=\"2\"><f id=\"1\"/></a></x><x si=\"3\"><light c=\"1,2,3\"/></x>");
  write("pack3/5.xml", "<pack><images><texture file=\"missing.png\"/></images><creatures packid=\"3\"/></pack>");
  MobLoader loader(assets_, base(), 64);
  loader.load();
  EXPECT_EQ(loader.getAnimationSet(3 * 256 + 1), nullptr);
  EXPECT_NE(loader.getAnimationSet(3 * 256 + 2), nullptr) << "read before the failure";
  EXPECT_EQ(loader.getAnimationSet(3 * 256 + 3), nullptr);
  // One message per failing file, which also shows that a bad file does not stop the next from
  // being read.
  EXPECT_EQ(log_.count("MobLoader", "Falha ao parsear XML: "), 3u);
  EXPECT_TRUE(log_.contains("MobLoader", "Falha ao parsear XML: Texture não encontrada: file=\"missing.png\" pack=3 base=" + base()));
  for (const auto& r : log_.sink().records()) EXPECT_TRUE(r.failure.empty()) << "no trace: " << r.text;
}

TEST_F(CreatureOutfitAuraTest, OutfitFramesByNumberWithEmptyGaps) {
  sheet("pack2/c.png", 4, 4, 32);
  // Here a is the animation, pn the frame number counted from 1, and p the drawing order within a
  // frame. Several ap elements may add layers to one frame.
  outfits("pack2/2.xml", " packid=\"2\"",
          "<x si=\"10\">"
          "<ap p=\"1\" pn=\"1\" a=\"2\"><f id=\"1\"/></ap><ap p=\"1\" pn=\"3\" a=\"2\"><f id=\"3\" mo=\"4\"/></ap>"
          "<ap p=\"5\" pn=\"1\" a=\"3\"><f id=\"1\" mo=\"1\"/></ap><ap p=\"2\" pn=\"1\" a=\"3\"><f id=\"2\" mo=\"2\"/><f id=\"3\" mo=\"3\"/></ap>"
          "<ap p=\"2\" pn=\"1\" a=\"3\"><f id=\"4\"/></ap>"
          "<ap p=\"1\" pn=\"0\" a=\"4\"><f id=\"1\"/></ap><ap p=\"1\" pn=\"-2\" a=\"4\"><f id=\"1\"/></ap>"
          "<ap p=\"1\" pn=\"2\" a=\"5\"><f id=\"1\"/></ap><ap p=\"1\" pn=\"0\" a=\"5\"><f id=\"2\"/></ap>"
          "<ap p=\"1\" pn=\"1\" a=\"6\"><f id=\"99\"/></ap>"
          "</x>");
  OutfitLoader loader(assets_, base(), 64, 64);
  loader.load();
  // 2 * 256 + 10 = 522.
  const OutfitDefinition* outfit = loader.getOutfit(522);
  ASSERT_NE(outfit, nullptr);
  EXPECT_EQ(loader.findOutfit(522), outfit);

  const OutfitAnimation* gaps = outfit->getAnimation(2);
  ASSERT_NE(gaps, nullptr);
  // The greatest pn sets the length, so frames 1 and 3 make a list of three with an empty frame 2.
  EXPECT_EQ(gaps->frameCount(), 3u);
  // The empty frame lasts 0 s, which keeps its place in the numbering without ever being shown.
  EXPECT_THAT(gaps->frameTimes(), ::testing::ElementsAre(0.1f, 0.0f, 0.1f));
  EXPECT_FLOAT_EQ(gaps->getTotalDuration(), 0.2f);
  // Frame 1 ends at 0.1 s and frame 2 takes no time, so 0.15 s falls in frame 3.
  EXPECT_EQ(moValues(gaps->getLayersAt(0.15f)), std::vector<int>{4}) << "frame 3 at 0.15 s";
  EXPECT_EQ(moValues(gaps->getLayersAt(0.05f)), std::vector<int>{0}) << "no mo: slot 0";

  const OutfitAnimation* ranked = outfit->getAnimation(3);
  ASSERT_NE(ranked, nullptr);
  // The file gives order 5 first, then two layers of order 2, then one more. Sorting moves the 5
  // last and leaves the others in file order, hence mo 2, 3, 0, 1.
  EXPECT_EQ(orders(ranked->getLayersAt(0)), (std::vector<int>{2, 2, 2, 5}));
  EXPECT_EQ(moValues(ranked->getLayersAt(0)), (std::vector<int>{2, 3, 0, 1})) << "stable by order number";
  EXPECT_EQ(ranked->getLayersAt(0).data(), ranked->getLayersAt(7.0f).data()) << "one frame: the same layers";

  // Its frame numbers are 0 and -2. The greatest is 0, so the animation exists with no frames,
  // unlike a file whose greatest number is negative, which fails in OutfitFileFailures.
  const OutfitAnimation* none = outfit->getAnimation(4);
  ASSERT_NE(none, nullptr) << "greatest frame number 0";
  EXPECT_EQ(none->frameCount(), 0u);
  EXPECT_TRUE(none->getLayersAt(0.3f).empty());
  EXPECT_EQ(outfit->getAnimation(5)->frameCount(), 2u) << "pn 0 belongs to no frame";
  // An animation comes into being with its first usable layer, and entry 99 gives none.
  EXPECT_FALSE(outfit->hasAnimation(6)) << "only skipped layers: no list was made";
}

TEST_F(CreatureOutfitAuraTest, OutfitMirroringAndIdentifiers) {
  sheet("pack2/c.png", 4, 4, 32);
  // The two layers use the same entry in the same frame and differ only in the second value of tf,
  // so any difference between them comes from mirroring.
  outfits("pack2/2.xml", " packid=\"2\"",
          "<x si=\"1\"><ap p=\"1\" pn=\"1\" a=\"5\"><f id=\"4\" tf=\"0,1\"/><f id=\"4\" tf=\"0,0\"/></ap></x>");
  OutfitLoader loader(assets_, base(), 64, 32);
  loader.load();
  const OutfitAnimation* left = loader.getOutfit(513)->getAnimation(5);
  ASSERT_NE(left, nullptr);
  auto layers = left->getLayersAt(0);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].offset, fw::Vector2(30, 2)) << "64 - 30 - 4";
  EXPECT_TRUE(layers[0].region.isFlipX());
  EXPECT_EQ(layers[1].offset, fw::Vector2(4, 2));
  // Pack 2 has only si 1, key 513; key 514 would be si 2.
  EXPECT_EQ(loader.getOutfit(514), nullptr);
}

TEST_F(CreatureOutfitAuraTest, OutfitSheetMayShipWithTheProgram) {
  // The sheet is placed only among the internal files, while the outfit file that names it is in
  // the data folder.
  sheetInternal("pack2/c.png", 4, 4, 32);
  outfits("pack2/2.xml", " packid=\"2\"", "<x si=\"1\"><ap p=\"1\" pn=\"1\" a=\"2\"><f id=\"1\"/></ap></x>");
  OutfitLoader loader(assets_, base(), 64, 64);
  loader.load();
  EXPECT_NE(loader.getOutfit(513), nullptr);
  // The asset key is the path relative to the internal files, not the absolute path used for a
  // sheet in the data folder.
  EXPECT_TRUE(assets_.isLoaded("pack2/c.png"));
}

TEST_F(CreatureOutfitAuraTest, OutfitFileFailures) {
  struct Case {
    const char* name;
    std::string packAttr;
    std::string xs;
    std::string expected;
  };
  // Each case goes into a file of its own, since a failure ends the reading of its file and would
  // hide the cases after it.
  std::vector<Case> cases = {
      {"no packid", "", "<x si=\"1\"/>", "Falha ao parsear XML: "},
      {"negative frames", " packid=\"2\"", "<x si=\"1\"><ap p=\"1\" pn=\"-1\" a=\"2\"><f id=\"1\"/></ap></x>", "Falha ao parsear XML: "},
      {"huge frame number", " packid=\"2\"", "<x si=\"1\"><ap p=\"1\" pn=\"2000000000\" a=\"2\"><f id=\"1\"/></ap></x>", "above 10000"},
      {"ap without a", " packid=\"2\"", "<x si=\"1\"><ap p=\"1\" pn=\"1\"><f id=\"1\"/></ap></x>", "Falha ao parsear XML: "},
      {"mo not a number", " packid=\"2\"", "<x si=\"1\"><ap p=\"1\" pn=\"1\" a=\"2\"><f id=\"1\" mo=\"x\"/></ap></x>", "Falha ao parsear XML: "},
  };
  // 101 animations of 10000 frames make 1010000. Each stays within the limit for a single frame
  // number, so only the total for the file can refuse them.
  std::string many = "<x si=\"1\">";
  for (int a = 0; a < 101; ++a) many += "<ap p=\"1\" pn=\"10000\" a=\"" + std::to_string(a) + "\"><f id=\"1\"/></ap>";
  cases.push_back({"frames beyond the file's budget", " packid=\"2\"", many + "</x>", "More than 1000000 outfit frames"});
  sheet("pack2/c.png", 4, 4, 32);
  int number = 10;
  // The cases become 10.xml to 15.xml, clear of the 30.xml written next.
  for (const auto& c : cases) outfits("pack2/" + std::to_string(number++) + ".xml", c.packAttr, c.xs);
  outfits("pack2/30.xml", " packid=\"2\"", "<x si=\"9\"><ap p=\"1\" pn=\"1\" a=\"2\"><f id=\"1\"/></ap></x>", "gone.png");
  OutfitLoader loader(assets_, base(), 64, 64);
  loader.load();
  EXPECT_TRUE(loader.outfits().empty());
  for (const auto& c : cases) EXPECT_TRUE(failureMentions("OutfitLoader", c.expected)) << c.name;
  EXPECT_TRUE(log_.contains("OutfitLoader", "Falha ao parsear XML: Texture não encontrada: gone.png (pack 2)"));
  // Six cases and the missing sheet make seven. The exact count matters because several cases
  // expect only this common prefix.
  EXPECT_EQ(log_.count("OutfitLoader", "Falha ao parsear XML: "), cases.size() + 1);
}

TEST_F(CreatureOutfitAuraTest, OversizedSheetIsReportedOnceAndStillUsed) {
  // Columns, rows and cell size: 4 * 16 by 2 * 16 pixels.
  sheet("pack2/big.png", 4, 2, 16);  // 64 x 32
  outfits("pack2/2.xml", " packid=\"2\"", "<x si=\"1\"><ap p=\"1\" pn=\"1\" a=\"2\"><f id=\"1\"/></ap></x>", "big.png");
  outfits("pack2/3.xml", " packid=\"2\"", "<x si=\"2\"><ap p=\"1\" pn=\"1\" a=\"2\"><f id=\"1\"/></ap></x>", "big.png");
  int asked = 0;
  // The last argument supplies the maximum texture size; 32 is below the sheet's width of 64.
  OutfitLoader loader(assets_, base(), 64, 64, [&] {
    ++asked;
    return 32;
  });
  loader.load();
  // A sheet from the data folder is keyed by its absolute path, and the message starts with that
  // key.
  std::string key = (data() / "pack2/big.png").string();
  EXPECT_EQ(log_.count("ATLASTOOBIG", key + " is 64x32 but GL_MAX_TEXTURE_SIZE=32 -- it will render BLACK"), 1u)
      << "reported when the sheet is loaded, not when it is reused";
  EXPECT_NE(loader.getOutfit(513), nullptr);
  EXPECT_NE(loader.getOutfit(514), nullptr);

  // No recorded maximum (or a sheet within it): no check.
  fw::AssetManager fresh([](const std::string& k) { return fw::Application::current().getFiles().absolute(k); });
  // A new AssetManager is needed, because the check happens on loading and assets_ already holds
  // the sheet. A width of 64 equals the limit and passes.
  OutfitLoader within(fresh, base(), 64, 64, [] { return 64; });
  within.load();
  // The empty text matches any message, so the one counted is still the first loader's.
  EXPECT_EQ(log_.count("ATLASTOOBIG", ""), 1u);
}

class AuraTest : public LoaderFixture {
 protected:
  // The auras are read from this one fixed path, so a second call in a test replaces the earlier
  // definitions.
  void auras(const std::string& body) { write("pack46/46.xml", "<root><auras>" + body + "</auras></root>"); }
};

TEST_F(AuraTest, DefinitionsAndDefaults) {
  sheet("pack46/a.png", 4, 4, 16);
  // b frames go to the back and f frames to the front. Aura 3 is defined twice with the same
  // frames, so only its ms shows which definition was kept.
  auras("<aura id=\"3\" file=\"a.png\"><b p=\"0,0\" s=\"16,16\" o=\"1,2\"/><b p=\"16,0\" s=\"16,16\" o=\"0,0\"/>"
        "<b p=\"32,0\" s=\"16,16\" o=\"0,0\"/></aura>"
        "<aura id=\"4\" file=\"a.png\" ms=\"120\"><f p=\"0,16\" s=\"32,16\" o=\"-4,-8\"/></aura>"
        "<aura id=\"3\" file=\"a.png\" ms=\"50\"><b p=\"0,0\" s=\"16,16\" o=\"1,2\"/><b p=\"16,0\" s=\"16,16\" o=\"0,0\"/>"
        "<b p=\"32,0\" s=\"16,16\" o=\"0,0\"/></aura>");
  AuraLoader loader(base());
  loader.load();
  // Counts ids, not elements: three aura elements, two ids.
  EXPECT_TRUE(log_.contains("AuraLoader", "auras: 2"));
  const AuraDef& four = loader.auras().at(4);
  EXPECT_FLOAT_EQ(four.frameTime, 0.12f);
  EXPECT_EQ(four.back.getFrameCount(), 0);
  EXPECT_EQ(four.front.getFrameCount(), 1);
  EXPECT_FALSE(four.texture) << "textures load on first use";
  const AuraDef& three = loader.auras().at(3);
  EXPECT_FLOAT_EQ(three.frameTime, 0.05f) << "the later definition replaced the first";
  EXPECT_EQ(three.back.getFrameCount(), 3);
  EXPECT_EQ(three.front.getFrameCount(), 0);

  // The first request loads the image and cuts the regions; until then the record holds only
  // numbers.
  AuraDef* aura = loader.getAura(4);
  ASSERT_NE(aura, nullptr);
  ASSERT_TRUE(aura->texture);
  auto texture = aura->texture.get();
  ASSERT_EQ(aura->front.regions.size(), 1u);
  EXPECT_EQ(aura->front.regions[0].getRegionWidth(), 32);
  // The frame starts at y 16 of a 64 pixel sheet.
  EXPECT_NEAR(aura->front.regions[0].getV(), 16 / 64.0, 1e-7) << "no inset";
  EXPECT_EQ(aura->front.offsetX[0], -4);
  EXPECT_EQ(loader.getAura(4), aura);
  EXPECT_EQ(loader.getAura(4)->texture.get(), texture) << "created once";
  EXPECT_EQ(loader.getAura(99), nullptr);
}

TEST_F(AuraTest, AurasOfOneImageShareItsTextureAndAReloadReadsItAnew) {
  sheet("pack46/a.png", 4, 4, 16);
  sheet("pack46/b.png", 2, 2, 16);
  auras("<aura id=\"1\" file=\"a.png\"><f p=\"0,0\" s=\"16,16\" o=\"0,0\"/></aura>"
        "<aura id=\"2\" file=\"a.png\"><b p=\"16,16\" s=\"16,16\" o=\"0,0\"/></aura>"
        "<aura id=\"3\" file=\"b.png\"><f p=\"0,0\" s=\"16,16\" o=\"0,0\"/></aura>");
  AuraLoader first(base());
  first.load();
  ASSERT_NE(first.getAura(1), nullptr);
  ASSERT_NE(first.getAura(2), nullptr);
  ASSERT_NE(first.getAura(3), nullptr);
  EXPECT_EQ(first.getAura(1)->texture, first.getAura(2)->texture) << "one image, one texture";
  EXPECT_NE(first.getAura(1)->texture, first.getAura(3)->texture);
  // x 16 of a 64 pixel wide sheet.
  EXPECT_EQ(first.getAura(2)->back.regions[0].getU(), 0.25f);

  // The image changes on disk: the next load's loader sees the new one.
  sheet("pack46/a.png", 8, 8, 16);
  // A new loader is used because the first has already created its textures and would not look at
  // the disk again.
  AuraLoader reloaded(base());
  reloaded.load();
  ASSERT_NE(reloaded.getAura(2), nullptr);
  EXPECT_EQ(reloaded.getAura(2)->texture->getWidth(), 128);
  // The same x 16 is now measured against 128 pixels, so regions must be cut from the image
  // actually loaded, not from remembered coordinates.
  EXPECT_EQ(reloaded.getAura(2)->back.regions[0].getU(), 0.125f);
  EXPECT_EQ(first.getAura(2)->texture->getWidth(), 64) << "the old loader keeps what it drew with";
}

TEST_F(AuraTest, AnImageThatFailsFailsEveryAuraNamingIt) {
  write("pack46/broken.png", "not an image");
  auras("<aura id=\"1\" file=\"broken.png\"/><aura id=\"2\" file=\"broken.png\"/>");
  AuraLoader loader(base());
  loader.load();
  EXPECT_EQ(loader.getAura(1), nullptr);
  EXPECT_EQ(loader.getAura(2), nullptr);
  EXPECT_EQ(log_.count("AuraLoader", "aura 1 (broken.png) failed to load"), 1u);
  EXPECT_EQ(log_.count("AuraLoader", "aura 2 (broken.png) failed to load"), 1u);
  // The first record is the "auras: 2" summary, which puts the two failures at 1 and 2.
  ASSERT_EQ(log_.sink().records().size(), 3u);
  EXPECT_EQ(log_.sink().records()[1].failure, log_.sink().records()[2].failure) << "the same cause for both";
}

TEST_F(AuraTest, DefaultFrameTime) {
  // The image does not exist, which is no problem here: load() does not open images.
  auras("<aura id=\"1\" file=\"a.png\"/>");
  AuraLoader loader(base());
  loader.load();
  EXPECT_NEAR(loader.auras().at(1).frameTime, 0.083f, 1e-6);
}

TEST_F(AuraTest, TextureFailuresAreLoggedOnce) {
  write("pack46/broken.png", "not an image");
  // This image is real, so aura 3 tests the path leading out of the pack folder rather than an
  // unreadable file.
  packgen::PackGenerator::writeSheet(app_.localRoot() / "outside.png", 1, 1, 16, 1);
  auras("<aura id=\"1\" file=\"missing.png\"/><aura id=\"2\" file=\"broken.png\"/>"
        "<aura id=\"3\" file=\"../../outside.png\"/>");
  AuraLoader loader(base());
  loader.load();
  // The second pass repeats the requests; the counts of one below hold only if a failed aura is
  // remembered and not tried again.
  for (int pass = 0; pass < 2; ++pass) {
    for (int id : {1, 2, 3}) EXPECT_EQ(loader.getAura(id), nullptr) << id;
  }
  EXPECT_EQ(log_.count("AuraLoader", "aura 1 (missing.png) failed to load"), 1u);
  EXPECT_EQ(log_.count("AuraLoader", "aura 2 (broken.png) failed to load"), 1u);
  EXPECT_EQ(log_.count("AuraLoader", "aura 3 (../../outside.png) failed to load"), 1u);
  EXPECT_TRUE(loader.auras().at(1).failed);
}

TEST_F(AuraTest, BadDefinitionsReachTheCaller) {
  struct Case {
    const char* name;
    std::string body;
  };
  // Every case starts with a good aura 1, so the test can tell a partly filled loader from an
  // empty one.
  const Case cases[] = {
      {"b without o", "<aura id=\"1\" file=\"a.png\"/><aura id=\"2\" file=\"a.png\"><b p=\"0,0\" s=\"1,1\"/></aura>"},
      {"one value", "<aura id=\"1\" file=\"a.png\"/><aura id=\"2\" file=\"a.png\"><f p=\"0\" s=\"1,1\" o=\"0,0\"/></aura>"},
      {"no file", "<aura id=\"1\" file=\"a.png\"/><aura id=\"2\"/>"},
      {"id not a number", "<aura id=\"1\" file=\"a.png\"/><aura id=\"two\" file=\"a.png\"/>"},
  };
  for (const auto& c : cases) {
    auras(c.body);
    AuraLoader loader(base());
    // Unlike the creature and outfit loaders, which log a bad file and go on, this one lets the
    // exception out, so its caller must be ready to catch it.
    EXPECT_ANY_THROW(loader.load()) << c.name;
    EXPECT_EQ(loader.auras().size(), 1u) << "auras before the failure stay: " << c.name;
  }
  write("pack46/46.xml", "<root><auras><aura");
  AuraLoader malformed(base());
  EXPECT_ANY_THROW(malformed.load());
}

TEST_F(AuraTest, NoAuraFileNoAurasNoMessage) {
  AuraLoader loader(base());
  loader.load();
  EXPECT_TRUE(loader.auras().empty());
  EXPECT_EQ(loader.getAura(1), nullptr);
  // A missing file is a normal state: nothing is thrown and not even a summary of zero auras is
  // logged.
  EXPECT_TRUE(log_.sink().records().empty());
  write("pack46/46.xml", "<root><other/></root>");
  AuraLoader withoutSection(base());
  withoutSection.load();
  EXPECT_TRUE(withoutSection.auras().empty());
}

}  // namespace
}  // namespace velmar::test
