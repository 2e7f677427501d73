#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "AudioFolder.h"
#include "TestApplication.h"
#include "audio/FakeAudio.h"
#include "core/AudioManager.h"
#include "core/MusicManager.h"
#include "core/SfxManager.h"
#include "framework/audio/Audio.h"

namespace velmar {
namespace {

using test::AudioFolder;
using test::SoundFixtures;

// Renders like the game screen: the music advances once per frame.
class MusicFrames : public fw::NullApplicationListener {
 public:
  void render() override { AudioManager::updateMusic(1.0f / 60.0f); }
};

void writeFolder(const AudioFolder& folder) {
  folder.text("soundfx.xml", R"(<s>
    <setting id="1"><client><channel><sound file="a"/></channel></client></setting>
    <setting id="5"><client><channel><sound file="b" repetitions="infinite"/></channel></client></setting>
    <setting id="6"><client><channel><sound file="a" probability="1"/><sound file="b"/></channel></client></setting>
    <setting id="7"><client><channel><sound file="b"/></channel></client></setting>
  </s>)");
  folder.text("music.xml", R"(<m>
    <setting id="1"><sound file="m1" fadeInDuration="0.05" repetitions="infinite"/></setting>
    <setting id="2"><sound file="m2" fadeInDuration="0.1"/></setting>
  </m>)");
  SoundFixtures::write(folder.path("a.wav"), SoundFixtures::wav(0.05));
  SoundFixtures::write(folder.path("b.wav"), SoundFixtures::wav(0.2, 300));
  SoundFixtures::write(folder.path("m1.wav"), SoundFixtures::wav(0.3, 200));
  SoundFixtures::write(folder.path("m2.ogg"), SoundFixtures::ogg(0.3, 250));
  SoundFixtures::write(folder.path("bloodmoon_start.wav"), SoundFixtures::wav(0.04, 500));
  SoundFixtures::write(folder.path("shortchange_start.ogg"), SoundFixtures::ogg(0.04, 600));
}

// Other threads (network, crash) call in while frames run, sounds are
// reloaded and tracks fade: every call is serialised, nothing tears.
void hammer(AudioFolder& folder, int frames) {
  MusicFrames frameListener;
  test::TestApplication app(frameListener);
  // The device opens on this thread, as it does on the render thread in the
  // game (SDL keeps per-thread error text it never frees for threads it did
  // not start).
  fw::Audio::get();
  std::atomic<bool> running{true};
  std::atomic<int> calls{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      std::mt19937 random(static_cast<unsigned>(w));
      while (running.load()) {
        switch (random() % 9) {
          case 0: AudioManager::playSound(static_cast<int>(random() % 8)); break;
          case 1: AudioManager::stopAllSounds(); break;
          case 2: AudioManager::stopMusic(); break;
          case 3: AudioManager::playMusic(static_cast<int>(random() % 3)); break;
          case 4: AudioManager::playEventStream(random() % 2 ? "bloodmoon_start" : "shortchange_start"); break;
          case 5: AudioManager::setSfxVolume(static_cast<float>(random() % 100) / 100); break;
          case 6: AudioManager::setMusicVolume(static_cast<float>(random() % 100) / 100); break;
          case 7: AudioManager::playSound(5); break;
          default: AudioManager::updateMusic(0.01f); break;
        }
        calls.fetch_add(1);
      }
    });
  }
  for (int frame = 0; frame < frames; ++frame) {
    if (frame % 40 == 0) {
      AudioManager::disposeAll();
      AudioManager::loadAudio(folder.prefix());
    }
    app.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  running.store(false);
  for (auto& worker : workers) worker.join();
  EXPECT_GT(calls.load(), frames);

  // Still coherent afterwards.
  AudioManager::disposeAll();
  AudioManager::loadAudio(folder.prefix());
  EXPECT_TRUE(AudioManager::isReady());
  AudioManager::playMusic(1);
  AudioManager::inspect([](SfxManager& sfx, MusicManager& music) {
    EXPECT_EQ(sfx.getGroups().size(), 4u);
    EXPECT_EQ(music.getState(), MusicState::FADING_IN);
  });
}

TEST(AudioThreadsTest, ManyThreadsOnTheRealDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioManager::resetForTesting(3);
  AudioFolder folder;
  writeFolder(folder);
  hammer(folder, 200);
  AudioManager::resetForTesting(3);
  fw::Audio::shutdown();
}

TEST(AudioThreadsTest, ManyThreadsOnAnUnsynchronisedDevice) {
  // The fake device has no lock of its own: only the facade's keeps it whole.
  test::FakeAudio audio;
  fw::ScopedAudioOverride useFake(audio);
  AudioManager::resetForTesting(4);
  AudioFolder folder;
  writeFolder(folder);
  hammer(folder, 200);
  AudioManager::resetForTesting(4);
}

}  // namespace
}  // namespace velmar
