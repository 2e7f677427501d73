/*
 * Makes sounds and music on a shared mixer and reports the tracks that ended. Files are read
 * before the device is checked, so a missing file throws even when running silently. New tracks
 * are given the registry in tracks_, which update searches for ended ones.
 */
#include "framework/audio/SdlAudio.h"

#include <algorithm>

#include "framework/audio/AudioError.h"
#include "framework/audio/SdlSound.h"
#include "framework/audio/SilentMusic.h"
#include "framework/audio/SilentSound.h"

namespace fw {

SdlAudio::SdlAudio() : mixer_(SdlMixer::acquire()), tracks_(std::make_shared<SdlMusic::Registry>()) {}

SdlAudio::~SdlAudio() = default;

std::vector<uint8_t> SdlAudio::readFile(const FileHandle& file) const {
  if (!file.exists() || file.isDirectory()) throw AudioError("Audio file not found: " + file.path());
  try {
    return file.readBytes();
  } catch (const std::exception& failure) {
    throw AudioError("Cannot read " + file.path() + ": " + failure.what());
  }
}

std::unique_ptr<Sound> SdlAudio::newSound(const FileHandle& file) {
  auto bytes = readFile(file);
  if (!mixer_->available()) return std::make_unique<SilentSound>();
  return std::make_unique<SdlSound>(mixer_, mixer_->decode(bytes, file.path()));
}

std::unique_ptr<Music> SdlAudio::newMusic(const FileHandle& file) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(readFile(file));
  if (!mixer_->available()) return std::make_unique<SilentMusic>();
  return std::make_unique<SdlMusic>(mixer_, bytes, file.path(), tracks_);
}

void SdlAudio::update() {
  // Ended tracks are gathered under the lock but their listeners run without it, so a listener may
  // call back into code that takes the same mutex.
  std::vector<SdlMusic*> ended;
  {
    std::lock_guard lock(tracks_->mutex);
    for (SdlMusic* track : tracks_->tracks) {
      if (track->takeEnded()) ended.push_back(track);
    }
  }
  for (SdlMusic* track : ended) {
    Music::CompletionListener listener;
    {
      // An earlier listener may have disposed of this track.
      std::lock_guard lock(tracks_->mutex);
      auto& live = tracks_->tracks;
      if (std::find(live.begin(), live.end(), track) == live.end()) continue;
      // Kept in a local, so the function being run stays alive even if it disposes of its own
      // track.
      listener = track->listener();
    }
    if (listener) listener(*track);
  }
}

}  // namespace fw
