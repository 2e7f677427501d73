/*
 * Fronts sound effects, music and one named event stream for the whole process. The state is a
 * single static behind a recursive mutex; loading, playing, stopping, volume and update calls go
 * through guarded, which takes the lock, hands over the state and logs standard exceptions.
 * Playing does nothing until loadAudio has succeeded, while volumes reach the managers at any
 * time. updateMusic has to be called regularly, since it advances the music and lets a finished
 * event stream report.
 */
#include "core/AudioManager.h"

#include <map>
#include <memory>
#include <mutex>

#include "core/AudioFiles.h"
#include "core/MusicManager.h"
#include "core/SfxManager.h"
#include "framework/audio/Audio.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"

namespace velmar {

namespace {

const char* kTag = "Audio";

struct AudioState {
  std::unique_ptr<SfxManager> sfx = std::make_unique<SfxManager>();
  std::unique_ptr<MusicManager> music = std::make_unique<MusicManager>();
  bool ready = false;
  bool throttleEnabled = true;
  std::map<int, int64_t> lastPlayTimes;
  std::string audioFolder;
  bool hasFolder = false;
  std::unique_ptr<fw::Music> currentEventStream;
  fw::Music::CompletionListener eventStreamDone;
};

// Recursive because the completion listener locks again while updateMusic, which already holds the
// lock, runs the audio update; a plain mutex would block there.
std::recursive_mutex& stateMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

AudioState& state() {
  static AudioState audioState;
  return audioState;
}

// Audio never fails outward: each call logs its own failure and returns.
template <typename Fn>
void guarded(const char* operation, Fn&& fn) {
  std::lock_guard lock(stateMutex());
  try {
    fn(state());
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, std::string(operation) + " failed", failure);
  }
}

// Failures are swallowed so that the slot is emptied either way and a new stream can take it.
void dropEventStream(AudioState& s) {
  if (!s.currentEventStream) return;
  try {
    s.currentEventStream->stop();
    s.currentEventStream->dispose();
  } catch (const std::exception&) {
  }
  s.currentEventStream.reset();
}

// One listener, made on first use, serves every stream. It clears the slot only if the finished
// stream is still the current one, so a late report from a replaced stream does not drop its
// successor.
const fw::Music::CompletionListener& eventStreamDone(AudioState& s) {
  if (!s.eventStreamDone) {
    s.eventStreamDone = [](fw::Music& finished) {
      std::lock_guard lock(stateMutex());
      AudioState& current = state();
      try {
        finished.dispose();
      } catch (const std::exception&) {
      }
      if (current.currentEventStream.get() == &finished) current.currentEventStream.reset();
    };
  }
  return s.eventStreamDone;
}

}  // namespace

// Exceptions from fn reach the caller here. The references hold only during the call, since
// resetForTesting replaces both managers.
void AudioManager::inspect(const std::function<void(SfxManager&, MusicManager&)>& fn) {
  std::lock_guard lock(stateMutex());
  fn(*state().sfx, *state().music);
}

const std::set<int>& AudioManager::unthrottledIds() {
  static const std::set<int> ids{1, 2, 3, 4};
  return ids;
}

void AudioManager::loadAudio(const std::string& folder) {
  guarded("loadAudio", [&](AudioState& s) {
    s.audioFolder = folder;
    s.hasFolder = true;
    s.sfx->load(folder, "soundfx.xml");
    s.music->load(folder, "music.xml");
    // Set after both loads: if one throws on the first attempt, ready stays false and the play
    // calls do nothing.
    s.ready = true;
    s.lastPlayTimes.clear();
  });
}

void AudioManager::disposeAll() {
  guarded("disposeAll", [](AudioState& s) {
    s.sfx->disposeAll();
    s.music->dispose();
    s.ready = false;
    s.lastPlayTimes.clear();
  });
}

void AudioManager::setSfxVolume(float volume) {
  guarded("setSfxVolume", [&](AudioState& s) { s.sfx->setMasterVolume(volume); });
}

void AudioManager::setMusicVolume(float volume) {
  guarded("setMusicVolume", [&](AudioState& s) { s.music->setVolume(volume); });
}

void AudioManager::playSound(int id) {
  guarded("playSound", [&](AudioState& s) {
    if (!s.ready) return;
    if (s.throttleEnabled && kThrottleWindowMillis > 0 && !unthrottledIds().count(id)) {
      int64_t now = fw::Time::currentTimeMillis();
      auto last = s.lastPlayTimes.find(id);
      // A clock set back does not silence the effect until it catches up.
      if (last != s.lastPlayTimes.end() && now >= last->second && now - last->second < kThrottleWindowMillis) return;
      // Only plays let through are noted, so refused calls do not extend the window: were it 50
      // ms, calls at 0, 30 and 60 would play the first and the third.
      s.lastPlayTimes[id] = now;
    }
    s.sfx->play(id);
  });
}

void AudioManager::stopAllSounds() {
  guarded("stopAllSounds", [](AudioState& s) {
    if (s.ready) s.sfx->stopAll();
  });
}

void AudioManager::playMusic(int id) {
  guarded("playMusic", [&](AudioState& s) {
    if (s.ready) s.music->play(id);
  });
}

void AudioManager::stopMusic() {
  guarded("stopMusic", [](AudioState& s) {
    if (s.ready) s.music->stop();
  });
}

void AudioManager::updateMusic(float deltaSeconds) {
  guarded("updateMusic", [&](AudioState& s) {
    // A finished event stream reports here, once per frame; nothing else
    // listens for track ends, so an idle device is not woken for it.
    if (s.currentEventStream) fw::Audio::get().update();
    if (s.ready) s.music->update(deltaSeconds);
  });
}

void AudioManager::playEventStream(const std::string& name) {
  guarded("playEventStream", [&](AudioState& s) {
    // An empty name is ignored silently; findFirst would refuse it too, but that would be logged
    // as a missing file.
    if (!s.ready || !s.hasFolder || name.empty()) return;
    // The order is a preference: with both a .wav and an .ogg present, the .wav plays. A name
    // without a file returns below and leaves the current stream playing.
    auto file = AudioFiles::findFirst(s.audioFolder, name, {".wav", ".ogg", ".mp3"});
    if (!file) {
      fw::Log::error(kTag, "Event stream not found: " + name);
      return;
    }
    // Caught here and not left to guarded, so that the log names the stream.
    try {
      dropEventStream(s);
      s.currentEventStream = fw::Audio::get().newMusic(*file);
      s.currentEventStream->setOnCompletionListener(eventStreamDone(s));
      s.currentEventStream->setVolume(1.0f);
      s.currentEventStream->play();
    } catch (const std::exception& failure) {
      fw::Log::error(kTag, "playEventStream failed: " + name, failure);
    }
  });
}

bool AudioManager::isReady() {
  std::lock_guard lock(stateMutex());
  return state().ready;
}

// Can stay true after the sound has ended, until updateMusic lets the stream report.
bool AudioManager::hasEventStream() {
  std::lock_guard lock(stateMutex());
  return state().currentEventStream != nullptr;
}

// The managers get different seeds, for example 7 and 8 for a seed of 7. The throttle switch and
// the shared listener stay as they are.
void AudioManager::resetForTesting(uint64_t seed) {
  std::lock_guard lock(stateMutex());
  AudioState& s = state();
  dropEventStream(s);
  s.sfx = std::make_unique<SfxManager>(nullptr, seed);
  s.music = std::make_unique<MusicManager>(nullptr, seed + 1);
  s.ready = false;
  s.lastPlayTimes.clear();
  s.audioFolder.clear();
  s.hasFolder = false;
}

}  // namespace velmar
