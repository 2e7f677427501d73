#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class SdlMixer;

using AudioBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Turns an encoded file (kept in memory as it was read) into PCM a piece at
// a time, so a long track never sits decoded in memory. read and rewind run
// on the audio thread while the track plays.
class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;

  SDL_AudioFormat format() const { return format_; }
  int channels() const { return channels_; }
  int rate() const { return rate_; }

  // Fills up to capacity bytes of whole frames; 0 at the end or on a
  // decoding error.
  virtual size_t read(uint8_t* out, size_t capacity) = 0;
  // Back to the first sample; false when that failed.
  virtual bool rewind() = 0;

  // The decoder for these bytes, by their content: Ogg Vorbis, WAV and MP3
  // stream; anything else the mixer knows is decoded whole. Throws
  // AudioError.
  static std::unique_ptr<AudioDecoder> open(const AudioBytes& bytes, const std::string& path, SdlMixer& mixer);

 protected:
  void setFormat(SDL_AudioFormat format, int channels, int rate) {
    format_ = format;
    channels_ = channels;
    rate_ = rate;
  }

 private:
  SDL_AudioFormat format_ = AUDIO_S16SYS;
  int channels_ = 2;
  int rate_ = 44100;
};

}  // namespace fw
