/*
 * Generates the ChaCha20 keystream and XORs it onto the data, so the same call encrypts and
 * decrypts. Both apply and skip move position_, the next unused byte of block_; 64 means the block
 * is used up, which is also how a new object starts.
 */
#include "ReferenceChaCha.h"

namespace velmar::test {

namespace {

// n must lie between 1 and 31, because a shift by 32 is undefined.
uint32_t rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void quarterRound(uint32_t* x, int a, int b, int c, int d) {
  x[a] += x[b];
  x[d] = rotl(x[d] ^ x[a], 16);
  x[c] += x[d];
  x[b] = rotl(x[b] ^ x[c], 12);
  x[a] += x[b];
  x[d] = rotl(x[d] ^ x[a], 8);
  x[c] += x[d];
  x[b] = rotl(x[b] ^ x[c], 7);
}

uint32_t readLE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

ReferenceChaCha::ReferenceChaCha(const uint8_t key[32], const uint8_t nonce[12]) {
  // Layout: words 0 to 3 are constants, 4 to 11 the key, 12 the block counter and 13 to 15 the
  // nonce.
  state_[0] = 0x61707865;
  state_[1] = 0x3320646e;
  state_[2] = 0x79622d32;
  state_[3] = 0x6b206574;
  for (int i = 0; i < 8; ++i) state_[4 + i] = readLE(key + 4 * i);
  state_[12] = 0;
  for (int i = 0; i < 3; ++i) state_[13 + i] = readLE(nonce + 4 * i);
}

void ReferenceChaCha::nextBlock() {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = state_[i];
  // Each pass does four column and four diagonal quarter rounds, so ten passes make the 20 rounds.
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
  for (int i = 0; i < 16; ++i) {
    // Adding the input state back keeps the rounds from being simply undone to reveal the key.
    uint32_t v = x[i] + state_[i];
    for (int b = 0; b < 4; ++b) block_[4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
  }
  state_[12] += 1;
}

void ReferenceChaCha::apply(uint8_t* data, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (position_ == 64) {
      nextBlock();
      position_ = 0;
    }
    data[i] ^= block_[position_++];
  }
}

void ReferenceChaCha::skip(uint64_t count) {
  // Whole blocks move the counter alone; only the tail is computed.
  uint64_t inBlock = 64 - position_;
  if (count < inBlock) {
    position_ += count;
    return;
  }
  // With 10 bytes of block 0 used, skip(200) drops the other 54, passes blocks 1 and 2, and stops
  // at byte 18 of block 3.
  count -= inBlock;
  position_ = 64;
  state_[12] += static_cast<uint32_t>(count / 64);
  if (count % 64 != 0) {
    nextBlock();
    position_ = count % 64;
  }
}

}  // namespace velmar::test
