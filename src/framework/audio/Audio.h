#pragma once

#include <memory>

#include "framework/audio/Music.h"
#include "framework/audio/Sound.h"
#include "framework/core/FileHandle.h"

namespace fw {

// The audio device: makes sounds and music from files (.wav, .ogg, .mp3).
// When no device can be opened the game carries on silently: objects are
// still made from readable files, they just make no sound.
class Audio {
 public:
  virtual ~Audio() = default;

  // Throws AudioError when the file is missing or cannot be decoded.
  virtual std::unique_ptr<Sound> newSound(const FileHandle& file) = 0;
  virtual std::unique_ptr<Music> newMusic(const FileHandle& file) = 0;
  // False when running silently.
  virtual bool isAvailable() const = 0;
  // Delivers the completion listeners of tracks that ended since the last
  // call, on the calling thread.
  virtual void update() = 0;

  // The process's audio: the SDL device, opened on first use, unless a test
  // installed another one.
  static Audio& get();
  // Replaces the process's audio; nullptr goes back to the SDL device. The
  // object must outlive its use.
  static void setForTesting(Audio* audio);
  // Closes the SDL device opened by get(); objects still alive keep it open
  // until they go.
  static void shutdown();
};

class ScopedAudioOverride {
 public:
  explicit ScopedAudioOverride(Audio& audio) { Audio::setForTesting(&audio); }
  ~ScopedAudioOverride() { Audio::setForTesting(nullptr); }
  ScopedAudioOverride(const ScopedAudioOverride&) = delete;
  ScopedAudioOverride& operator=(const ScopedAudioOverride&) = delete;
};

}  // namespace fw
