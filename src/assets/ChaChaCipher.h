#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct evp_cipher_ctx_st;

namespace velmar {

// The ChaCha20 keystream (RFC 8439): 256-bit key, 96-bit nonce, 32-bit
// block counter starting at 0. The counter wraps without carrying into the
// nonce. apply and skip may be mixed in any sizes: byte n of the stream is
// always byte n % 64 of block n / 64 (counter n / 64 mod 2^32).
//
// Long runs go through OpenSSL's ChaCha20 (one context per cipher, made on
// first use); short ones through a single block computed here, which costs
// less than setting up a context.
class ChaChaCipher {
 public:
  // Uses the first 32 key bytes and the first 12 nonce bytes; shorter
  // arrays throw std::out_of_range.
  ChaChaCipher(const uint8_t* key, size_t keySize, const uint8_t* nonce, size_t nonceSize);
  ChaChaCipher(const std::vector<uint8_t>& key, const std::vector<uint8_t>& nonce);
  ~ChaChaCipher();
  ChaChaCipher(ChaChaCipher&& other) noexcept;
  ChaChaCipher& operator=(ChaChaCipher&& other) noexcept;
  ChaChaCipher(const ChaChaCipher&) = delete;
  ChaChaCipher& operator=(const ChaChaCipher&) = delete;

  // XORs the next length keystream bytes over data[offset, offset + length).
  void apply(uint8_t* data, size_t offset, long length);
  void apply(std::vector<uint8_t>& data) { apply(data.data(), 0, static_cast<long>(data.size())); }
  // Moves the keystream on by count bytes.
  void skip(long count);
  // The keystream of another nonce under the same key, from byte 0; keeps
  // the OpenSSL context, so a cipher per message costs no allocation.
  void restart(const uint8_t* nonce, size_t nonceSize);

  static uint32_t readIntLE(const uint8_t* bytes, size_t offset);
  static void writeIntLE(uint8_t* bytes, size_t offset, uint32_t value);

 private:
  // Below this many bytes a call is served from single blocks.
  static constexpr size_t kBlockPathLimit = 128;
  // Bytes from one counter wrap to the next: 2^32 blocks of 64.
  static constexpr uint64_t kWrapBytes = uint64_t{1} << 38;
  static constexpr uint64_t kNowhere = ~uint64_t{0};

  void applyBlocks(uint8_t* out, size_t length);
  void applyOpenSsl(uint8_t* out, size_t length);
  // Points the OpenSSL context at position_.
  void seekContext();
  void computeBlock(uint64_t blockIndex);

  std::array<uint32_t, 16> state_{};  // constants, key, counter slot, nonce
  uint64_t position_ = 0;             // keystream bytes used
  std::array<uint8_t, 64> block_{};
  uint64_t blockIndex_ = kNowhere;  // which block block_ holds
  evp_cipher_ctx_st* context_ = nullptr;
  uint64_t contextPosition_ = kNowhere;  // where the context's stream stands
};

}  // namespace velmar
