#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmar::test {

// ChaCha20 (RFC 8439) one 64-byte block at a time, byte by byte: slow and
// obviously right. The block counter wraps at 2^32 without touching the nonce.
class ReferenceChaCha {
 public:
  ReferenceChaCha(const uint8_t key[32], const uint8_t nonce[12]);

  void apply(uint8_t* data, size_t length);
  void skip(uint64_t count);

 private:
  void nextBlock();

  std::array<uint32_t, 16> state_{};
  std::array<uint8_t, 64> block_{};
  size_t position_ = 64;
};

}  // namespace velmar::test
