#pragma once

#include <vector>

#include "framework/audio/AudioDecoder.h"

namespace fw {

// Samples already decoded into memory: WAV files (which are PCM anyway) and
// any format the mixer decodes only whole.
class PcmDecoder : public AudioDecoder {
 public:
  PcmDecoder(std::vector<uint8_t> samples, SDL_AudioFormat format, int channels, int rate);

  size_t read(uint8_t* out, size_t capacity) override;
  bool rewind() override {
    position_ = 0;
    return true;
  }

 private:
  std::vector<uint8_t> samples_;
  size_t position_ = 0;
};

}  // namespace fw
