/*
 * Holds the process-wide audio device behind one mutex: get returns the installed override if
 * there is one, otherwise the SDL device, made on first use and again after a shutdown.
 */
#include "framework/audio/Audio.h"

#include <mutex>

#include "framework/audio/SdlAudio.h"

namespace fw {

namespace {
std::mutex deviceMutex;
Audio* overrideAudio = nullptr;
std::unique_ptr<SdlAudio> defaultAudio;
}  // namespace

Audio& Audio::get() {
  std::lock_guard lock(deviceMutex);
  if (overrideAudio) return *overrideAudio;
  if (!defaultAudio) defaultAudio = std::make_unique<SdlAudio>();
  return *defaultAudio;
}

void Audio::setForTesting(Audio* audio) {
  std::lock_guard lock(deviceMutex);
  overrideAudio = audio;
}

void Audio::shutdown() {
  // Declared outside the locked block, so the device is destroyed after the mutex is released.
  std::unique_ptr<SdlAudio> closing;
  {
    std::lock_guard lock(deviceMutex);
    closing = std::move(defaultAudio);
  }
}

}  // namespace fw
