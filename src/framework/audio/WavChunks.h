#pragma once

#include <cstdint>
#include <vector>

namespace fw {

// RIFF WAVE files name their chunk lengths up front and the WAV reader
// allocates what they claim: a hostile file asks for gigabytes. Lengths are
// cut to what the file holds, so a truncated file still plays what it has.
class WavChunks {
 public:
  static bool isWav(const std::vector<uint8_t>& bytes);
  // A copy whose chunk lengths fit inside it; bytes unchanged otherwise.
  static std::vector<uint8_t> fitted(const std::vector<uint8_t>& bytes);
  static bool fits(const std::vector<uint8_t>& bytes);
};

}  // namespace fw
