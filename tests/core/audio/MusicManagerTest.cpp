/*
 * Tests the music player alone, with a fake device and time supplied through update. Loading turns
 * the settings of an XML file into a table of tracks, play picks one by number, and update moves
 * the state from a fade to PLAYING or IDLE. Up to two tracks are alive at once: the current one
 * and, during a cross-fade, the incoming one. The heard volume is the product of track volume,
 * music volume and fade share, which is what most numbers here check. Failures are logged and
 * leave the player in a state it can go on from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFolder.h"
#include "audio/FakeAudio.h"
#include "core/MusicManager.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

using test::AudioFolder;
using test::FakeAudio;
using test::FakeMusicState;

class MusicManagerTest : public ::testing::Test {
 protected:
  // Replaces the description file and reads it again; a test may call this several times on the
  // same player.
  void load(const std::string& settings) {
    folder_.text("music.xml", "<music>" + settings + "</music>");
    music_.load(folder_.prefix(), "music.xml");
  }
  // The newest track object opened from that file.
  std::shared_ptr<FakeMusicState> opened(const std::string& file) const {
    std::shared_ptr<FakeMusicState> found;
    for (const auto& track : audio_.tracks())
      if (track->path == folder_.path(file)) found = track;
    return found;
  }
  // The limit of 100 steps, or 10 s of music time, turns a fade that does not end into a failed
  // assertion instead of an endless loop. A failure here leaves just this helper; the calling test
  // goes on.
  void playToFull(int id) {
    music_.play(id);
    for (int i = 0; i < 100 && music_.getState() != MusicState::PLAYING; ++i) music_.update(0.1f);
    ASSERT_EQ(music_.getState(), MusicState::PLAYING);
  }

  AudioFolder folder_;
  // The player holds a pointer to the fake device, so the device must be declared first to be
  // destroyed last.
  FakeAudio audio_;
  MusicManager music_{&audio_, 99};
  fw::ScopedLogCapture log_;
};

TEST_F(MusicManagerTest, ReadsTracksFromSettings) {
  folder_.sounds({"calm.ogg"});
  load(R"(
    <setting id="1"><sound file="calm" volume="40-80" fadeInDuration="2.5" repetitions="Infinite"/></setting>
    <setting id="2"><group><other/><sound file="deep"/></group><sound file="later"/></setting>
    <setting id="3"/>
    <setting><sound file="no-id"/></setting>
    <setting id="4"><sound/></setting>
    <setting id="5"><sound file=""/></setting>
    <setting id="6"><sound file="once" repetitions="3"/></setting>
    <setting id="2"><sound file="replaced"/></setting>
    <track id="7"><sound file="not-a-setting"/></track>
  )");
  // Numbers 1, 2 and 6 remain. Settings without a number, without a sound or with a missing or
  // empty file name are skipped silently, and an element that is not a setting is ignored.
  EXPECT_EQ(music_.getTrackCount(), 3u);
  const MusicTrack* calm = music_.getTrack(1);
  ASSERT_NE(calm, nullptr);
  EXPECT_EQ(calm->file, "calm");
  // The text "40-80" is a percentage range and is stored as 0.4 to 0.8. The repetition word is
  // matched without regard to case, while a count such as 3 does not make a track loop.
  EXPECT_FLOAT_EQ(calm->volume.getMinimum(), 0.4f);
  EXPECT_FLOAT_EQ(calm->volume.getMaximum(), 0.8f);
  EXPECT_FLOAT_EQ(calm->fadeInSeconds, 2.5f);
  EXPECT_TRUE(calm->loop);
  ASSERT_NE(music_.getTrack(2), nullptr);
  // Number 2 occurs twice, and the later setting wins.
  EXPECT_EQ(music_.getTrack(2)->file, "replaced");
  EXPECT_FALSE(music_.getTrack(6)->loop);
  // A missing fade is stored as 0; the default length is put in when the track is started.
  EXPECT_FLOAT_EQ(music_.getTrack(6)->fadeInSeconds, 0.0f);
  EXPECT_EQ(log_.count("MusicManager", ""), 0u);
}

TEST_F(MusicManagerTest, NestedSoundIsFoundDepthFirst) {
  // The search goes into "group" before it looks at the next sibling, so "deep" is found although
  // "later" is nearer to the setting.
  load(R"(<setting id="2"><group><other/><sound file="deep"/></group><sound file="later"/></setting>)");
  ASSERT_NE(music_.getTrack(2), nullptr);
  EXPECT_EQ(music_.getTrack(2)->file, "deep");
}

TEST_F(MusicManagerTest, ByteOrderMarkIsDropped) {
  // The first three bytes are the UTF-8 byte order mark, which must go before the XML is parsed.
  folder_.text("music.xml", "\xEF\xBB\xBF<music><setting id=\"1\"><sound file=\"a\"/></setting></music>");
  music_.load(folder_.prefix(), "music.xml");
  EXPECT_NE(music_.getTrack(1), nullptr);
  EXPECT_EQ(log_.count("MusicManager", "Failed parsing"), 0u);
}

TEST_F(MusicManagerTest, ParseFailuresKeepEarlierTracks) {
  struct Case {
    const char* what;
    std::string bad;
  };
  const Case cases[] = {
      {"id not an integer", R"(<setting id="two"><sound file="b"/></setting>)"},
      {"fade not a number", R"(<setting id="2"><sound file="b" fadeInDuration="slow"/></setting>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.sink().clear();
    // The bad setting stands between two good ones. Reading stops there: track 1 was already
    // stored and stays, track 3 is not reached.
    load(R"(<setting id="1"><sound file="a"/></setting>)" + c.bad + R"(<setting id="3"><sound file="c"/></setting>)");
    EXPECT_NE(music_.getTrack(1), nullptr);
    EXPECT_EQ(music_.getTrack(2), nullptr);
    EXPECT_EQ(music_.getTrack(3), nullptr);
    EXPECT_EQ(log_.count("MusicManager", "Failed parsing " + folder_.path("music.xml")), 1u);
  }
  log_.sink().clear();
  // Here the XML itself is broken, so no setting is read at all. The table was emptied first, so
  // track 1 from the previous load is gone too.
  folder_.text("music.xml", "<music><setting id=\"1\">");
  music_.load(folder_.prefix(), "music.xml");
  EXPECT_EQ(music_.getTrackCount(), 0u);
  EXPECT_EQ(log_.count("MusicManager", "Failed parsing"), 1u);
}

TEST_F(MusicManagerTest, MissingDescriptionIsSilentAndMusicPlaysOn) {
  folder_.sounds({"a.ogg"});
  load(R"(<setting id="1"><sound file="a"/></setting>)");
  playToFull(1);
  log_.sink().clear();
  // Loading clears the table but does not touch what is playing, so the current track goes on
  // without its entry.
  music_.load(folder_.prefix(), "absent.xml");
  EXPECT_EQ(music_.getTrackCount(), 0u);
  EXPECT_TRUE(log_.sink().records().empty());
  EXPECT_TRUE(opened("a.ogg")->playing);
  EXPECT_EQ(music_.getState(), MusicState::PLAYING);
}

// How long the fade of a track lasts, by its "fadeInDuration" and whether it
// starts from silence or as a cross-fade.
TEST_F(MusicManagerTest, FadeLengthsDefaultsAndMinimums) {
  struct Case {
    const char* fadeAttribute;
    bool crossfade;
    float seconds;
  };
  // Zero, negative and missing lengths all give the default of 0.45 s. Positive lengths are raised
  // to a minimum, which is 0.01 s from silence and 0.05 s for a cross-fade: 0.005 becomes 0.01,
  // and 0.01 becomes 0.05.
  const Case cases[] = {
      {R"(fadeInDuration="2")", false, 2.0f},   {"", false, 0.45f},
      {R"(fadeInDuration="0.005")", false, 0.01f}, {R"(fadeInDuration="0")", false, 0.45f},
      {R"(fadeInDuration="-1")", false, 0.45f}, {R"(fadeInDuration="2")", true, 2.0f},
      {"", true, 0.45f},                        {R"(fadeInDuration="0.01")", true, 0.05f},
  };
  folder_.sounds({"first.ogg", "track.ogg"});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fadeAttribute) + (c.crossfade ? " crossfade" : " fade-in"));
    // Back to IDLE, since a track left over from the previous case would turn the next fade-in
    // into a cross-fade.
    music_.stop();
    load(std::string(R"(<setting id="1"><sound file="first"/></setting><setting id="2"><sound file="track" )") +
         c.fadeAttribute + "/></setting>");
    if (c.crossfade) playToFull(1);
    music_.play(2);
    auto incoming = opened("track.ogg");
    ASSERT_TRUE(incoming);
    EXPECT_TRUE(incoming->playing);
    EXPECT_FLOAT_EQ(incoming->volume, 0.0f);
    MusicState fading = c.crossfade ? MusicState::CROSSFADE : MusicState::FADING_IN;
    EXPECT_EQ(music_.getState(), fading);

    // The length is pinned from both sides: after 50 % the share is one half, after 99 % the fade
    // still runs, and after 101 % it is over. For 2 s these are steps of 1.0, 0.98 and 0.04.
    music_.update(c.seconds * 0.5f);
    EXPECT_NEAR(incoming->volume, 0.5f, 1e-4);
    if (c.crossfade) {
      EXPECT_NEAR(opened("first.ogg")->volume, 0.5f, 1e-4);
    }
    music_.update(c.seconds * 0.49f);
    EXPECT_EQ(music_.getState(), fading);
    EXPECT_LT(incoming->volume, 1.0f);
    music_.update(c.seconds * 0.02f);
    EXPECT_EQ(music_.getState(), MusicState::PLAYING);
    EXPECT_FLOAT_EQ(incoming->volume, 1.0f);
    if (c.crossfade) {
      // The old track is released once the fade ends, and the incoming one takes its place as
      // current.
      EXPECT_TRUE(opened("first.ogg")->disposed);
      EXPECT_FALSE(music_.hasNext());
    }
  }
}

TEST_F(MusicManagerTest, CrossfadeHalfwaySharesTheMusicVolume) {
  folder_.sounds({"a.ogg", "b.ogg"});
  load(R"(<setting id="1"><sound file="a"/></setting><setting id="2"><sound file="b" fadeInDuration="2"/></setting>)");
  music_.setVolume(0.8f);
  playToFull(1);
  EXPECT_FLOAT_EQ(opened("a.ogg")->volume, 0.8f);
  music_.play(2);
  // One of the incoming track's 2 s has passed, so each track gets half of the music volume: 0.8 x
  // 0.5 = 0.4. The first track's own fade length plays no part.
  music_.update(1.0f);
  EXPECT_NEAR(opened("a.ogg")->volume, 0.4f, 1e-5);
  EXPECT_NEAR(opened("b.ogg")->volume, 0.4f, 1e-5);
}

TEST_F(MusicManagerTest, VolumeChangeDuringFadeRescalesWithoutRestarting) {
  folder_.sounds({"a.ogg"});
  load(R"(<setting id="1"><sound file="a" fadeInDuration="2"/></setting>)");
  music_.play(1);
  music_.update(1.0f);
  auto track = opened("a.ogg");
  EXPECT_NEAR(track->volume, 0.5f, 1e-5);
  // Half of the fade is done, so the new volume gives 0.5 x 0.5 = 0.25 at once. The fade keeps its
  // position, and the remaining second completes it.
  music_.setVolume(0.5f);
  EXPECT_NEAR(track->volume, 0.25f, 1e-5);
  EXPECT_EQ(music_.getState(), MusicState::FADING_IN);
  music_.update(1.0f);
  EXPECT_EQ(music_.getState(), MusicState::PLAYING);
  EXPECT_FLOAT_EQ(track->volume, 0.5f);
  // Values above 1 are cut to 1, both in what is reported and in what the track gets.
  music_.setVolume(7.0f);
  EXPECT_FLOAT_EQ(music_.getVolume(), 1.0f);
  EXPECT_FLOAT_EQ(track->volume, 1.0f);
  EXPECT_EQ(track->plays, 1);
}

TEST_F(MusicManagerTest, TrackVolumeTimesMusicVolume) {
  folder_.sounds({"a.ogg", "r.ogg"});
  load(R"(<setting id="1"><sound file="a" volume="50" repetitions="infinite"/></setting>
          <setting id="2"><sound file="r" volume="20-40"/></setting>)");
  music_.setVolume(0.5f);
  playToFull(1);
  // Track volume 50 % times music volume 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(opened("a.ogg")->volume, 0.25f);
  EXPECT_TRUE(opened("a.ogg")->looping);
  music_.setVolume(1.0f);
  playToFull(2);
  // A range yields one value somewhere between its ends, so the test can only bound it: at least
  // 0.2 and below 0.4.
  EXPECT_GE(opened("r.ogg")->volume, 0.2f);
  EXPECT_LT(opened("r.ogg")->volume, 0.4f);
  EXPECT_FALSE(opened("r.ogg")->looping);
}

TEST_F(MusicManagerTest, NonPositiveDeltaChangesNothing) {
  folder_.sounds({"a.ogg"});
  load(R"(<setting id="1"><sound file="a" fadeInDuration="2"/></setting>)");
  music_.play(1);
  music_.update(0.5f);
  auto track = opened("a.ogg");
  float before = track->volume;
  // NaN compares false with everything, so a test for "less than or equal to zero" alone would let
  // it through and spoil the fade position for good.
  for (float dt : {0.0f, -1.0f, std::nanf("")}) {
    music_.update(dt);
    EXPECT_EQ(track->volume, before);
    EXPECT_EQ(music_.getState(), MusicState::FADING_IN);
  }
  // 0.5 + 1.5 reaches the 2 s exactly. Had the step of -1 been counted, the fade would still be
  // running.
  music_.update(1.5f);
  EXPECT_EQ(music_.getState(), MusicState::PLAYING);
}

TEST_F(MusicManagerTest, ExtensionOrderAndFallbackWhenOpeningFails) {
  folder_.sounds({"both.wav", "both.ogg", "only.mp3", "only.wav", "bad.ogg", "bad.wav"});
  audio_.failDecoding(folder_.path("bad.ogg"));
  load(R"(<setting id="1"><sound file="both"/></setting><setting id="2"><sound file="only"/></setting>
          <setting id="3"><sound file="bad"/></setting>)");
  // Music prefers ogg and mp3 to wav, unlike event streams, which take the wav first.
  music_.play(1);
  EXPECT_TRUE(opened("both.ogg"));
  EXPECT_FALSE(opened("both.wav"));
  music_.stop();
  music_.play(2);
  EXPECT_TRUE(opened("only.mp3"));
  music_.stop();

  // The ogg exists but cannot be decoded, so the next extension is tried and the track still
  // plays. The second attempt below takes the same way without logging the failure again.
  music_.play(3);
  ASSERT_TRUE(opened("bad.wav"));
  EXPECT_TRUE(opened("bad.wav")->playing);
  music_.stop();
  music_.play(3);
  EXPECT_EQ(log_.count("MusicManager", "Failed creating Music: " + folder_.path("bad.ogg")), 1u);
}

TEST_F(MusicManagerTest, OpeningFailuresAreLoggedOncePerPath) {
  folder_.sounds({"odd.ogg", "gone.ogg"});
  audio_.failOddly(folder_.path("odd.ogg"));
  audio_.failDecoding(folder_.path("gone.ogg"));
  load(R"(<setting id="1"><sound file="odd"/></setting><setting id="2"><sound file="gone"/></setting>)");
  // Three rounds open each bad file repeatedly, yet every path is reported once. The two kinds of
  // failure differ in their message, and neither leaves the player in a half-started state.
  for (int i = 0; i < 3; ++i) {
    music_.play(1);
    EXPECT_EQ(music_.getState(), MusicState::IDLE);
    music_.play(2);
  }
  EXPECT_EQ(log_.count("MusicManager", "Unexpected error: " + folder_.path("odd.ogg")), 1u);
  EXPECT_EQ(log_.count("MusicManager", "Failed creating Music: " + folder_.path("gone.ogg")), 1u);
}

TEST_F(MusicManagerTest, UnknownNumberFadesOut) {
  folder_.sounds({"a.ogg"});
  load(R"(<setting id="1"><sound file="a"/></setting>)");
  // With nothing playing, an unknown number has nothing to fade and the state stays IDLE.
  music_.play(99);
  EXPECT_EQ(music_.getState(), MusicState::IDLE);
  playToFull(1);
  music_.play(99);
  EXPECT_EQ(music_.getState(), MusicState::FADING_OUT);
  // The fade-out takes 0.45 s: half the volume is left after 0.225 s, it still runs at 0.425 s,
  // and 0.455 s is past the end. The track is then disposed.
  music_.update(0.225f);
  EXPECT_NEAR(opened("a.ogg")->volume, 0.5f, 1e-5);
  music_.update(0.2f);
  EXPECT_EQ(music_.getState(), MusicState::FADING_OUT);
  music_.update(0.03f);
  EXPECT_EQ(music_.getState(), MusicState::IDLE);
  EXPECT_TRUE(opened("a.ogg")->disposed);
  EXPECT_FALSE(music_.hasCurrent());
}

TEST_F(MusicManagerTest, MissingTrackFileLeavesTheMusicAlone) {
  folder_.sounds({"a.ogg"});
  load(R"(<setting id="1"><sound file="a"/></setting><setting id="2"><sound file="nowhere"/></setting>
          <setting id="3"><sound file="../a"/></setting>)");
  playToFull(1);
  // A known number whose file cannot be found is not treated like an unknown number: the current
  // music keeps playing instead of fading out. A name that climbs out of the folder is reported as
  // not found too.
  music_.play(2);
  music_.play(3);
  EXPECT_EQ(music_.getState(), MusicState::PLAYING);
  EXPECT_TRUE(opened("a.ogg")->playing);
  EXPECT_EQ(log_.count("MusicManager", "Music file not found: nowhere"), 1u);
  EXPECT_EQ(log_.count("MusicManager", "Music file not found: ../a"), 1u);
}

TEST_F(MusicManagerTest, StartFailuresFallBack) {
  folder_.sounds({"a.ogg", "b.ogg"});
  load(R"(<setting id="1"><sound file="a"/></setting><setting id="2"><sound file="b"/></setting>)");
  // The file opens but refuses to start. From silence the player drops the new track and returns
  // to IDLE.
  audio_.failPlaying(true);
  music_.play(1);
  EXPECT_EQ(music_.getState(), MusicState::IDLE);
  EXPECT_TRUE(opened("a.ogg")->disposed);
  EXPECT_EQ(log_.count("MusicManager", "Failed playing: " + folder_.path("a.ogg")), 1u);

  audio_.failPlaying(false);
  playToFull(1);
  audio_.failPlaying(true);
  // With music running, a failed start cancels the cross-fade: the new track is dropped and the
  // old one carries on at full volume, as if play had not been called.
  music_.play(2);
  EXPECT_EQ(music_.getState(), MusicState::PLAYING);
  EXPECT_TRUE(opened("b.ogg")->disposed);
  EXPECT_FALSE(music_.hasNext());
  EXPECT_FLOAT_EQ(opened("a.ogg")->volume, 1.0f);
  EXPECT_EQ(log_.count("MusicManager", "Crossfade failed: " + folder_.path("b.ogg")), 1u);
}

TEST_F(MusicManagerTest, CrossfadeInterruptions) {
  folder_.sounds({"a.ogg", "b.ogg", "c.ogg"});
  load(R"(<setting id="1"><sound file="a" fadeInDuration="2"/></setting>
          <setting id="2"><sound file="b" fadeInDuration="2"/></setting>
          <setting id="3"><sound file="c" fadeInDuration="2"/></setting>)");
  // A cross-fade during a fade-in gives the old track its full share at once.
  music_.play(1);
  music_.update(0.5f);
  EXPECT_NEAR(opened("a.ogg")->volume, 0.25f, 1e-5);
  music_.play(2);
  // The volumes are recomputed in update, so a tiny step is enough to see the jump from 0.25 to
  // nearly 1 while the new fade has hardly begun.
  music_.update(0.0001f);
  EXPECT_NEAR(opened("a.ogg")->volume, 1.0f, 1e-3);

  // A new cross-fade drops the unfinished incoming track.
  music_.update(1.0f);
  music_.play(3);
  EXPECT_TRUE(opened("b.ogg")->disposed);
  EXPECT_FALSE(opened("a.ogg")->disposed);
  EXPECT_EQ(music_.getState(), MusicState::CROSSFADE);

  // A fade-out drops the incoming track and fades the old one from full.
  music_.update(1.0f);
  // Number 42 is not in the table, so this asks for a fade-out in the middle of a cross-fade.
  music_.play(42);
  EXPECT_TRUE(opened("c.ogg")->disposed);
  EXPECT_EQ(music_.getState(), MusicState::FADING_OUT);
  music_.update(0.0001f);
  EXPECT_NEAR(opened("a.ogg")->volume, 1.0f, 1e-3);
}

TEST_F(MusicManagerTest, PlayingTheSameNumberRestartsThroughACrossfade) {
  folder_.sounds({"a.ogg"});
  load(R"(<setting id="1"><sound file="a" repetitions="infinite"/></setting>)");
  playToFull(1);
  auto first = opened("a.ogg");
  music_.play(1);
  auto second = opened("a.ogg");
  // The same file is opened a second time, so old and new are separate tracks that can overlap
  // while one fades into the other.
  ASSERT_NE(first, second);
  EXPECT_EQ(music_.getState(), MusicState::CROSSFADE);
  music_.update(0.45f);
  EXPECT_TRUE(first->disposed);
  EXPECT_TRUE(second->playing);
  EXPECT_EQ(music_.getState(), MusicState::PLAYING);
}

TEST_F(MusicManagerTest, StopAndDisposeEndEverythingAtOnce) {
  folder_.sounds({"a.ogg", "b.ogg"});
  load(R"(<setting id="1"><sound file="a"/></setting><setting id="2"><sound file="b"/></setting>)");
  playToFull(1);
  music_.play(2);
  // Stopped in the middle of a cross-fade, so both tracks have to be released. The table stays,
  // and numbers can be played again straight away.
  music_.stop();
  EXPECT_EQ(music_.getState(), MusicState::IDLE);
  EXPECT_TRUE(opened("a.ogg")->disposed);
  EXPECT_TRUE(opened("b.ogg")->disposed);
  EXPECT_EQ(music_.getTrackCount(), 2u);
  music_.play(1);
  // Disposal ends the music and empties the table as well, so the play after it finds no track and
  // the state stays IDLE.
  music_.dispose();
  EXPECT_TRUE(audio_.playingTracks().empty());
  EXPECT_EQ(music_.getTrackCount(), 0u);
  music_.play(1);
  EXPECT_EQ(music_.getState(), MusicState::IDLE);
}

}  // namespace
}  // namespace velmar
