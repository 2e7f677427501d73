/*
 * Exercises sounds and music from loading to release, against three kinds of output. The fixture's
 * tests use SDL's dummy driver and look at return values, states and callbacks. The fallback tests
 * take away the driver or the mixer library and expect silence instead of failure. The disk tests
 * capture the mixed samples and measure their peaks, which shows what would really be heard. The
 * audio driver is chosen through an environment variable shared by the whole process, so it has to
 * be set before a device opens.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "TempDir.h"
#include "audio/DiskCapture.h"
#include "audio/SoundFixtures.h"
#include "framework/audio/AudioError.h"
#include "framework/audio/SdlAudio.h"
#include "framework/audio/SdlMixer.h"
#include "framework/core/Log.h"

namespace fw {
namespace {

using velmar::test::DiskCapture;
using velmar::test::SoundFixtures;
using velmar::test::TempDir;
using velmar::test::waitUntil;

FileHandle fileAt(const std::filesystem::path& path) { return FileHandle(path.string(), FileType::Absolute, {}); }

class SdlAudioTest : public ::testing::Test {
 protected:
  // The driver is picked when the device opens, so this has to come before a test builds its
  // SdlAudio. The dummy driver needs no sound hardware.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  FileHandle fixture(const std::string& name, const std::vector<uint8_t>& bytes) {
    SoundFixtures::write(dir_ / name, bytes);
    return fileAt(dir_ / name);
  }

  // A new fixture object is made for each test, so tests can reuse file names such as tone.wav
  // without meeting each other's files.
  TempDir dir_{"velmar-audio"};
};

TEST_F(SdlAudioTest, DecodesEachFormat) {
  SdlAudio audio;
  ASSERT_TRUE(audio.isAvailable());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"tone.wav", SoundFixtures::wav(0.2)},
      {"stereo.wav", SoundFixtures::wav(0.2, 660, 0.5, 44100, 2)},
      {"tone.ogg", SoundFixtures::ogg(0.2)},
      {"silence.mp3", SoundFixtures::silentMp3()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = fixture(c.name, c.bytes);
    // Sounds and music are loaded by separate calls, so each format has to pass both.
    EXPECT_NO_THROW(audio.newSound(file)->dispose());
    EXPECT_NO_THROW(audio.newMusic(file)->dispose());
  }
}

TEST_F(SdlAudioTest, BadFilesAreAudioErrors) {
  SdlAudio audio;
  auto wav = SoundFixtures::wav(0.2);
  // A plain WAV header takes 44 bytes, so 30 bytes end inside the format block, before any
  // samples.
  std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 30);
  // A FLAC stream: its information block, then no audio. The mixer's FLAC
  // reader would keep what it allocated for it.
  const std::vector<uint8_t> flac{'f', 'L', 'a', 'C', 0, 0, 0, 0x22, 0, 0, 0, 0, 0, 0, 0, 0x48, 0x55, 0, 0,
                                  0, 0x43, 0, 0, 0, 0, 0, 0, 0x46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty.wav", {}},
      {"text.ogg", {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'}},
      {"truncated.wav", truncated},
      {"fake.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
      {"fake.mp3", {0xFF, 0xFB, 0x90, 0xC4, 1, 2, 3, 4, 5}},
      {"riff.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"flac.wav", flac},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = fixture(c.name, c.bytes);
    EXPECT_THROW(audio.newSound(file), AudioError);
    EXPECT_THROW(audio.newMusic(file), AudioError);
  }
  // A missing file and a folder raise the same error type as bad contents, so callers have one
  // type to catch.
  EXPECT_THROW(audio.newSound(fileAt(dir_ / "missing.wav")), AudioError);
  EXPECT_THROW(audio.newMusic(fileAt(dir_.path())), AudioError);
}

TEST_F(SdlAudioTest, DisposedSoundPlaysNothing) {
  SdlAudio audio;
  auto sound = audio.newSound(fixture("tone.wav", SoundFixtures::wav(2.0)));
  int64_t instance = sound->loop(0.5f, 1.0f, 0.0f);
  // Started instances have positive numbers; -1 means that nothing was started.
  ASSERT_GT(instance, 0);
  sound->stop(instance);
  // Stopping tolerates stale and unknown numbers, and disposing twice is allowed, so callers need
  // not track what has already ended.
  sound->stop(instance);  // already stopped
  sound->stop(12345);     // never existed
  sound->dispose();
  sound->dispose();
  EXPECT_EQ(sound->play(1, 1, 0), -1);
  EXPECT_EQ(sound->loop(1, 1, 0), -1);
}

TEST_F(SdlAudioTest, TrackCompletionIsDeliveredByUpdateOnlyWhenItEnds) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"short.wav", SoundFixtures::wav(0.05)},
      {"short.ogg", SoundFixtures::ogg(0.05)},
      {"short.mp3", SoundFixtures::silentMp3(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SdlAudio audio;
    auto shortTrack = audio.newMusic(fixture(c.name, c.bytes));
    // This track holds WAV data even when it is named long-short.mp3, so the format has to be told
    // from the contents and not from the extension. At three seconds it is still playing when it
    // is stopped.
    auto stoppedTrack = audio.newMusic(fixture(std::string("long-") + c.name, SoundFixtures::wav(3.0)));
    auto loopingTrack = audio.newMusic(fixture(c.name, c.bytes));
    int shortDone = 0;
    int stoppedDone = 0;
    int loopingDone = 0;
    shortTrack->setOnCompletionListener([&](Music& music) {
      // The count is raised first, so the listener uses nothing it captured after its track has
      // been freed.
      ++shortDone;
      music.dispose();  // a listener may free its own track
    });
    stoppedTrack->setOnCompletionListener([&](Music&) { ++stoppedDone; });
    loopingTrack->setOnCompletionListener([&](Music&) { ++loopingDone; });
    loopingTrack->setLooping(true);

    shortTrack->play();
    stoppedTrack->play();
    loopingTrack->play();
    EXPECT_TRUE(stoppedTrack->isPlaying());
    stoppedTrack->stop();
    EXPECT_FALSE(stoppedTrack->isPlaying());

    // Completion arrives through update(), so the wait must keep calling it; sleeping alone would
    // leave the count at 0.
    EXPECT_TRUE(waitUntil([&] {
      audio.update();
      return shortDone > 0;
    }));
    // One more update after the end shows that completion is not delivered twice, and that a track
    // disposed by its own listener does no harm here.
    audio.update();
    EXPECT_EQ(shortDone, 1);
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_EQ(loopingDone, 0);
    EXPECT_TRUE(loopingTrack->isPlaying());
  }
}

TEST_F(SdlAudioTest, EndedTrackStartsAgainFromTheTop) {
  SdlAudio audio;
  auto track = audio.newMusic(fixture("short.ogg", SoundFixtures::ogg(0.05)));
  int done = 0;
  track->setOnCompletionListener([&](Music&) { ++done; });
  // The second round uses the same track and listener, so a count of 2 shows that the listener
  // stays registered after the first completion.
  for (int round = 1; round <= 2; ++round) {
    track->play();
    EXPECT_TRUE(track->isPlaying());
    EXPECT_TRUE(waitUntil([&] {
      audio.update();
      return done == round;
    }));
    EXPECT_FALSE(track->isPlaying());
  }
}

TEST_F(SdlAudioTest, MusicKeepsItsVolumeAndRestartsAfterStop) {
  SdlAudio audio;
  auto music = audio.newMusic(fixture("tone.ogg", SoundFixtures::ogg(1.0)));
  // Volume is clamped to the range 0 to 1: 1.7 becomes 1 and -2 becomes 0. The later 0.25 has to
  // survive play, pause and stop.
  music->setVolume(1.7f);
  EXPECT_FLOAT_EQ(music->getVolume(), 1.0f);
  music->setVolume(-2);
  EXPECT_FLOAT_EQ(music->getVolume(), 0.0f);
  music->setVolume(0.25f);
  music->play();
  EXPECT_TRUE(music->isPlaying());
  music->pause();
  EXPECT_FALSE(music->isPlaying());
  music->play();
  EXPECT_TRUE(music->isPlaying());
  music->stop();
  music->play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->getVolume(), 0.25f);
}

TEST_F(SdlAudioTest, ManySimultaneousPlaysRunOutOfChannelsWithoutFailing) {
  SdlAudio audio;
  auto sound = audio.newSound(fixture("tone.wav", SoundFixtures::wav(2.0)));
  int started = 0;
  int refused = 0;
  // The conditional picks which counter to raise. With 32 channels, 4 of them kept for tracks, 42
  // attempts would give 28 started and 14 refused. The two-second sound keeps early plays from
  // ending and freeing channels during the loop.
  for (int i = 0; i < SdlMixer::kChannels + 10; ++i) (sound->play(0.1f, 1, 0) > 0 ? started : refused)++;
  EXPECT_EQ(started, SdlMixer::kChannels - SdlMixer::kTrackChannels);
  EXPECT_EQ(refused, 10 + SdlMixer::kTrackChannels);
  // The kept channels still take a track while effects fill the rest.
  auto music = audio.newMusic(fixture("track.wav", SoundFixtures::wav(2.0)));
  music->play();
  EXPECT_TRUE(music->isPlaying());
}

// The desktop back-end quits SDL on its way out, before the process-wide
// audio state lets go of its sounds and tracks.
TEST_F(SdlAudioTest, ReleasingAfterSdlQuitIsHarmless) {
  auto audio = std::make_unique<SdlAudio>();
  auto sound = audio->newSound(fixture("tone.wav", SoundFixtures::wav(1.0)));
  auto music = audio->newMusic(fixture("tone.ogg", SoundFixtures::ogg(1.0)));
  sound->loop(1, 1, 0);
  music->play();
  // Both the sound and the track are still playing here, so the calls that follow meet a device
  // that SDL has already shut down.
  SDL_Quit();
  music->setVolume(0.5f);
  music->stop();
  sound->stop();
  EXPECT_FALSE(music->isPlaying());
  // The owner goes first, so the sound and the track must still be usable and releasable without
  // it.
  audio.reset();
  music.reset();
  sound.reset();
  // The last release closed the mixer and gave the audio system back.
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  // Mix_QuerySpec returns how many times the device has been opened, so 0 means fully closed.
  EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0) << "the mixer is still open";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio system is still held";
  // Nothing stale is left behind: the next device opens and plays.
  SdlAudio again;
  ASSERT_TRUE(again.isAvailable());
  auto next = again.newSound(fixture("next.wav", SoundFixtures::wav(0.2)));
  EXPECT_GT(next->play(1, 1, 0), 0);
}

TEST(SdlAudioFallbackTest, NoDeviceMeansSilenceAndOneLogLine) {
  TempDir dir("velmar-audio");
  SoundFixtures::write(dir / "tone.wav", SoundFixtures::wav(0.2));
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ScopedLogCapture log;
  {
    SdlAudio audio;
    EXPECT_FALSE(audio.isAvailable());
    auto sound = audio.newSound(fileAt(dir / "tone.wav"));
    // Even without a device a play returns a positive number and the volume is remembered, so game
    // code needs no special case. A missing file still throws.
    EXPECT_GT(sound->play(1, 1, 0), 0);
    auto music = audio.newMusic(fileAt(dir / "tone.wav"));
    music->play();
    music->setVolume(0.5f);
    EXPECT_FLOAT_EQ(music->getVolume(), 0.5f);
    audio.update();
    EXPECT_THROW(audio.newSound(fileAt(dir / "missing.wav")), AudioError);
  }
  { SdlAudio again; }
  // Two objects were built without a device, yet one line is expected: the notice is not repeated
  // for each object.
  EXPECT_EQ(log.count("Audio", "No audio device"), 1u);
  // The variable outlives this test, and the next one expects a device to open without setting a
  // driver itself.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The mixer library is opened with the device; a machine without it (or
// with a library of that name that lacks the mixer's calls) has no sound,
// as one without an audio device, and says so at most once a run.
TEST(SdlAudioFallbackTest, WithoutTheMixerLibraryThereIsNoDevice) {
  ScopedLogCapture log;
  for (const char* library : {"libvelmar-no-such-library.so.0", "libz.so.1"}) {
    SCOPED_TRACE(library);
    SdlMixer mixer({library});
    EXPECT_FALSE(mixer.available());
    EXPECT_THROW(mixer.decode(SoundFixtures::wav(0.2), "tone.wav"), AudioError);
    EXPECT_EQ(mixer.start(nullptr, 0, 1, 0, false), -1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no audio system is taken for a device that cannot play";
  }
  // At most one and not exactly one, because an earlier test in the same process may already have
  // used up the notice.
  EXPECT_LE(log.count("Audio", "No audio device, sound is off: "), 1u);
  SdlAudio audio;
  EXPECT_TRUE(audio.isAvailable()) << "the usual library still opens a device";
}

TEST(SdlAudioDiskTest, WrittenSamplesFollowPlayAndStop) {
  TempDir dir("velmar-audio");
  SoundFixtures::write(dir / "tone.wav", SoundFixtures::wav(0.5, 440, 0.8));
  // The capture is created before the SdlAudio, since a driver chosen after the device has opened
  // would come too late.
  DiskCapture capture(dir / "out.raw");
  SdlAudio audio;
  ASSERT_TRUE(audio.isAvailable());
  auto sound = audio.newSound(fileAt(dir / "tone.wav"));
  EXPECT_EQ(capture.settledPeak(), 0) << "silence before anything plays";

  int64_t instance = sound->loop(1.0f, 1.0f, 0.0f);
  ASSERT_GT(instance, 0);
  // A tone at 0.8 of the 16-bit range peaks near 26,200, so 20000 leaves some margin while still
  // ruling out a faint signal.
  EXPECT_GT(capture.settledPeak(), 20000) << "the tone is in the output";

  sound->stop(instance);
  EXPECT_EQ(capture.settledPeak(), 0) << "silence after stop";
}

TEST(SdlAudioDiskTest, StoppingOneInstanceLeavesTheOther) {
  TempDir dir("velmar-audio");
  SoundFixtures::write(dir / "tone.wav", SoundFixtures::wav(0.5, 440, 0.8));
  DiskCapture capture(dir / "out.raw");
  SdlAudio audio;
  ASSERT_TRUE(audio.isAvailable());
  auto sound = audio.newSound(fileAt(dir / "tone.wav"));
  // Panned fully to opposite sides, the two instances of one sound can be measured apart: channel
  // 0 is the left, channel 1 the right.
  int64_t left = sound->loop(1.0f, 1.0f, -1.0f);
  int64_t right = sound->loop(1.0f, 1.0f, 1.0f);
  ASSERT_GT(left, 0);
  ASSERT_GT(right, 0);
  EXPECT_GT(capture.settledPeak(0), 20000);
  EXPECT_GT(capture.settledPeak(1), 20000);

  sound->stop(left);
  EXPECT_EQ(capture.settledPeak(0), 0) << "left instance stopped";
  EXPECT_GT(capture.settledPeak(1), 20000) << "right instance plays on";
}

TEST(SdlAudioDiskTest, TrackVolumeScalesTheOutput) {
  TempDir dir("velmar-audio");
  SoundFixtures::write(dir / "tone.wav", SoundFixtures::wav(0.5, 440, 0.8));
  DiskCapture capture(dir / "out.raw");
  SdlAudio audio;
  auto music = audio.newMusic(fileAt(dir / "tone.wav"));
  music->setLooping(true);
  music->play();
  int loud = capture.settledPeak();
  music->setVolume(0.25f);
  int quiet = capture.settledPeak();
  EXPECT_GT(loud, 20000);
  // The gain is linear: a loud peak of 26,200 should fall to about 6,550, give or take 1,310.
  EXPECT_NEAR(quiet, loud / 4, loud / 20);
  music->stop();
  EXPECT_EQ(capture.settledPeak(), 0);
}

TEST(SdlAudioDiskTest, StreamedTracksLoopAcrossTheirEnd) {
  TempDir dir("velmar-audio");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Each far shorter than the stretch of output checked.
  const Case cases[] = {
      {"loop.ogg", SoundFixtures::ogg(0.1, 500, 0.8, 44100)},
      {"loop.wav", SoundFixtures::wav(0.1, 500, 0.8, 11025, 2)},
  };
  DiskCapture capture(dir / "out.raw");
  SdlAudio audio;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoundFixtures::write(dir / c.name, c.bytes);
    auto music = audio.newMusic(fileAt(dir / c.name));
    music->setLooping(true);
    music->play();
    EXPECT_GT(capture.settledPeak(), 15000);
    // The second reading covers later output, so a track that looped only for a while would fail
    // here.
    EXPECT_GT(capture.settledPeak(), 15000);
    music->dispose();
    // The cases share one device and one capture, so each must end in silence or its tone would
    // count towards the next.
    EXPECT_EQ(capture.settledPeak(), 0);
  }
}

}  // namespace
}  // namespace fw
