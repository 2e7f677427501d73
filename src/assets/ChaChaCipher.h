#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmar {

// The ChaCha20 keystream (RFC 8439): 256-bit key, 96-bit nonce, 32-bit
// block counter starting at 0. The counter wraps without carrying into the
// nonce. apply and skip may be mixed in any sizes: byte n of the stream is
// always byte n % 64 of block n / 64.
class ChaChaCipher {
 public:
  // Uses the first 32 key bytes and the first 12 nonce bytes; shorter
  // arrays throw std::out_of_range.
  ChaChaCipher(const uint8_t* key, size_t keySize, const uint8_t* nonce, size_t nonceSize);
  ChaChaCipher(const std::vector<uint8_t>& key, const std::vector<uint8_t>& nonce);

  // XORs the next length keystream bytes over data[offset, offset + length).
  void apply(uint8_t* data, size_t offset, long length);
  void apply(std::vector<uint8_t>& data) { apply(data.data(), 0, static_cast<long>(data.size())); }
  // Moves the keystream on by count bytes.
  void skip(long count);

  static uint32_t readIntLE(const uint8_t* bytes, size_t offset);
  static void writeIntLE(uint8_t* bytes, size_t offset, uint32_t value);

 private:
  void nextBlock();

  std::array<uint32_t, 16> state_{};
  std::array<uint8_t, 64> block_{};
  size_t position_ = 64;
};

}  // namespace velmar
