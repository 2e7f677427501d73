#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/crypto/ProtocolSecrets.h"

namespace velmar::test {

// The server's side of the session cipher, written straight on OpenSSL's
// SHA-256 and ChaCha20 so that it checks the client rather than repeating it.
class ServerSessionCipher {
 public:
  ServerSessionCipher(const ProtocolSecrets& secrets, const std::string& time, const std::string& nonce,
                      const std::string& deviceId);

  // XORs the keystream of (label, counter) over the bytes.
  void apply(const std::string& label, uint64_t counter, std::vector<uint8_t>& bytes) const;
  // Client-to-server payload number n.
  void decipherFromClient(uint64_t n, std::vector<uint8_t>& bytes) const { apply(secrets_.outgoingLabel, n, bytes); }
  // Server-to-client payload number n.
  void encipherToClient(uint64_t n, std::vector<uint8_t>& bytes) const { apply(secrets_.incomingLabel, n, bytes); }
  const std::array<uint8_t, 32>& key() const { return key_; }

  static std::array<uint8_t, 32> sha256(const std::string& text);
  // RFC 2104 HMAC-SHA256 as lower-case hex.
  static std::string hmacHex(const std::string& key, const std::string& text);
  // ChaCha20 with a 32-bit counter starting at 'counter' over data, via OpenSSL.
  static void openSslChaCha20(const uint8_t key[32], const uint8_t nonce[12], uint32_t counter, uint8_t* data,
                              size_t n);

 private:
  ProtocolSecrets secrets_;
  std::array<uint8_t, 32> key_{};
};

}  // namespace velmar::test
