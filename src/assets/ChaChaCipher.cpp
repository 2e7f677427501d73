#include "assets/ChaChaCipher.h"

#include <stdexcept>

namespace velmar {

namespace {

inline uint32_t rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

inline void quarterRound(uint32_t* x, int a, int b, int c, int d) {
  x[a] += x[b];
  x[d] = rotl(x[d] ^ x[a], 16);
  x[c] += x[d];
  x[b] = rotl(x[b] ^ x[c], 12);
  x[a] += x[b];
  x[d] = rotl(x[d] ^ x[a], 8);
  x[c] += x[d];
  x[b] = rotl(x[b] ^ x[c], 7);
}

}  // namespace

uint32_t ChaChaCipher::readIntLE(const uint8_t* bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

void ChaChaCipher::writeIntLE(uint8_t* bytes, size_t offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
  bytes[offset + 2] = static_cast<uint8_t>(value >> 16);
  bytes[offset + 3] = static_cast<uint8_t>(value >> 24);
}

ChaChaCipher::ChaChaCipher(const uint8_t* key, size_t keySize, const uint8_t* nonce, size_t nonceSize) {
  if (key == nullptr || keySize < 32) throw std::out_of_range("ChaCha key shorter than 32 bytes");
  if (nonce == nullptr || nonceSize < 12) throw std::out_of_range("ChaCha nonce shorter than 12 bytes");
  state_[0] = 0x61707865;  // "expa"
  state_[1] = 0x3320646e;  // "nd 3"
  state_[2] = 0x79622d32;  // "2-by"
  state_[3] = 0x6b206574;  // "te k"
  for (size_t i = 0; i < 8; ++i) state_[4 + i] = readIntLE(key, 4 * i);
  state_[12] = 0;
  for (size_t i = 0; i < 3; ++i) state_[13 + i] = readIntLE(nonce, 4 * i);
}

ChaChaCipher::ChaChaCipher(const std::vector<uint8_t>& key, const std::vector<uint8_t>& nonce)
    : ChaChaCipher(key.data(), key.size(), nonce.data(), nonce.size()) {}

void ChaChaCipher::nextBlock() {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = state_[i];
  for (int i = 0; i < 10; ++i) {
    quarterRound(x, 0, 4, 8, 12);
    quarterRound(x, 1, 5, 9, 13);
    quarterRound(x, 2, 6, 10, 14);
    quarterRound(x, 3, 7, 11, 15);
    quarterRound(x, 0, 5, 10, 15);
    quarterRound(x, 1, 6, 11, 12);
    quarterRound(x, 2, 7, 8, 13);
    quarterRound(x, 3, 4, 9, 14);
  }
  for (int i = 0; i < 16; ++i) writeIntLE(block_.data(), 4 * static_cast<size_t>(i), x[i] + state_[i]);
  state_[12] += 1;  // wraps; the nonce words never change
}

void ChaChaCipher::apply(uint8_t* data, size_t offset, long length) {
  if (length <= 0) return;
  size_t left = static_cast<size_t>(length);
  uint8_t* out = data + offset;
  while (left > 0) {
    if (position_ == 64) {
      nextBlock();
      position_ = 0;
    }
    size_t k = 64 - position_;
    if (k > left) k = left;
    for (size_t i = 0; i < k; ++i) out[i] ^= block_[position_ + i];
    position_ += k;
    out += k;
    left -= k;
  }
}

void ChaChaCipher::skip(long count) {
  if (count <= 0) return;
  size_t left = static_cast<size_t>(count);
  while (left > 0) {
    if (position_ == 64) {
      nextBlock();
      position_ = 0;
    }
    size_t k = 64 - position_;
    if (k > left) k = left;
    position_ += k;
    left -= k;
  }
}

}  // namespace velmar
