/*
 * Plays an effect and a music track through AudioManager and measures the peak of the samples that
 * the device wrote to a file. Each test loads the folder, triggers a sound and compares the
 * settled peak with silence or with a loud threshold. Manager and device are static state, so both
 * are reset before and after every test.
 */
#include <gtest/gtest.h>

#include "AudioFolder.h"
#include "audio/DiskCapture.h"
#include "core/AudioManager.h"
#include "framework/audio/Audio.h"

namespace velmar {
namespace {

using test::AudioFolder;
using test::DiskCapture;
using test::SoundFixtures;
using test::waitUntil;

// What the facade plays reaches the device: the disk driver writes the mix.
class AudioDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioManager::resetForTesting(8);
    fw::Audio::shutdown();
    folder_.text("soundfx.xml", R"(<s><setting id="9"><client><channel>
        <sound file="tone" volume="80" repetitions="infinite"/></channel></client></setting></s>)");
    folder_.text("music.xml", R"(<m><setting id="1"><sound file="theme" fadeInDuration="0.05" repetitions="infinite"/></setting></m>)");
    SoundFixtures::write(folder_.path("tone.wav"), SoundFixtures::wav(0.4, 440, 0.9));
    SoundFixtures::write(folder_.path("theme.ogg"), SoundFixtures::ogg(0.5, 330, 0.9));
  }
  void TearDown() override {
    AudioManager::resetForTesting(8);
    fw::Audio::shutdown();
  }

  int peakAfterSettling() { return capture_->settledPeak(); }

  // The capture writes into the folder, so it is declared after it and is destroyed first.
  AudioFolder folder_;
  std::unique_ptr<DiskCapture> capture_ = std::make_unique<DiskCapture>(folder_.path("out.raw"));
};

TEST_F(AudioDiskTest, LoopingEffectSoundsUntilStopAllSounds) {
  AudioManager::loadAudio(folder_.prefix());
  ASSERT_TRUE(fw::Audio::get().isAvailable());
  EXPECT_EQ(peakAfterSettling(), 0) << "silence before anything plays";
  // The effect repeats without end, so the peak stays high however long settling takes.
  AudioManager::playSound(9);
  EXPECT_GT(peakAfterSettling(), 15000);
  AudioManager::stopAllSounds();
  EXPECT_EQ(peakAfterSettling(), 0);
}

TEST_F(AudioDiskTest, MusicFadesInAndStopMusicSilencesIt) {
  AudioManager::loadAudio(folder_.prefix());
  AudioManager::playMusic(1);
  // Ten steps of 0.01 s advance the music by 0.1 s, twice the fade of 0.05 s, so the track is at
  // full volume when it is measured.
  for (int i = 0; i < 10; ++i) AudioManager::updateMusic(0.01f);
  EXPECT_GT(peakAfterSettling(), 15000);
  AudioManager::setMusicVolume(0.0f);
  EXPECT_EQ(peakAfterSettling(), 0) << "music volume 0";
  // No playMusic call follows the silence: volume 0 mutes the track but keeps it running.
  AudioManager::setMusicVolume(1.0f);
  EXPECT_GT(peakAfterSettling(), 15000);
  AudioManager::stopMusic();
  EXPECT_EQ(peakAfterSettling(), 0);
}

}  // namespace
}  // namespace velmar
