/*
 * Tests the static audio facade with a fake device and a hand-driven clock, so that plays, opened
 * tracks and time can be checked exactly. Calls go from AudioManager to the effect and music
 * players, and the fake records what reaches it. Effects and music need loadAudio first and fall
 * silent after disposeAll, whereas a running event stream survives both stops and disposal until
 * updateMusic sees its end. As the facade's state is static, every test resets it on entry and
 * exit.
 */
#include <gtest/gtest.h>

#include "AudioFolder.h"
#include "audio/FakeAudio.h"
#include "core/AudioManager.h"
#include "core/MusicManager.h"
#include "core/SfxManager.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

using test::AudioFolder;
using test::FakeAudio;
using test::FakeMusicState;

// Effects 1 and 2 share one file, and so do 7 and 8, so the tests can tell a rule tied to the
// effect number from one tied to the file. Effect 5 is the sole looping one.
const char* kEffects = R"(<sounds>
  <setting id="1"><client><channel><sound file="click"/></channel></client></setting>
  <setting id="2"><client><channel><sound file="click"/></channel></client></setting>
  <setting id="5"><client><channel><sound file="hum" repetitions="infinite"/></channel></client></setting>
  <setting id="7"><client><channel><sound file="hit"/></channel></client></setting>
  <setting id="8"><client><channel><sound file="hit"/></channel></client></setting>
</sounds>)";

const char* kMusic = R"(<music>
  <setting id="1"><sound file="theme" repetitions="infinite"/></setting>
</music>)";

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioManager::resetForTesting(11);
    folder_.text("soundfx.xml", kEffects);
    folder_.text("music.xml", kMusic);
    // The mix of extensions is deliberate: "bloodmoon_start" exists as wav and ogg to show the
    // preference, while the "shortchange" streams exist in one format each.
    folder_.sounds({"click.wav", "hum.wav", "hit.ogg", "theme.ogg", "bloodmoon_start.wav", "bloodmoon_start.ogg",
                    "shortchange_start.mp3", "shortchange_end.ogg"});
  }
  void TearDown() override { AudioManager::resetForTesting(11); }

  size_t playsOf(const std::string& file) const {
    size_t count = 0;
    for (const auto& [path, played] : audio_.plays()) count += path == folder_.path(file) ? 1 : 0;
    return count;
  }
  // The loop runs to the end, so the newest track from that file wins when it was opened more than
  // once. The result is null if the file was never opened.
  std::shared_ptr<FakeMusicState> opened(const std::string& file) const {
    std::shared_ptr<FakeMusicState> found;
    for (const auto& track : audio_.tracks())
      if (track->path == folder_.path(file)) found = track;
    return found;
  }

  // Each override follows the object it refers to, so destruction removes the override before the
  // fake device or clock goes away. TearDown runs earlier still, with the fakes in place.
  FakeAudio audio_;
  fw::ScopedAudioOverride audioOverride_{audio_};
  fw::ManualClock clock_{0};
  fw::ScopedClockOverride clockOverride_{clock_};
  AudioFolder folder_;
  fw::ScopedLogCapture log_;
};

TEST_F(AudioManagerTest, ThrottleLetsEachEffectThroughOncePerWindow) {
  struct Case {
    const char* what;
    int id;
    std::vector<int64_t> times;
    std::vector<bool> sounds;
  };
  // The window is 1500 ms and counts from the last play that sounded. At 1499 the effect is
  // blocked, at 1500 it passes. After plays at 0, 1000 and 1400 the one at 1500 still passes,
  // because the blocked ones do not count. When the clock jumps back from 100000 to 5000 the
  // effect sounds, and the window starts again there, so 5100 is blocked.
  const Case cases[] = {
      {"spaced plays", 7, {0, 1000, 1600, 2000}, {true, false, true, false}},
      {"window edge", 7, {0, 1499, 1500}, {true, false, true}},
      {"blocked plays do not move the window", 7, {0, 1000, 1400, 1500}, {true, false, false, true}},
      {"never throttled", 2, {0, 5, 10}, {true, true, true}},
      {"never throttled either", 1, {0, 0}, {true, true}},
      {"clock set back", 7, {100000, 5000, 5100}, {true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioManager::loadAudio(folder_.prefix());  // starts the throttle afresh
    for (size_t i = 0; i < c.times.size(); ++i) {
      clock_.setMillis(c.times[i]);
      // A blocked play reports nothing to the caller, so it is detected by the number of recorded
      // plays staying the same.
      size_t before = audio_.plays().size();
      AudioManager::playSound(c.id);
      EXPECT_EQ(audio_.plays().size() > before, c.sounds[i]) << "play at " << c.times[i];
    }
  }
}

TEST_F(AudioManagerTest, ThrottleIsPerEffectNumber) {
  AudioManager::loadAudio(folder_.prefix());
  AudioManager::playSound(7);
  AudioManager::playSound(8);
  AudioManager::playSound(7);
  // The clock stands still: the first play of 7 and that of 8 sound, the repeat of 7 is blocked. A
  // throttle per file would give 1, none at all would give 3.
  EXPECT_EQ(playsOf("hit.ogg"), 2u);
}

TEST_F(AudioManagerTest, NothingPlaysUntilLoadedAndAfterDispose) {
  // The same calls run before loading and again after disposal. None may open a file or crash,
  // including the stops and the update.
  auto tryEverything = [] {
    AudioManager::playSound(7);
    AudioManager::playSound(5);
    AudioManager::playMusic(1);
    AudioManager::playEventStream("bloodmoon_start");
    AudioManager::stopAllSounds();
    AudioManager::stopMusic();
    AudioManager::updateMusic(0.1f);
  };
  tryEverything();
  EXPECT_TRUE(audio_.opened().empty());
  EXPECT_FALSE(AudioManager::isReady());

  AudioManager::loadAudio(folder_.prefix());
  EXPECT_TRUE(AudioManager::isReady());
  clock_.setMillis(1000);
  AudioManager::playSound(7);
  AudioManager::playMusic(1);
  EXPECT_EQ(playsOf("hit.ogg"), 1u);
  // Holding the shared state keeps it readable after disposeAll has let go of the track.
  auto theme = opened("theme.ogg");

  AudioManager::disposeAll();
  EXPECT_FALSE(AudioManager::isReady());
  EXPECT_TRUE(theme->disposed);
  size_t playsBefore = audio_.plays().size();
  size_t tracksBefore = audio_.tracks().size();
  tryEverything();
  EXPECT_EQ(audio_.plays().size(), playsBefore);
  EXPECT_EQ(audio_.tracks().size(), tracksBefore);

  // Reloaded: the throttle has forgotten the play at 1000.
  AudioManager::loadAudio(folder_.prefix());
  // Only 100 ms after the play at 1000, well inside the window, so this sounds only if reloading
  // cleared the throttle.
  clock_.setMillis(1100);
  AudioManager::playSound(7);
  EXPECT_EQ(playsOf("hit.ogg"), 2u);
}

TEST_F(AudioManagerTest, LoadingAMissingFolderStillMakesAudioReady) {
  // A missing folder leaves both players empty but loaded: later plays are ignored and nothing is
  // logged.
  AudioManager::loadAudio(folder_.prefix() + "nowhere/");
  EXPECT_TRUE(AudioManager::isReady());
  AudioManager::playSound(7);
  AudioManager::playMusic(1);
  EXPECT_TRUE(audio_.opened().empty());
  EXPECT_TRUE(log_.sink().records().empty());
}

TEST_F(AudioManagerTest, VolumesApplyBeforeLoadingAndSurviveReload) {
  AudioManager::setSfxVolume(0.5f);
  AudioManager::setMusicVolume(0.25f);
  // The first round covers volumes set before any load, the second one volumes carried over a
  // disposal and reload.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    AudioManager::disposeAll();
    AudioManager::loadAudio(folder_.prefix());
    // Effect 2 is not throttled, so it sounds in both rounds although the clock stays at 0.
    AudioManager::playSound(2);
    EXPECT_FLOAT_EQ(audio_.plays().back().second.volume, 0.5f);
    AudioManager::playMusic(1);
    // Ten steps of 0.1 s outlast the default fade, so the volume compared is the final one and not
    // a point on the way up.
    for (int i = 0; i < 10; ++i) AudioManager::updateMusic(0.1f);
    EXPECT_FLOAT_EQ(opened("theme.ogg")->volume, 0.25f);
  }
  AudioManager::setMusicVolume(1.0f);
  // No update runs in between: a volume change reaches the playing track at once.
  EXPECT_FLOAT_EQ(opened("theme.ogg")->volume, 1.0f);
}

TEST_F(AudioManagerTest, StopsReachTheirPlayers) {
  AudioManager::loadAudio(folder_.prefix());
  AudioManager::playSound(5);
  AudioManager::playSound(7);
  AudioManager::playMusic(1);
  AudioManager::updateMusic(0.2f);
  // Stops looping effects and lets one-shot effects ring out, so "hum" ends while "hit" goes on.
  // Music is untouched and needs its own stop.
  AudioManager::stopAllSounds();
  const auto plays = audio_.plays();
  EXPECT_TRUE(plays[0].second.looping);
  for (const auto& sound : audio_.sounds()) {
    if (sound->path == folder_.path("hum.wav")) {
      EXPECT_FALSE(sound->anyPlaying());
    }
    if (sound->path == folder_.path("hit.ogg")) {
      EXPECT_TRUE(sound->anyPlaying());
    }
  }
  EXPECT_TRUE(opened("theme.ogg")->playing);
  AudioManager::stopMusic();
  EXPECT_TRUE(opened("theme.ogg")->disposed);
  AudioManager::inspect([](SfxManager&, MusicManager& music) { EXPECT_EQ(music.getState(), MusicState::IDLE); });
}

TEST_F(AudioManagerTest, EventStreamsPreferWavAndReplaceEachOther) {
  AudioManager::loadAudio(folder_.prefix());
  AudioManager::setMusicVolume(0.1f);
  AudioManager::playEventStream("bloodmoon_start");
  auto first = opened("bloodmoon_start.wav");
  ASSERT_TRUE(first);
  EXPECT_FALSE(opened("bloodmoon_start.ogg"));
  EXPECT_TRUE(first->playing);
  EXPECT_FALSE(first->looping);
  // Event streams ignore the music volume of 0.1 and play at full volume.
  EXPECT_FLOAT_EQ(first->volume, 1.0f);

  // At most one event stream exists at a time: starting another stops and disposes the one before.
  AudioManager::playEventStream("shortchange_start");
  EXPECT_TRUE(first->disposed);
  EXPECT_GE(first->stops, 1);
  auto second = opened("shortchange_start.mp3");
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->playing);

  AudioManager::playEventStream("no_such_stream");
  EXPECT_EQ(log_.count("Audio", "Event stream not found: no_such_stream"), 1u);
  EXPECT_TRUE(second->playing) << "a missing stream leaves the current one";
  // An empty name and one that climbs out of the folder are ignored, and the running stream keeps
  // playing.
  AudioManager::playEventStream("");
  AudioManager::playEventStream("../bloodmoon_start");
  EXPECT_TRUE(second->playing);
}

TEST_F(AudioManagerTest, EventStreamOutlivesStopsAndDispose) {
  AudioManager::loadAudio(folder_.prefix());
  AudioManager::playEventStream("bloodmoon_start");
  auto stream = opened("bloodmoon_start.wav");
  AudioManager::stopMusic();
  AudioManager::stopAllSounds();
  AudioManager::disposeAll();
  EXPECT_TRUE(stream->playing);
  EXPECT_FALSE(stream->disposed);
  EXPECT_TRUE(AudioManager::hasEventStream());

  // Its end is noticed even while audio is unloaded.
  audio_.finish(stream);
  // The end of a stream is noticed by polling in updateMusic, which therefore has to do this part
  // even when nothing is loaded.
  AudioManager::updateMusic(0.016f);
  EXPECT_TRUE(stream->disposed);
  EXPECT_FALSE(AudioManager::hasEventStream());
}

TEST_F(AudioManagerTest, FinishedEventStreamIsForgotten) {
  AudioManager::loadAudio(folder_.prefix());
  AudioManager::playEventStream("shortchange_end");
  auto stream = opened("shortchange_end.ogg");
  audio_.finish(stream);
  AudioManager::updateMusic(0.016f);
  EXPECT_TRUE(stream->disposed);
  EXPECT_FALSE(AudioManager::hasEventStream());
  // The same name can be started again once the finished stream has been released.
  AudioManager::playEventStream("shortchange_end");
  EXPECT_TRUE(AudioManager::hasEventStream());
}

TEST_F(AudioManagerTest, EventStreamFailuresAreLogged) {
  folder_.sound("broken.wav");
  // Two different failures follow: first the file cannot be decoded, then a good file is opened
  // but refuses to start. Both end in the same message with the stream's name, and no exception
  // reaches the caller.
  audio_.failDecoding(folder_.path("broken.wav"));
  AudioManager::loadAudio(folder_.prefix());
  AudioManager::playEventStream("broken");
  EXPECT_EQ(log_.count("Audio", "playEventStream failed: broken"), 1u);
  audio_.failPlaying(true);
  AudioManager::playEventStream("bloodmoon_start");
  EXPECT_EQ(log_.count("Audio", "playEventStream failed: bloodmoon_start"), 1u);
}

}  // namespace
}  // namespace velmar
