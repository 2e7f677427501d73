/*
 * Walks the chunks of a WAV file and compares each claimed length with the bytes that follow. fits
 * only reports whether the lengths hold, while fitted returns a copy with the excess cut.
 */
#include "framework/audio/WavChunks.h"

#include <cstring>

namespace fw {

namespace {

// Little-endian, as RIFF stores it; the caller ensures that four bytes exist at this offset.
uint32_t readLength(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void writeLength(std::vector<uint8_t>& bytes, size_t at, uint32_t length) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
}

bool hasRiffHeader(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// The WAV reader also takes a file that starts at "WAVE", without the RIFF
// header; its chunks then start right after those four bytes.
bool isBareWave(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0;
}

size_t firstChunk(const std::vector<uint8_t>& bytes) { return hasRiffHeader(bytes) ? 12 : 4; }

// Offset of the first chunk whose length runs past the end, or 0.
size_t firstOverlong(const std::vector<uint8_t>& bytes) {
  // Chunks start at 4 or 12, which leaves 0 free to mean none.
  size_t at = firstChunk(bytes);
  while (at + 8 <= bytes.size()) {
    uint32_t length = readLength(bytes, at + 4);
    // The loop condition keeps this subtraction from wrapping below zero.
    if (length > bytes.size() - at - 8) return at;
    // Chunks are padded to even sizes: a length of 5 advances by 8 + 5 + 1 = 14.
    at += 8 + static_cast<size_t>(length) + (length & 1);
  }
  return 0;
}

}  // namespace

bool WavChunks::isWav(const std::vector<uint8_t>& bytes) { return hasRiffHeader(bytes) || isBareWave(bytes); }

bool WavChunks::fits(const std::vector<uint8_t>& bytes) {
  if (!isWav(bytes)) return true;
  if (firstOverlong(bytes) != 0) return false;
  return !hasRiffHeader(bytes) || readLength(bytes, 4) <= bytes.size() - 8;
}

std::vector<uint8_t> WavChunks::fitted(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> copy = bytes;
  if (!isWav(copy)) return copy;
  // One cut is enough, as the chunk then reaches the end and none can follow. In a 100-byte file,
  // a chunk at 12 claiming 1000 gets 80.
  if (size_t at = firstOverlong(copy)) writeLength(copy, at + 4, static_cast<uint32_t>(copy.size() - at - 8));
  // The RIFF length counts everything after its first 8 bytes, so 100 bytes allow 92.
  if (hasRiffHeader(copy) && readLength(copy, 4) > copy.size() - 8) {
    writeLength(copy, 4, static_cast<uint32_t>(copy.size() - 8));
  }
  return copy;
}

}  // namespace fw
