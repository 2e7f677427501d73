/*
 * Checks how effect and sub-outfit definitions become animations, and how the two loaders choose
 * between packs, sheets and scaled variants of a sheet. A test writes pack files through the
 * helpers, runs load(), and tells by frame offsets which entry was used, as default entry n has
 * the offset (n, -n). Both kinds are keyed by si alone, so packs compete for a key and reading
 * order decides the winner. The loaders differ in places that are easy to mix up: effects announce
 * a replacement, inset their regions and scale only offsets, while sub-outfits replace silently,
 * have no inset and scale everything.
 */
#include "LoaderFixture.h"
#include "assets/EffectLoader.h"
#include "assets/PackDefinitions.h"
#include "assets/SubOutfitLoader.h"

namespace velmar::test {
namespace {

// Both loaders are tested on one fixture because their documents differ only in the section after
// the sheet.
class EffectSubOutfitTest : public LoaderFixture {
 protected:
  std::string effects(int pack, const std::string& xs, const std::string& sheetName = "fx.png",
                      const std::string& t = entries(8)) {
    // packid is always written here; subs() takes the raw attribute instead, so that a test can
    // leave it out.
    return document(sheetName, t, "<effects packid=\"" + std::to_string(pack) + "\">" + xs + "</effects>");
  }
  std::string subs(const std::string& packAttr, const std::string& xs, const std::string& sheetName = "fx.png",
                   const std::string& t = entries(8)) {
    return document(sheetName, t, "<suboutfits" + packAttr + ">" + xs + "</suboutfits>");
  }
  std::string failureText(const std::string& tag) {
    // Joins messages and failures in log order, for searching and for printing when an expectation
    // fails.
    std::string all;
    for (const auto& r : log_.sink().records()) {
      if (r.tag == tag) all += r.text + " | " + r.failure + "\n";
    }
    return all;
  }
};

TEST_F(EffectSubOutfitTest, EffectFrameTimesAndAges) {
  sheet("pack3/fx.png");
  // Of "120,200" and "80-100" the first number counts, giving 0.12 and 0.08 s; a frame without p
  // gets 0.15 s.
  write("pack3/3.xml", effects(3, "<x si=\"10\"><a><f id=\"1\" p=\"120,200\"/><f id=\"2\" p=\"80-100\"/><f id=\"3\"/></a></x>"
                                  "<x si=\"11\"><a><f id=\"1\" p=\"250\"/><f id=\"2\" p=\"500\"/></a></x>"
                                  "<x si=\"12\"><a><f id=\"4\"/></a></x>"));
  EffectLoader loader(assets_, base());
  loader.load();
  const EffectAnimation* timed = loader.getEffect(10);
  ASSERT_NE(timed, nullptr);
  std::vector<float> times;
  for (const auto& frame : timed->frames().frames()) times.push_back(frame.time);
  EXPECT_EQ(times, (std::vector<float>{0.12f, 0.08f, 0.15f}));
  EXPECT_FLOAT_EQ(timed->getTotalDuration(), 0.35f);
  const EffectAnimation* two = loader.getEffect(11);
  ASSERT_NE(two, nullptr);
  struct Case {
    float age;
    size_t frame;
  };
  // One cycle of effect 11 is 0.25 + 0.5 = 0.75 s. A time on a boundary belongs to the next frame,
  // so 0.25 gives frame 1 and 0.75 starts over; 1.0 wraps to 0.25. A negative age is held at the
  // first frame: wrapping would turn -0.5 into 0.25 and give frame 1.
  for (const Case& c : {Case{0.1f, 0}, Case{0.25f, 1}, Case{0.75f, 0}, Case{1.0f, 1}, Case{-0.5f, 0}}) {
    EXPECT_EQ(two->getFrameAt(c.age), &two->frames().frames()[c.frame].region) << c.age;
    EXPECT_EQ(two->getOffsetAt(c.age), fw::Vector2(c.frame + 1.0f, -(c.frame + 1.0f))) << c.age;
  }
  const EffectAnimation* single = loader.getEffect(12);
  ASSERT_NE(single, nullptr);
  EXPECT_FALSE(single->isAnimated());
  // With a single frame the age has no influence, even far past its duration.
  for (float age : {0.0f, 0.3f, 99.0f}) EXPECT_EQ(single->getFrameAt(age), &single->frames().frames()[0].region);
  EXPECT_EQ(loader.getEffect(3 * 256 + 10), nullptr) << "effects are keyed by si alone";
}

TEST_F(EffectSubOutfitTest, EffectsSkipWhatTheyCannotUse) {
  sheet("pack3/fx.png");
  // An effect left without frames is dropped quietly, while a p that is not a number fails the
  // file from that point on.
  write("pack3/3.xml", effects(3, "<x si=\"1\"/>"                                   // no a
                                  "<x si=\"2\"><a><f id=\"99\"/></a></x>"           // only a missing entry
                                  "<x si=\"3\"><a><f id=\"99\"/><f id=\"2\"/></a></x>"
                                  "<x si=\"4\"><a><f id=\"1\" p=\"x\"/></a></x>"    // fails the rest
                                  "<x si=\"5\"><a><f id=\"1\"/></a></x>"));
  EffectLoader loader(assets_, base());
  loader.load();
  EXPECT_EQ(loader.getEffect(1), nullptr);
  EXPECT_EQ(loader.getEffect(2), nullptr);
  ASSERT_NE(loader.getEffect(3), nullptr);
  // The missing entry is skipped and the frame after it kept.
  EXPECT_EQ(loader.getEffect(3)->frames().frameCount(), 1u);
  EXPECT_EQ(loader.getEffect(4), nullptr);
  // Effect 5 is well formed but follows the failure in the same file; effect 3, read before it,
  // stays.
  EXPECT_EQ(loader.getEffect(5), nullptr);
  EXPECT_TRUE(log_.contains("EffectLoader", "Erro ao parsear " + (data() / "pack3/3.xml").string()));
}

TEST_F(EffectSubOutfitTest, HigherPackWinsWithItsMessages) {
  for (int pack : {3, 7, 12}) sheet("pack" + std::to_string(pack) + "/fx.png");
  // Listed pack12 before pack3 and pack7 by name; read by number.
  write("pack12/12.xml", effects(12, "<x si=\"50\"><a><f id=\"3\"/></a></x>"));
  write("pack3/3.xml", effects(3, "<x si=\"40\"><a><f id=\"1\"/></a></x><x si=\"50\"><a><f id=\"1\"/></a></x>"));
  write("pack7/7.xml", effects(7, "<x si=\"40\"><a><f id=\"2\"/></a></x>"));
  // Written before 9.xml, and also earlier by name, so only numeric ordering lets this file be
  // read last.
  write("pack7/20.xml", effects(7, "<x si=\"41\"><a><f id=\"5\"/></a></x>"));
  write("pack7/9.xml", effects(7, "<x si=\"41\"><a><f id=\"4\"/></a></x>"));
  EffectLoader loader(assets_, base());
  loader.load();
  ASSERT_NE(loader.getEffect(40), nullptr);
  // Entry 2 comes from pack 7's file; pack 3 used entry 1.
  EXPECT_EQ(loader.getEffect(40)->getOffsetAt(0), fw::Vector2(2, -2)) << "pack 7 replaced pack 3";
  EXPECT_TRUE(log_.contains("EffectLoader", "Substituindo effect si=40 do pack 3 pelo do pack 7."));
  EXPECT_EQ(loader.getEffect(41)->getOffsetAt(0), fw::Vector2(5, -5)) << "20.xml is read after 9.xml";
  // A replacement within one pack is announced too, so both numbers are 7.
  EXPECT_TRUE(log_.contains("EffectLoader", "Substituindo effect si=41 do pack 7 pelo do pack 7."));
  EXPECT_EQ(loader.getEffect(50)->getOffsetAt(0), fw::Vector2(3, -3));
  // By name pack12 would come before pack3, and pack 3 would have won.
  EXPECT_TRUE(log_.contains("EffectLoader", "Substituindo effect si=50 do pack 3 pelo do pack 12."));
}

TEST_F(EffectSubOutfitTest, FoldersAreReadByPackNumberNotByName) {
  // "packpack2" is listed after "pack9" but counts as pack 2; its sheets
  // are looked up in the folder "pack2".
  sheet("pack9/fx.png");
  sheet("pack2/fx.png");
  write("pack9/9.xml", effects(9, "<x si=\"60\"><a><f id=\"1\"/></a></x>"));
  // Reading by name would let this folder come last and win; as pack 2 it comes before pack 9 and
  // loses.
  write("packpack2/2.xml", effects(2, "<x si=\"60\"><a><f id=\"2\"/></a></x>"));
  EffectLoader loader(assets_, base());
  loader.load();
  EXPECT_EQ(loader.getEffect(60)->getOffsetAt(0), fw::Vector2(1, -1));
  EXPECT_TRUE(log_.contains("EffectLoader", "Substituindo effect si=60 do pack 2 pelo do pack 9."));
  // The unusual folder name must not get the folder passed over with a message.
  EXPECT_FALSE(log_.contains("EffectLoader", "Ignorando"));
}

TEST_F(EffectSubOutfitTest, SortedListingKeepsFoldersOfOneNumberApart) {
  // pack7 and pack07 have the same number, and their file numbers interleave: 1 and 10 against 3
  // and 20.
  for (const char* file : {"pack7/1.xml", "pack07/20.xml", "pack07/3.xml", "pack2/5.xml", "pack7/10.xml"}) {
    write(file, "<pack/>");
  }
  std::vector<std::string> order;
  for (const auto& f : PackDefinitions::listFilesSorted(base())) {
    order.push_back(f.handle.parent().name() + "/" + f.handle.name());
  }
  // Sorted by pack number, then folder name, then file number. Without the middle step the two
  // folders of number 7 would mix as 1, 3, 10, 20.
  EXPECT_EQ(order, (std::vector<std::string>{"pack2/5.xml", "pack07/3.xml", "pack07/20.xml", "pack7/1.xml",
                                             "pack7/10.xml"}));
}

TEST_F(EffectSubOutfitTest, ScaleHelpers) {
  struct Case {
    const char* name;
    int scale;
  };
  // Only a 2 or 4 standing alone between dots just before the extension changes the scale. Other
  // numbers, such as 3 or 22, count as part of the name and give 1.
  for (const Case& c : {Case{"fx.2.png", 2}, Case{"fx.4.png", 4}, Case{"fx.1.png", 1}, Case{"fx.png", 1},
                        Case{"fx.3.png", 1}, Case{".2.png", 2}, Case{"a.png", 1}, Case{"a.b.2.png", 2}, Case{"fx.22.png", 1}}) {
    EXPECT_EQ(EffectLoader::scaleOf(c.name), c.scale) << c.name;
  }
}

TEST_F(EffectSubOutfitTest, ScaledEffectSheetScalesOffsetsOnly) {
  // Only the scaled file exists, 256 x 256 pixels, although the document asks for fx.png.
  sheet("pack12/fx.4.png", 4, 4, 64);
  write("pack12/12.xml", effects(12, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "pack12/fx.png",
                                 "<t id=\"1\" s=\"16,16\" p=\"16,32\" o=\"3,-5\"/>"));
  EffectLoader loader(assets_, base());
  loader.load();
  const EffectAnimation* fx = loader.getEffect(1);
  ASSERT_NE(fx, nullptr);
  // 3 * 4 and -5 * 4.
  EXPECT_EQ(fx->getOffsetAt(0), fw::Vector2(12, -20));
  const fw::TextureRegion* frame = fx->getFrameAt(0);
  EXPECT_EQ(frame->getRegionWidth(), 16);
  // The region starts 0.1 pixel inside the entry, so x 16 becomes 16.1 of 256.
  EXPECT_NEAR(frame->getU(), (16 + 0.1) / 256.0, 1e-6) << "positions as written";
  EXPECT_NEAR(frame->getV(), (32 + 0.1) / 256.0, 1e-6);
  // The key names the file actually read, with its scale suffix.
  EXPECT_TRUE(assets_.isLoaded((data() / "pack12/fx.4.png").string()));
}

TEST_F(EffectSubOutfitTest, PackIdIsTheFallbackFolder) {
  sheet("pack12/only12.png");
  // The folder is pack3 and the packid 12: the folder is tried first, then the packid's folder,
  // where the sheet is.
  write("pack3/3.xml", effects(12, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "only12.png"));
  write("pack3/4.xml", effects(12, "<x si=\"2\"><a><f id=\"1\"/></a></x>", "nowhere.png"));
  write("pack3/5.xml", effects(3, "<x si=\"3\"><a><f id=\"1\"/></a></x>", "nowhere.png"));
  write("pack3/6.xml", effects(12, "<x si=\"4\"><a><f id=\"1\"/></a></x>", "pack5/only12.png"));
  // There is no effects section, so the missing sheet is never looked up.
  write("pack3/7.xml", "<pack><images><texture file=\"gone.png\"/></images></pack>");
  EffectLoader loader(assets_, base());
  loader.load();
  EXPECT_NE(loader.getEffect(1), nullptr);
  EXPECT_EQ(loader.getEffect(2), nullptr);
  std::string log = failureText("EffectLoader");
  EXPECT_NE(log.find("Texture não encontrada: pack=3, fallback=12 file=\"nowhere.png\" base=" + base()), std::string::npos) << log;
  // When packid equals the folder's number there is no second place to look, and the message names
  // no fallback.
  EXPECT_NE(log.find("Texture não encontrada: pack=3 file=\"nowhere.png\" base=" + base()), std::string::npos) << log;
  EXPECT_NE(log.find("Texture não encontrada: pack=5, fallback=12 file=\"only12.png\""), std::string::npos)
      << "a path naming its pack is not looked up elsewhere\n" << log;
  // The one asset is only12.png, loaded for effect 1.
  EXPECT_EQ(assets_.getLoadedAssets(), 1) << "a file without effects loads no textures";
}

TEST_F(EffectSubOutfitTest, SheetPathsCannotLeaveThePackFolder) {
  // Real images are put outside the data folder, plain and with a scale suffix, so that neither
  // lookup can pass merely because nothing is there.
  packgen::PackGenerator::writeSheet(app_.localRoot() / "secret.png", 1, 1, 16, 1);
  packgen::PackGenerator::writeSheet(app_.localRoot() / "secret.4.png", 1, 1, 16, 1);
  write("pack3/3.xml", effects(3, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "../../secret.png"));
  write("pack3/4.xml", effects(3, "<x si=\"2\"><a><f id=\"1\"/></a></x>", "pack3/../../secret.png"));
  write("pack3/5.xml", subs("", "<x si=\"3\"><a><f id=\"1\"/></a></x>", "../../secret.png"));
  // From here on the name hides the effects() helper, so the files have to be written above.
  EffectLoader effects(assets_, base());
  effects.load();
  SubOutfitLoader subOutfits(assets_, base());
  subOutfits.load();
  EXPECT_TRUE(effects.effects().empty());
  EXPECT_TRUE(subOutfits.subOutfits().empty());
  EXPECT_EQ(assets_.getLoadedAssets(), 0);
  // 3.xml and 4.xml; the third file holds only sub-outfits and gives this loader nothing to
  // complain about.
  EXPECT_EQ(log_.count("EffectLoader", "Erro ao parsear "), 2u);
}

TEST_F(EffectSubOutfitTest, PackNamedInTheSheetPath) {
  sheet("pack12/fx.png");
  // This sheet is 16 pixels wide and the one in pack12 is 64, so the width tells which was read.
  sheet("pack3/fx.png", 1, 1, 16);
  struct Case {
    const char* file;
    bool found;
  };
  // A leading ./ or ../ and a backslash are accepted before the pack name. The name must be pack
  // followed by a number that fits, with a file after it.
  const Case cases[] = {{"pack12/fx.png", true}, {"./pack12/fx.png", true}, {"../pack12/fx.png", true},
                        {"pack12\\fx.png", true}, {"pack/fx.png", false}, {"pack12/", false},
                        {"xpack12/fx.png", false}, {"pack999999999999/fx.png", false}};
  // The number serves as file name and as si, which keeps the cases 10 to 17 from replacing one
  // another.
  int si = 10;
  for (const auto& c : cases) {
    write("pack3/" + std::to_string(si) + ".xml",
          effects(3, "<x si=\"" + std::to_string(si) + "\"><a><f id=\"1\"/></a></x>", c.file));
    ++si;
  }
  EffectLoader loader(assets_, base());
  loader.load();
  // Starts again at 10 and follows the same order, so each effect is matched with its own case.
  si = 10;
  for (const auto& c : cases) {
    const EffectAnimation* fx = loader.getEffect(si++);
    EXPECT_EQ(fx != nullptr, c.found) << c.file;
    if (fx) {
      EXPECT_EQ(fx->getFrameAt(0)->getTexture()->getWidth(), 64) << c.file << " read from pack12";
    }
  }
}

TEST_F(EffectSubOutfitTest, VeryLongSheetNamesFailTheirFile) {
  sheet("pack3/fx.png");
  // One name is too long as a file name, the next as a pack number. Both must end as ordinary file
  // failures, so that 5.xml is still read.
  write("pack3/3.xml", effects(3, "<x si=\"1\"><a><f id=\"1\"/></a></x>", "pack1/" + std::string(200000, 'a')));
  write("pack3/4.xml", effects(3, "<x si=\"2\"><a><f id=\"1\"/></a></x>", "pack" + std::string(200000, '1') + "/a"));
  write("pack3/5.xml", effects(3, "<x si=\"3\"><a><f id=\"1\"/></a></x>"));
  EffectLoader loader(assets_, base());
  loader.load();
  EXPECT_EQ(loader.effects().size(), 1u);
  EXPECT_EQ(log_.count("EffectLoader", "Erro ao parsear "), 2u);
}

TEST_F(EffectSubOutfitTest, SubOutfitFramesFromEveryClipAndLight) {
  sheet("pack4/fx.png");
  // The a elements of a sub-outfit are joined into one run of 2 + 3 frames. Sub-outfit 8 has an a
  // without frames and is not stored.
  write("pack4/4.xml", subs(" packid=\"4\"",
                            "<x si=\"7\"><a><f id=\"1\"/><f id=\"2\"/></a><a><f id=\"3\"/><f id=\"4\"/><f id=\"5\"/></a>"
                            "<light c=\"0,0,255,128\"/></x><x si=\"8\"><a/></x>"));
  SubOutfitLoader loader(assets_, base());
  loader.load();
  const SubOutfitAnimation* sub = loader.getSubOutfit(7);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->frames().frameCount(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sub->frames().frames()[i].offsetX, i + 1) << "document order";
  // The light gives a colour but no s, which leaves the source id at 0.
  EXPECT_EQ(sub->getLightSourceId(), 0);
  ASSERT_TRUE(sub->getLightColor());
  EXPECT_FLOAT_EQ(sub->getLightColor()->b, 1.0f);
  EXPECT_NEAR(sub->getLightColor()->a, 0.502f, 0.001f);
  EXPECT_EQ(loader.getSubOutfit(8), nullptr);
  EXPECT_EQ(loader.findSubOutfit(7), sub);
  EXPECT_NEAR(sub->getFrameAt(0)->getU(), 0.0, 1e-7) << "no inset";
}

TEST_F(EffectSubOutfitTest, ScaledSubOutfitSheetScalesEverything) {
  // The scaled sheet is 128 x 128 pixels; sizes, positions and offsets in the document are in
  // unscaled pixels.
  sheet("pack4/fx.2.png", 4, 4, 32);
  write("pack4/4.xml", subs(" packid=\"4\"", "<x si=\"1\"><a><f id=\"1\"/></a></x>", "fx.png",
                            "<t id=\"1\" s=\"32,32\" p=\"10,20\" o=\"3,-5\"/>"));
  SubOutfitLoader loader(assets_, base());
  loader.load();
  const SubOutfitAnimation* sub = loader.getSubOutfit(1);
  ASSERT_NE(sub, nullptr);
  const fw::TextureRegion* frame = sub->getFrameAt(0);
  // 32 * 2; an effect's region would have kept the written 32.
  EXPECT_EQ(frame->getRegionWidth(), 64);
  EXPECT_EQ(frame->getRegionHeight(), 64);
  // 10 * 2 = 20 pixels into the sheet.
  EXPECT_NEAR(frame->getU(), 20 / 128.0, 1e-6);
  EXPECT_NEAR(frame->getV(), 40 / 128.0, 1e-6);
  EXPECT_EQ(sub->getOffsetAt(0), fw::Vector2(6, -10));
}

TEST_F(EffectSubOutfitTest, SubOutfitPrecedenceIsSilent) {
  sheet("pack4/fx.png");
  sheet("pack9/fx.png");
  write("pack4/4.xml", subs(" packid=\"4\"", "<x si=\"5\"><a><f id=\"1\"/></a></x>"));
  write("pack9/9.xml", subs(" packid=\"9\"", "<x si=\"5\"><a><f id=\"2\"/></a></x>"));
  SubOutfitLoader loader(assets_, base());
  loader.load();
  EXPECT_EQ(loader.getSubOutfit(5)->getOffsetAt(0), fw::Vector2(2, -2));
  // No message of any kind, where the effect loader would have announced the replacement.
  EXPECT_TRUE(log_.sink().records().empty()) << failureText("SubOutfitLoader");
}

TEST_F(EffectSubOutfitTest, SubOutfitMissingSheetNamesBothPacks) {
  // No sheet is written in this test, so the lookup fails in pack3 and then in pack12. The second
  // file has no packid and therefore a single place to look.
  write("pack3/3.xml", subs(" packid=\"12\"", "<x si=\"1\"><a><f id=\"1\"/></a></x>", "fx.png"));
  write("pack3/4.xml", subs("", "<x si=\"2\"><a><f id=\"1\"/></a></x>", "fx.png"));
  SubOutfitLoader loader(assets_, base());
  loader.load();
  EXPECT_TRUE(loader.subOutfits().empty());
  std::string log = failureText("SubOutfitLoader");
  EXPECT_NE(log.find("Texture não encontrada: tentou pack 3 e pack 12 para \"fx.png\" base=" + base()), std::string::npos) << log;
  EXPECT_NE(log.find("Texture não encontrada: tentou pack 3 para \"fx.png\" base="), std::string::npos) << log;
  EXPECT_TRUE(log_.contains("SubOutfitLoader", "Erro ao parsear " + (data() / "pack3/3.xml").string()));
}

}  // namespace
}  // namespace velmar::test
