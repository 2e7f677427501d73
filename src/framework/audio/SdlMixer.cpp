/*
 * Owns the SDL2_mixer device, which all holders of the pointer from acquire share. Playback is
 * addressed by instance numbers instead of channels: a start picks a free channel and records a
 * new number for it, and later calls act only while that channel still plays the same instance and
 * chunk. Sounds play decoded chunks; streams loop a silent carrier chunk and supply their audio
 * through an effect on its channel. Without a device available_ stays false, and both starts
 * return -1.
 */
#include "framework/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "framework/audio/AudioError.h"
#include "framework/audio/WavChunks.h"
#include "framework/core/Log.h"
#include "framework/core/SharedLibrary.h"

// What the device calls of SDL2_mixer.
#define VELMAR_MIXER_CALLS(X)                                                                                     \
  X(Mix_Init)                                                                                                     \
  X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_ReserveChannels) X(Mix_QuerySpec) \
      X(Mix_QuickLoad_RAW) X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_GetChunk) X(Mix_Playing) X(Mix_Volume)        \
          X(Mix_SetPanning) X(Mix_RegisterEffect) X(Mix_UnregisterAllEffects) X(Mix_PlayChannel)                  \
              X(Mix_HaltChannel) X(Mix_Pause) X(Mix_Resume)

namespace fw {

// The mixer library, opened with the device rather than at start-up: with
// its codecs it is a good part of the libraries the program would load
// before its first frame. The header gives the types only.
struct SdlMixer::Calls {
  SharedLibrary library;
// decltype only takes the type from the header, so naming the function here does not link the
// program against the library.
#define VELMAR_DECLARE(name) decltype(&::name) name = nullptr;
  VELMAR_MIXER_CALLS(VELMAR_DECLARE)
#undef VELMAR_DECLARE
  bool complete = true;

  explicit Calls(const std::vector<const char*>& names) : library(names) {
// resolve stands before the &&, so the remaining names are still looked up after one has failed.
#define VELMAR_RESOLVE(name) complete = library.resolve(#name, name) && complete;
    VELMAR_MIXER_CALLS(VELMAR_RESOLVE)
#undef VELMAR_RESOLVE
  }
};

namespace {

bool hasTag(const std::vector<uint8_t>& bytes, size_t offset, const char* tag, size_t length) {
  return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, tag, length) == 0;
}

// Native FLAC, or FLAC in an Ogg stream (its first packet at 28).
bool isFlac(const std::vector<uint8_t>& bytes) {
  return hasTag(bytes, 0, "fLaC", 4) || (hasTag(bytes, 0, "OggS", 4) && hasTag(bytes, 28, "\x7F" "FLAC", 5));
}

std::mutex instanceMutex;
// Weak, so the device closes when its last user lets go and a later acquire opens a new one.
std::weak_ptr<SdlMixer> openMixer;
// Spans all mixers made in the process, so repeated attempts to open a device log one failure
// only.
std::atomic<bool> failureLogged{false};

int mixVolume(float volume) {
  // Written as a negation so that NaN gives 0 too, as a plain volume <= 0 would not.
  if (!(volume > 0)) return 0;
  if (volume >= 1) return MIX_MAX_VOLUME;
  // A volume of 0.5 gives 64 of the mixer's 128.
  return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

uint8_t panLevel(float share) { return static_cast<uint8_t>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255)); }

}  // namespace

std::shared_ptr<SdlMixer> SdlMixer::acquire() {
  std::lock_guard lock(instanceMutex);
  if (auto mixer = openMixer.lock()) return mixer;
  std::shared_ptr<SdlMixer> mixer(new SdlMixer({kLibrary}));
  // Stored even when the device failed to open: the silent mixer is shared while someone holds it,
  // and opening is tried again after that.
  openMixer = mixer;
  return mixer;
}

SdlMixer::SdlMixer(const std::vector<const char*>& libraryNames)
    : calls_(std::make_unique<Calls>(libraryNames)), mix_(*calls_) {
  if (!mix_.complete) {
    const std::string why = mix_.library.isOpen() ? "a mixer function is missing" : mix_.library.error();
    if (!failureLogged.exchange(true)) Log::error("Audio", "No audio device, sound is off: " + why);
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (!failureLogged.exchange(true)) Log::error("Audio", std::string("No audio device, sound is off: ") + SDL_GetError());
    return;
  }
  sdlInitialised_ = true;
  mix_.Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (mix_.Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (!failureLogged.exchange(true)) Log::error("Audio", std::string("No audio device, sound is off: ") + SDL_GetError());
    mix_.Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared so that the destructor does not quit the subsystem a second time.
    sdlInitialised_ = false;
    return;
  }
  mix_.Mix_AllocateChannels(kChannels);
  // Sets the lowest channels aside for tracks, the same split that freeChannel works by.
  mix_.Mix_ReserveChannels(kTrackChannels);
  // 0 marks a channel on which nothing has been started; channelOf refuses it as an instance.
  channelInstance_.assign(kChannels, 0);
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may run in another format than the one asked for, and both the silence below and
  // the decoded samples have to match the real one.
  mix_.Mix_QuerySpec(&rate, &format, &channels);
  format_ = Format{format, channels, rate};
  // Streams play over this: a second of silence, looped.
  silence_.assign(static_cast<size_t>(rate) * static_cast<size_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8, 0);
  // Unsigned 8-bit samples rest at the midpoint 0x80, so zeros would not be silence there.
  if (SDL_AUDIO_ISUNSIGNED(format) && SDL_AUDIO_BITSIZE(format) == 8) std::fill(silence_.begin(), silence_.end(), 0x80);
  // The chunk points at silence_ without copying it, so that buffer must not be resized or freed
  // while carrier_ is in use. At 44100 Hz in 16-bit stereo it holds 176400 bytes.
  carrier_ = mix_.Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  available_ = true;
}

SdlMixer::~SdlMixer() {
  if (available_) {
    // Everything is halted first, so nothing still plays the carrier when it is freed or runs a
    // stream's effect while the device closes.
    mix_.Mix_HaltChannel(-1);
    if (carrier_) mix_.Mix_FreeChunk(carrier_);
    mix_.Mix_CloseAudio();
    mix_.Mix_Quit();
  }
  if (sdlInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The caller owns the returned chunk and gives it back through free. Failures throw, so the result
// is not null.
Mix_Chunk* SdlMixer::decode(const std::vector<uint8_t>& bytes, const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!available_) throw AudioError("No audio device to decode " + path);
  if (bytes.empty()) throw AudioError("Empty audio file: " + path);
  // Only WAV, Ogg and MP3 are opened (see Mix_Init), but the mixer's loader
  // would still hand a FLAC stream to its FLAC reader, which keeps what it
  // allocated for a stream without audio.
  if (isFlac(bytes)) throw AudioError("Unsupported audio format (FLAC): " + path);
  // Holds the adjusted copy, if one is needed, until the stream that points into it has been
  // closed.
  std::vector<uint8_t> fitted;
  const std::vector<uint8_t>* source = &bytes;
  if (!WavChunks::fits(bytes)) {
    fitted = WavChunks::fitted(bytes);
    source = &fitted;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source->data(), static_cast<int>(source->size()));
  if (!rw) throw AudioError("Cannot read " + path + ": " + SDL_GetError());
  // Closed here: the mixer leaks the stream on some failures when asked to.
  Mix_Chunk* chunk = mix_.Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) throw AudioError("Cannot decode " + path + ": " + SDL_GetError());
  return chunk;
}

void SdlMixer::free(Mix_Chunk* chunk) {
  if (!chunk) return;
  std::lock_guard lock(mutex_);
  // Halts every channel still playing it first.
  mix_.Mix_FreeChunk(chunk);
}

// Gives the channel on which this instance still plays, or -1. A number stays recorded after its
// sound has ended, so the chunk and the playing state are checked as well. The callers hold
// mutex_.
int SdlMixer::channelOf(Mix_Chunk* chunk, int64_t instance) const {
  if (instance <= 0) return -1;
  // Without a device channelInstance_ is empty, so the loop is skipped and no unresolved mixer
  // function gets called.
  for (int channel = 0; channel < static_cast<int>(channelInstance_.size()); ++channel) {
    if (channelInstance_[channel] == instance) {
      return mix_.Mix_GetChunk(channel) == chunk && mix_.Mix_Playing(channel) ? channel : -1;
    }
  }
  return -1;
}

// Effects are kept to the channels from kTrackChannels up, so a burst of them cannot take the ones
// set aside for tracks. -1 means that no permitted channel is free.
int SdlMixer::freeChannel(bool track) const {
  int first = track ? 0 : kTrackChannels;
  int last = track ? kTrackChannels : kChannels;
  for (int candidate = first; candidate < last; ++candidate) {
    if (!mix_.Mix_Playing(candidate)) return candidate;
  }
  // Tracks spill over into the effect channels rather than stay silent.
  for (int candidate = kTrackChannels; track && candidate < kChannels; ++candidate) {
    if (!mix_.Mix_Playing(candidate)) return candidate;
  }
  return -1;
}

int64_t SdlMixer::startStream(StreamEffect effect, void* arg, float volume) {
  std::lock_guard lock(mutex_);
  if (!available_ || !carrier_) return -1;
  int channel = freeChannel(true);
  if (channel < 0) return -1;
  mix_.Mix_Volume(channel, mixVolume(volume));
  // 255 on both sides means no panning: the stream keeps its own left and right levels.
  mix_.Mix_SetPanning(channel, 255, 255);
  // Registered before playing starts, so the first buffer mixed already goes through the effect
  // instead of being bare silence.
  if (mix_.Mix_RegisterEffect(channel, effect, nullptr, arg) == 0) return -1;
  // The loop count of -1 repeats the carrier without end, so the channel stays busy until it is
  // halted.
  if (mix_.Mix_PlayChannel(channel, carrier_, -1) < 0) {
    // Otherwise the effect and its arg would stay on the channel and act on the next sound played
    // there.
    mix_.Mix_UnregisterAllEffects(channel);
    return -1;
  }
  // Each successful start takes a new number, so a caller holding an old one cannot reach the
  // sound that later took over its channel.
  int64_t instance = nextInstance_++;
  channelInstance_[channel] = instance;
  return instance;
}

// loops counts the repeats after the first pass: 0 plays the chunk once, -1 repeats it until
// halted.
int64_t SdlMixer::start(Mix_Chunk* chunk, int loops, float volume, float pan, bool track) {
  std::lock_guard lock(mutex_);
  if (!available_ || !chunk) return -1;
  int channel = freeChannel(track);
  if (channel < 0) return -1;
  mix_.Mix_Volume(channel, mixVolume(volume));
  // A pan that is not finite counts as centre. One side stays full while the other fades: 0.5
  // gives 128 on the left and 255 on the right, since panLevel clamps 1.5 to 1.
  float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  mix_.Mix_SetPanning(channel, panLevel(1 - p), panLevel(1 + p));
  if (mix_.Mix_PlayChannel(channel, chunk, loops) < 0) return -1;
  int64_t instance = nextInstance_++;
  channelInstance_[channel] = instance;
  return instance;
}

void SdlMixer::stop(Mix_Chunk* chunk, int64_t instance) {
  std::lock_guard lock(mutex_);
  int channel = channelOf(chunk, instance);
  if (channel >= 0) mix_.Mix_HaltChannel(channel);
}

void SdlMixer::stopAll(Mix_Chunk* chunk) {
  std::lock_guard lock(mutex_);
  // This loop runs to kChannels whether or not a device opened, so the check keeps it from calling
  // functions that may not be resolved.
  if (!available_) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    if (mix_.Mix_GetChunk(channel) == chunk && mix_.Mix_Playing(channel)) mix_.Mix_HaltChannel(channel);
  }
}

void SdlMixer::setVolume(Mix_Chunk* chunk, int64_t instance, float volume) {
  std::lock_guard lock(mutex_);
  int channel = channelOf(chunk, instance);
  if (channel >= 0) mix_.Mix_Volume(channel, mixVolume(volume));
}

void SdlMixer::pause(Mix_Chunk* chunk, int64_t instance) {
  std::lock_guard lock(mutex_);
  int channel = channelOf(chunk, instance);
  if (channel >= 0) mix_.Mix_Pause(channel);
}

void SdlMixer::resume(Mix_Chunk* chunk, int64_t instance) {
  std::lock_guard lock(mutex_);
  int channel = channelOf(chunk, instance);
  // Mix_Playing still counts a paused channel as playing, which is how channelOf finds it again
  // here.
  if (channel >= 0) mix_.Mix_Resume(channel);
}

bool SdlMixer::isPlaying(Mix_Chunk* chunk, int64_t instance) {
  std::lock_guard lock(mutex_);
  // True for a paused instance as well, for the same reason.
  return channelOf(chunk, instance) >= 0;
}

}  // namespace fw
