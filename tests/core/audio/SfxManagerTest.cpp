/*
 * Runs SfxManager against a fake audio backend that records decoded sounds and plays. A test
 * creates sound files in a temporary folder, writes an XML document beside them and loads it, then
 * inspects the resulting groups, the captured log or the recorded plays. The files have to exist
 * before load is called, because names are resolved and sounds decoded during loading, not at the
 * first play. Groups are keyed by setting id, and audio_.sounds() lists decoded sounds in document
 * order, which lets tests address them by index.
 */
#include <gtest/gtest.h>

#include "AudioFolder.h"
#include "audio/FakeAudio.h"
#include "core/SfxManager.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

using test::AudioFolder;
using test::FakeAudio;

class SfxManagerTest : public ::testing::Test {
 protected:
  // Writes to the same file name on each call, so a second call within a test replaces the
  // document and loads again into the same manager.
  void load(const std::string& xml) {
    folder_.text("soundfx.xml", xml);
    sfx_.load(folder_.prefix(), "soundfx.xml");
  }
  AudioFolder folder_;
  FakeAudio audio_;
  // Has to stay below audio_: members are built in declaration order and destroyed in reverse, so
  // the backend exists before the manager takes its address and outlives it.
  SfxManager sfx_{&audio_, 1234};
  fw::ScopedLogCapture log_;
};

// A channel's direct sounds come before those in its randomize element, even when randomize stands
// first in the text. The result is a, b, c, then d from the second client. Only the first
// randomize of a channel counts, and sounds under notachannel or under a channel placed directly
// in the setting are passed over; e.wav exists, so accepting either would add a fifth variant.
TEST_F(SfxManagerTest, ReadsChannelsThenRandomizeInDocumentOrder) {
  folder_.sounds({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
  load(R"(<effects>
    <setting id="10">
      <client>
        <channel>
          <randomize><sound file="c" probability="30"/></randomize>
          <sound file="a" volume="50" probability="10"/>
          <sound file="b" repetitions="INFINITE" probability="-4"/>
          <randomize><sound file="ignored-second-randomize"/></randomize>
        </channel>
        <notachannel><sound file="e"/></notachannel>
      </client>
      <client><channel><sound file="d"/></channel></client>
      <channel><sound file="e"/></channel>
    </setting>
  </effects>)");
  ASSERT_EQ(sfx_.getGroups().count(10), 1u);
  const auto& variants = sfx_.getGroups().at(10).getVariants();
  ASSERT_EQ(variants.size(), 4u);
  EXPECT_EQ(variants[0].weight, 10);
  EXPECT_FLOAT_EQ(variants[0].volume.getMaximum(), 0.5f);
  EXPECT_FALSE(variants[0].loop);
  // The probability of -4 is raised to 0 rather than rejected, so b stays in the list.
  EXPECT_EQ(variants[1].weight, 0);
  EXPECT_TRUE(variants[1].loop);
  EXPECT_EQ(variants[2].weight, 30);
  // d has no probability attribute and gets the default of 100, which makes the sum 10 + 0 + 30 +
  // 100 = 140.
  EXPECT_EQ(variants[3].weight, 100);
  EXPECT_EQ(sfx_.getGroups().at(10).getWeightSum(), 140);
  // The sound in the second randomize has no file, so reading it would have logged a message here.
  EXPECT_EQ(log_.count("SfxManager", ""), 0u);
}

// Entries that can't be used are passed over without ending the load: a setting without an id, a
// sound with a missing or empty file name, a name that matches no file, and a setting that isn't a
// direct child of the root. A setting left with no usable sound, such as 1 or 3, gets no group at
// all.
TEST_F(SfxManagerTest, SkipsWhatCannotBeUsedAndKeepsLoading) {
  folder_.sounds({"a.wav", "b.wav"});
  load(R"(<root>
    <setting><client><channel><sound file="a"/></channel></client></setting>
    <setting id="1"><client><channel><sound/><sound file=""/><sound file="gone"/></channel></client></setting>
    <setting id="2"><client><channel><sound file="gone"/><sound file="b"/></channel></client></setting>
    <setting id="3"><client><channel><sound file="../outside/a"/></channel></client></setting>
    <wrapper><setting id="4"><client><channel><sound file="a"/></channel></client></setting></wrapper>
  </root>)");
  EXPECT_EQ(sfx_.getGroups().size(), 1u);
  ASSERT_EQ(sfx_.getGroups().count(2), 1u);
  EXPECT_EQ(sfx_.getGroups().at(2).getVariants().size(), 1u);
  // Settings 1 and 2 both name it, and the message is repeated for both uses.
  EXPECT_EQ(log_.count("SfxManager", "Sound file not found: gone"), 2u);
  EXPECT_EQ(log_.count("SfxManager", "Sound file not found: ../outside/a"), 1u);
  EXPECT_EQ(log_.count("SfxManager", "Failed parsing"), 0u);
}

TEST_F(SfxManagerTest, LaterSettingReplacesEarlierAndLoadReplacesAll) {
  folder_.sounds({"a.wav", "b.wav"});
  load(R"(<r><setting id="1"><client><channel><sound file="a"/></channel></client></setting>
             <setting id="1"><client><channel><sound file="b"/><sound file="b"/></channel></client></setting>
             <setting id="2"><client><channel><sound file="a"/></channel></client></setting></r>)");
  // Two and not three: the second setting with id 1 replaces the first instead of adding to it.
  ASSERT_EQ(sfx_.getGroups().at(1).getVariants().size(), 2u);
  load(R"(<r><setting id="3"><client><channel><sound file="a"/></channel></client></setting></r>)");
  EXPECT_EQ(sfx_.getGroups().size(), 1u);
  EXPECT_EQ(sfx_.getGroups().count(3), 1u);
}

// Unlike the skipped entries above, these errors stop the load where they occur. Setting 1, read
// before the error, stays usable; the faulty setting leaves no partial group; setting 9, which is
// valid but comes later, is never reached. An empty id belongs here, while an absent id is merely
// skipped.
TEST_F(SfxManagerTest, FailuresEndTheLoadButKeepEarlierEffects) {
  folder_.sounds({"a.wav", "broken.wav"});
  // The file exists, so the lookup succeeds and the failure comes from decoding.
  audio_.failDecoding(folder_.path("broken.wav"));
  const std::string good = R"(<setting id="1"><client><channel><sound file="a"/></channel></client></setting>)";
  const std::string after = R"(<setting id="9"><client><channel><sound file="a"/></channel></client></setting>)";
  struct Case {
    const char* what;
    std::string bad;
  };
  const Case cases[] = {
      {"id not an integer", R"(<setting id="x1"/>)"},
      {"empty id", R"(<setting id=""/>)"},
      {"probability not an integer", R"(<setting id="2"><client><channel><sound file="a" probability="1.5"/></channel></client></setting>)"},
      {"undecodable sound", R"(<setting id="2"><client><channel><sound file="broken"/></channel></client></setting>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The manager and log are shared by all cases, so old messages must go for the count of one to
    // belong to this case.
    log_.sink().clear();
    load("<r>" + good + c.bad + after + "</r>");
    EXPECT_EQ(sfx_.getGroups().count(1), 1u);
    EXPECT_EQ(sfx_.getGroups().count(2), 0u);
    EXPECT_EQ(sfx_.getGroups().count(9), 0u);
    EXPECT_EQ(log_.count("SfxManager", "Failed parsing " + folder_.path("soundfx.xml")), 1u);
  }
}

TEST_F(SfxManagerTest, MalformedOrMissingFileLeavesNoEffects) {
  folder_.sounds({"a.wav"});
  // The setting is complete but the root is never closed. No group appears, so a syntax error
  // anywhere discards the whole document, unlike a bad value inside a well-formed one.
  load(R"(<r><setting id="1"><client><channel><sound file="a"/></channel></client></setting>)");
  EXPECT_TRUE(sfx_.getGroups().empty());
  EXPECT_EQ(log_.count("SfxManager", "Failed parsing"), 1u);

  log_.sink().clear();
  sfx_.load(folder_.prefix(), "nothing-here.xml");
  EXPECT_TRUE(sfx_.getGroups().empty());
  // A missing document is not an error and logs nothing, yet it still leaves the manager empty, so
  // playing gives -1.
  EXPECT_TRUE(log_.sink().records().empty());
  EXPECT_EQ(sfx_.play(1), -1);
}

TEST_F(SfxManagerTest, ExtensionOrderIsWavOggMp3AndLoadsAreShared) {
  folder_.sounds({"both.ogg", "both.mp3", "all.wav", "all.ogg", "all.mp3", "mp3only.mp3"});
  load(R"(<r><setting id="1"><client><channel>
      <sound file="both"/><sound file="all"/><sound file="mp3only"/><sound file="both"/>
    </channel></client></setting>
    <setting id="2"><client><channel><sound file="all"/></channel></client></setting></r>)");
  std::vector<std::string> loaded;
  for (const auto& sound : audio_.sounds()) loaded.push_back(sound->path);
  // Five references lead to three decodes. "both" has no wav and falls to ogg, "all" has every
  // extension and takes wav, and repeated names reuse the sound already decoded, also across
  // settings.
  EXPECT_EQ(loaded, (std::vector<std::string>{folder_.path("both.ogg"), folder_.path("all.wav"),
                                               folder_.path("mp3only.mp3")}));
  EXPECT_EQ(sfx_.getCachedSoundCount(), 3u);
  const auto& variants = sfx_.getGroups().at(1).getVariants();
  EXPECT_EQ(variants[0].sound, variants[3].sound);
  EXPECT_EQ(variants[1].sound, sfx_.getGroups().at(2).getVariants()[0].sound);
}

TEST_F(SfxManagerTest, VolumeIsTheSampledRangeTimesMasterVolume) {
  folder_.sounds({"a.wav", "r.wav"});
  load(R"(<r><setting id="1"><client><channel><sound file="a" volume="80"/></channel></client></setting>
             <setting id="2"><client><channel><sound file="r" volume="20-60"/></channel></client></setting></r>)");
  sfx_.setMasterVolume(0.5f);
  int64_t instance = sfx_.play(1);
  ASSERT_GT(instance, 0);
  auto plays = audio_.plays();
  ASSERT_EQ(plays.size(), 1u);
  // Volume 80 becomes 0.8, and 0.8 * 0.5 master volume gives 0.4.
  EXPECT_FLOAT_EQ(plays[0].second.volume, 0.4f);
  EXPECT_FLOAT_EQ(plays[0].second.pitch, 1.0f);
  EXPECT_FLOAT_EQ(plays[0].second.pan, 0.0f);
  EXPECT_FALSE(plays[0].second.looping);

  sfx_.setMasterVolume(1.0f);
  for (int i = 0; i < 50; ++i) sfx_.play(2);
  for (const auto& [path, played] : audio_.plays()) {
    // The recorded plays still include the earlier one of a.wav, whose volume of 0.4 says nothing
    // about this range.
    if (path != folder_.path("r.wav")) continue;
    EXPECT_GE(played.volume, 0.2f);
    EXPECT_LT(played.volume, 0.6f);
  }
  // Values outside 0 to 1 are clamped when set, so the getter returns the limit and not the number
  // passed in.
  sfx_.setMasterVolume(3.0f);
  EXPECT_FLOAT_EQ(sfx_.getMasterVolume(), 1.0f);
  sfx_.setMasterVolume(-1.0f);
  EXPECT_FLOAT_EQ(sfx_.getMasterVolume(), 0.0f);
}

// Starting a looping effect again stops its previous instance, so an effect has at most one loop
// running. One-shots are not tracked this way: isLooping is false for them and stopAll lets them
// play out.
TEST_F(SfxManagerTest, OneLoopPerEffectAndStopAllSparesOneShots) {
  folder_.sounds({"loop.wav", "shot.wav"});
  load(R"(<r><setting id="1"><client><channel><sound file="loop" repetitions="infinite"/></channel></client></setting>
             <setting id="2"><client><channel><sound file="shot"/></channel></client></setting></r>)");
  int64_t first = sfx_.play(1);
  int64_t shot = sfx_.play(2);
  int64_t second = sfx_.play(1);
  ASSERT_NE(first, second);
  // Sounds are decoded in document order, so index 0 is the loop and index 1 the one-shot.
  const auto& loop = audio_.sounds()[0];
  const auto& oneShot = audio_.sounds()[1];
  EXPECT_TRUE(loop->find(first)->stopped);
  EXPECT_FALSE(loop->find(second)->stopped);
  EXPECT_TRUE(loop->find(second)->looping);
  EXPECT_TRUE(sfx_.isLooping(1));
  EXPECT_FALSE(sfx_.isLooping(2));

  sfx_.stopAll();
  EXPECT_TRUE(loop->find(second)->stopped);
  EXPECT_FALSE(oneShot->find(shot)->stopped);
  EXPECT_FALSE(sfx_.isLooping(1));
  sfx_.stopLooping(1);  // nothing left to stop
}

TEST_F(SfxManagerTest, DisposeAllFreesSoundsAndKeepsMasterVolume) {
  folder_.sounds({"a.wav"});
  load(R"(<r><setting id="1"><client><channel><sound file="a" repetitions="infinite"/></channel></client></setting></r>)");
  sfx_.setMasterVolume(0.3f);
  int64_t looping = sfx_.play(1);
  // A loop is still running here, so disposing has to stop it as well as free its sound and empty
  // the cache and groups.
  sfx_.disposeAll();
  EXPECT_TRUE(audio_.sounds()[0]->disposed);
  EXPECT_TRUE(audio_.sounds()[0]->find(looping)->stopped);
  EXPECT_TRUE(sfx_.getGroups().empty());
  EXPECT_EQ(sfx_.getCachedSoundCount(), 0u);
  EXPECT_EQ(sfx_.play(1), -1);
  EXPECT_FLOAT_EQ(sfx_.getMasterVolume(), 0.3f);

  // A fresh load decodes again rather than reusing a freed sound.
  load(R"(<r><setting id="1"><client><channel><sound file="a"/></channel></client></setting></r>)");
  // The fake keeps disposed sounds in its list, so two means one decode before disposeAll and one
  // after.
  EXPECT_EQ(audio_.sounds().size(), 2u);
  EXPECT_GT(sfx_.play(1), 0);
}

}  // namespace
}  // namespace velmar
