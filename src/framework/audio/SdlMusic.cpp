/*
 * Plays a track by letting the mixer's audio thread pull it. The thread enters through mix, and
 * fill takes device samples from an SDL converter, topping it up from the decoder whenever it runs
 * dry. The control methods steer this through the mixer instance and touch the decoder or
 * converter only once that instance is halted. The audio thread reports the end through ended_,
 * which takeEnded turns into a single completion.
 */
#include "framework/audio/SdlMusic.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "framework/audio/AudioError.h"

namespace fw {

// The decoder is opened first because its format is the converter's input side. Registration comes
// last, so a failed decode or conversion leaves no pointer to a dead track in the registry.
SdlMusic::SdlMusic(std::shared_ptr<SdlMixer> mixer, const AudioBytes& bytes, const std::string& path,
                   std::shared_ptr<Registry> registry)
    : mixer_(std::move(mixer)), registry_(std::move(registry)) {
  decoder_ = AudioDecoder::open(bytes, path, *mixer_);
  auto device = mixer_->deviceFormat();
  converter_ = SDL_NewAudioStream(decoder_->format(), static_cast<Uint8>(decoder_->channels()), decoder_->rate(),
                                  device.format, static_cast<Uint8>(device.channels), device.rate);
  if (!converter_) throw AudioError("Cannot convert " + path + ": " + SDL_GetError());
  scratch_.resize(16384);
  std::lock_guard lock(registry_->mutex);
  registry_->tracks.push_back(this);
}

SdlMusic::~SdlMusic() { dispose(); }

void SdlMusic::mix(int, void* stream, int length, void* self) {
  static_cast<SdlMusic*>(self)->fill(static_cast<uint8_t*>(stream), static_cast<size_t>(length));
}

// Audio thread, with the device locked.
void SdlMusic::fill(uint8_t* out, size_t length) {
  size_t filled = 0;
  while (filled < length && !ended_.load(std::memory_order_relaxed)) {
    int got = SDL_AudioStreamGet(converter_, out + filled, static_cast<int>(length - filled));
    if (got > 0) {
      filled += static_cast<size_t>(got);
      continue;
    }
    if (got < 0) break;
    // The converter was flushed and is now empty, so its last samples have been handed out.
    if (inputDone_) {
      ended_.store(true);
      break;
    }
    size_t decoded = decoder_->read(scratch_.data(), scratch_.size());
    if (decoded > 0) {
      if (SDL_AudioStreamPut(converter_, scratch_.data(), static_cast<int>(decoded)) != 0) break;
      continue;
    }
    // The converter is not cleared here, so the loop's start follows its end without a gap.
    if (looping_.load() && decoder_->rewind()) {
      decoded = decoder_->read(scratch_.data(), scratch_.size());
      // A stream with no samples at all ends rather than spins.
      if (decoded > 0 && SDL_AudioStreamPut(converter_, scratch_.data(), static_cast<int>(decoded)) == 0) continue;
    }
    // Flushing releases samples held back for resampling; the next round collects them.
    SDL_AudioStreamFlush(converter_);
    inputDone_ = true;
  }
  // The unfilled rest becomes silence: with 1000 of 4096 bytes filled, 3096 are zeroed.
  std::memset(out + filled, 0, length - filled);
}

void SdlMusic::halt() {
  if (instance_ > 0) mixer_->stop(mixer_->carrier(), instance_);
  instance_ = 0;
}

// Call only after halt, since nothing here locks out the audio thread.
void SdlMusic::rewind() {
  decoder_->rewind();
  SDL_AudioStreamClear(converter_);
  inputDone_ = false;
  ended_.store(false);
}

void SdlMusic::play() {
  if (disposed_) return;
  if (state_ == State::Paused) {
    mixer_->resume(mixer_->carrier(), instance_);
    state_ = State::Playing;
    return;
  }
  // A track that is still running goes on untouched; an ended one starts over below.
  if (state_ == State::Playing && !ended_.load() && mixer_->isPlaying(mixer_->carrier(), instance_)) return;
  halt();
  rewind();
  instance_ = mixer_->startStream(&SdlMusic::mix, this, volume_);
  state_ = instance_ > 0 ? State::Playing : State::Stopped;
}

void SdlMusic::pause() {
  if (disposed_ || state_ != State::Playing) return;
  mixer_->pause(mixer_->carrier(), instance_);
  state_ = State::Paused;
}

void SdlMusic::stop() {
  if (disposed_) return;
  // Marked stopped first: a halted track is not a finished one.
  state_ = State::Stopped;
  halt();
}

bool SdlMusic::isPlaying() const {
  return !disposed_ && state_ == State::Playing && !ended_.load() && mixer_->isPlaying(mixer_->carrier(), instance_);
}

void SdlMusic::setVolume(float volume) {
  // 1.5 becomes 1, and -0.2 or NaN becomes 0.
  volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
  if (!disposed_ && instance_ > 0) mixer_->setVolume(mixer_->carrier(), instance_, volume_);
}

// Locks the registry, so the caller must not hold its mutex.
void SdlMusic::dispose() {
  if (disposed_) return;
  {
    std::lock_guard lock(registry_->mutex);
    auto& tracks = registry_->tracks;
    tracks.erase(std::remove(tracks.begin(), tracks.end(), this), tracks.end());
  }
  state_ = State::Stopped;
  // After the halt the audio thread no longer reads the decoder.
  halt();
  disposed_ = true;
  decoder_.reset();
  if (converter_) SDL_FreeAudioStream(converter_);
  converter_ = nullptr;
}

bool SdlMusic::takeEnded() {
  if (disposed_ || state_ != State::Playing) return false;
  // An instance that no longer plays counts as ended even if ended_ was not set.
  if (!ended_.load() && mixer_->isPlaying(mixer_->carrier(), instance_)) return false;
  state_ = State::Stopped;
  halt();
  return true;
}

}  // namespace fw
