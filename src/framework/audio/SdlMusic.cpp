#include "framework/audio/SdlMusic.h"

#include <algorithm>

namespace fw {

SdlMusic::SdlMusic(std::shared_ptr<SdlMixer> mixer, Mix_Chunk* chunk, std::shared_ptr<Registry> registry)
    : mixer_(std::move(mixer)), chunk_(chunk), registry_(std::move(registry)) {
  std::lock_guard lock(registry_->mutex);
  registry_->tracks.push_back(this);
}

void SdlMusic::play() {
  if (!chunk_) return;
  if (state_ == State::Paused) {
    mixer_->resume(chunk_, instance_);
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing && mixer_->isPlaying(chunk_, instance_)) return;
  instance_ = mixer_->start(chunk_, looping_ ? -1 : 0, volume_, 0.0f, true);
  state_ = instance_ > 0 ? State::Playing : State::Stopped;
}

void SdlMusic::pause() {
  if (!chunk_ || state_ != State::Playing) return;
  mixer_->pause(chunk_, instance_);
  state_ = State::Paused;
}

void SdlMusic::stop() {
  if (!chunk_) return;
  // Marked stopped first: a halted track is not a finished one.
  state_ = State::Stopped;
  mixer_->stop(chunk_, instance_);
  instance_ = 0;
}

bool SdlMusic::isPlaying() const {
  return chunk_ && state_ == State::Playing && mixer_->isPlaying(chunk_, instance_);
}

void SdlMusic::setVolume(float volume) {
  volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
  if (chunk_ && instance_ > 0) mixer_->setVolume(chunk_, instance_, volume_);
}

void SdlMusic::dispose() {
  if (!chunk_) return;
  {
    std::lock_guard lock(registry_->mutex);
    auto& tracks = registry_->tracks;
    tracks.erase(std::remove(tracks.begin(), tracks.end(), this), tracks.end());
  }
  state_ = State::Stopped;
  mixer_->free(chunk_);
  chunk_ = nullptr;
  instance_ = 0;
}

bool SdlMusic::takeEnded() {
  if (!chunk_ || state_ != State::Playing || mixer_->isPlaying(chunk_, instance_)) return false;
  state_ = State::Stopped;
  instance_ = 0;
  return true;
}

}  // namespace fw
