#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace velmar {

class SfxManager;
class MusicManager;

// The one entry point for sound: effects and music loaded from the sound
// pack's folder, their volumes, a throttle on repeated effects, and one-shot
// event streams. Static, for the life of the process.
//
// Any thread may call it: every call runs under one lock, so the network and
// crash threads can stop the music while the render thread plays it. Event
// stream completions are delivered from updateMusic.
class AudioManager {
 public:
  AudioManager() = delete;

  static constexpr int64_t kThrottleWindowMillis = 1500;
  static const std::set<int>& unthrottledIds();

  // folder is a prefix ending with a separator, e.g. local storage + "VELMAR/pack5/".
  static void loadAudio(const std::string& folder);
  static void disposeAll();
  static void setSfxVolume(float volume);
  static void setMusicVolume(float volume);
  static void playSound(int id);
  static void stopAllSounds();
  static void playMusic(int id);
  static void stopMusic();
  static void updateMusic(float deltaSeconds);
  static void playEventStream(const std::string& name);

  static bool isReady();
  static bool hasEventStream();

  // Runs fn with the effect and music players under the lock (tests and
  // diagnostics).
  static void inspect(const std::function<void(SfxManager&, MusicManager&)>& fn);
  // Forgets everything, event stream included, and starts over with players
  // seeded for repeatable draws.
  static void resetForTesting(uint64_t seed);
};

}  // namespace velmar
