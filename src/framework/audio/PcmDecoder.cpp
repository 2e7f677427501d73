/*
 * Serves samples held in memory: each read copies the next whole frames and moves position_ on,
 * until none is left and it returns 0.
 */
#include "framework/audio/PcmDecoder.h"

#include <algorithm>
#include <cstring>

namespace fw {

PcmDecoder::PcmDecoder(std::vector<uint8_t> samples, SDL_AudioFormat format, int channels, int rate)
    : samples_(std::move(samples)) {
  setFormat(format, channels, rate);
}

size_t PcmDecoder::read(uint8_t* out, size_t capacity) {
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
  size_t frame = static_cast<size_t>(channels()) * SDL_AUDIO_BITSIZE(format()) / 8;
  size_t count = std::min(capacity, samples_.size() - position_);
  if (frame > 0) count -= count % frame;
  // An empty stream has no buffer to copy from.
  if (count == 0) return 0;
  std::memcpy(out, samples_.data() + position_, count);
  position_ += count;
  return count;
}

}  // namespace fw
