/*
 * Applies a ChaCha20 keystream by XOR, in place, so the same call encrypts and decrypts. The byte
 * position_ in the stream drives everything: apply sends short runs through a locally computed
 * 64-byte block and longer ones through an OpenSSL context, and both paths advance it. Each path
 * remembers which part of the stream it stands at and catches up when position_ has moved
 * elsewhere, so calls of any size and skips can be mixed. The block counter is 32 bits wide and
 * wraps without changing the nonce.
 */
#include "assets/ChaChaCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace velmar {

namespace {

// n must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the callers use
// 16, 12, 8 and 7.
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

// Fetched once for the process: an implicit fetch per context costs a lookup.
const EVP_CIPHER* chacha20() {
  // The result is kept even when the fetch fails, so every later call then throws as well.
  static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "ChaCha20", nullptr);
  if (cipher == nullptr) throw std::runtime_error("ChaCha20 unavailable");
  return cipher;
}

}  // namespace

// Built byte by byte, so neither host byte order nor alignment matters: 01 02 00 00 gives 0x201,
// or 513.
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
  state_[0] = 0x61707865;  // "expa"
  state_[1] = 0x3320646e;  // "nd 3"
  state_[2] = 0x79622d32;  // "2-by"
  state_[3] = 0x6b206574;  // "te k"
  for (size_t i = 0; i < 8; ++i) state_[4 + i] = readIntLE(key, 4 * i);
  restart(nonce, nonceSize);
}

ChaChaCipher::ChaChaCipher(const std::vector<uint8_t>& key, const std::vector<uint8_t>& nonce)
    : ChaChaCipher(key.data(), key.size(), nonce.data(), nonce.size()) {}

// The state holds the key words, so it is wiped with a call the compiler may not drop.
ChaChaCipher::~ChaChaCipher() {
  EVP_CIPHER_CTX_free(context_);
  OPENSSL_cleanse(state_.data(), sizeof state_);
}

// The context changes owner, so only one object frees it. The source keeps its copied state and
// builds a new context if it is used again.
ChaChaCipher::ChaChaCipher(ChaChaCipher&& other) noexcept
    : state_(other.state_),
      position_(other.position_),
      block_(other.block_),
      blockIndex_(other.blockIndex_),
      context_(std::exchange(other.context_, nullptr)),
      contextPosition_(std::exchange(other.contextPosition_, kNowhere)) {}

ChaChaCipher& ChaChaCipher::operator=(ChaChaCipher&& other) noexcept {
  if (this != &other) {
    EVP_CIPHER_CTX_free(context_);
    state_ = other.state_;
    position_ = other.position_;
    block_ = other.block_;
    blockIndex_ = other.blockIndex_;
    context_ = std::exchange(other.context_, nullptr);
    contextPosition_ = std::exchange(other.contextPosition_, kNowhere);
  }
  return *this;
}

// Starts a new stream under the same key: words 4 to 11 and an existing context's key stay. Both
// cache markers must be reset, or block 0 of the previous nonce would be taken for the new one.
void ChaChaCipher::restart(const uint8_t* nonce, size_t nonceSize) {
  if (nonce == nullptr || nonceSize < 12) throw std::out_of_range("ChaCha nonce shorter than 12 bytes");
  // This word stays zero; the real counter is derived from position_ for each block.
  state_[12] = 0;
  for (size_t i = 0; i < 3; ++i) state_[13 + i] = readIntLE(nonce, 4 * i);
  position_ = 0;
  blockIndex_ = kNowhere;
  contextPosition_ = kNowhere;
}

void ChaChaCipher::computeBlock(uint64_t blockIndex) {
  uint32_t input[16];
  std::copy(state_.begin(), state_.end(), input);
  input[12] = static_cast<uint32_t>(blockIndex);  // wraps; the nonce words never change
  uint32_t x[16];
  std::copy(input, input + 16, x);
  // Ten passes of a column round and a diagonal round make the 20 rounds.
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
  // Adding the input back keeps the permutation from being run backwards to the key.
  for (int i = 0; i < 16; ++i) writeIntLE(block_.data(), 4 * static_cast<size_t>(i), x[i] + input[i]);
  // The full 64-bit index is kept, so block 2^32 is computed again although its counter wraps to
  // 0.
  blockIndex_ = blockIndex;
}

void ChaChaCipher::applyBlocks(uint8_t* out, size_t length) {
  while (length > 0) {
    const uint64_t index = position_ / 64;
    if (index != blockIndex_) computeBlock(index);
    // At position 100 the index is 1 and the offset 36, so at most 28 bytes come from this block
    // before the next one is needed.
    const size_t at = static_cast<size_t>(position_ % 64);
    const size_t k = std::min(length, 64 - at);
    for (size_t i = 0; i < k; ++i) out[i] ^= block_[at + i];
    position_ += k;
    out += k;
    length -= k;
  }
}

void ChaChaCipher::seekContext() {
  if (context_ == nullptr) {
    context_ = EVP_CIPHER_CTX_new();
    if (context_ == nullptr) throw std::bad_alloc();
    uint8_t key[32];
    // The key is taken back out of the state words, so no second copy has to be stored.
    for (size_t i = 0; i < 8; ++i) writeIntLE(key, 4 * i, state_[4 + i]);
    const int ok = EVP_EncryptInit_ex2(context_, chacha20(), key, nullptr, nullptr);
    OPENSSL_cleanse(key, sizeof key);
    if (ok != 1) throw std::runtime_error("ChaCha20 key setup failed");
  }
  // The IV is the 32-bit counter then the nonce, all little-endian words.
  uint8_t iv[16];
  writeIntLE(iv, 0, static_cast<uint32_t>(position_ / 64));
  for (size_t i = 0; i < 3; ++i) writeIntLE(iv, 4 + 4 * i, state_[13 + i]);
  // Null cipher and key keep those set earlier; only the counter and nonce change, which spares a
  // key setup on each seek.
  if (EVP_EncryptInit_ex2(context_, nullptr, nullptr, iv, nullptr) != 1) {
    throw std::runtime_error("ChaCha20 setup failed");
  }
  contextPosition_ = position_ - position_ % 64;
  // The IV can only address whole blocks, so the rest is consumed by encrypting bytes that are
  // thrown away. Position 100 sets counter 1, which is byte 64, and discards 36.
  if (contextPosition_ != position_) {
    uint8_t skipped[64];
    int written = 0;
    const int n = static_cast<int>(position_ - contextPosition_);
    EVP_EncryptUpdate(context_, skipped, &written, skipped, n);
    contextPosition_ = position_;
  }
}

void ChaChaCipher::applyOpenSsl(uint8_t* out, size_t length) {
  while (length > 0) {
    if (contextPosition_ != position_) seekContext();
    // OpenSSL carries a counter overflow into the nonce; this cipher wraps.
    // So no call crosses a wrap, and the context starts over after one.
    const uint64_t toWrap = kWrapBytes - position_ % kWrapBytes;
    // The 2^30 cap keeps k within the int that OpenSSL takes as a length.
    const size_t k = static_cast<size_t>(std::min<uint64_t>({length, toWrap, uint64_t{1} << 30}));
    int written = 0;
    if (EVP_EncryptUpdate(context_, out, &written, out, static_cast<int>(k)) != 1) {
      throw std::runtime_error("ChaCha20 failed");
    }
    position_ += k;
    // Exactly at a wrap the context is marked as lost, so the next pass seeks again with counter 0
    // and the unchanged nonce.
    contextPosition_ = position_ % kWrapBytes == 0 ? kNowhere : position_;
    out += k;
    length -= k;
  }
}

void ChaChaCipher::apply(uint8_t* data, size_t offset, long length) {
  if (length <= 0) return;
  const size_t n = static_cast<size_t>(length);
  if (n < kBlockPathLimit) {
    applyBlocks(data + offset, n);
  } else {
    applyOpenSsl(data + offset, n);
  }
}

void ChaChaCipher::skip(long count) {
  // Only the position moves; the next apply finds its block or context out of step and catches up
  // then. Zero and negative counts do nothing.
  if (count > 0) position_ += static_cast<uint64_t>(count);
}

}  // namespace velmar
