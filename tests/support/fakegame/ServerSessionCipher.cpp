/*
 * Derives one session key from the shared secrets and the client's session fields, then XORs
 * payloads with a ChaCha20 keystream chosen by direction label and payload number. No stream
 * position is kept between payloads, so the caller must supply the right number for each one.
 * Because XOR undoes itself, apply serves both for enciphering and for deciphering.
 */
#include "ServerSessionCipher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <stdexcept>

namespace velmar::test {

std::array<uint8_t, 32> ServerSessionCipher::sha256(const std::string& text) {
  std::array<uint8_t, 32> out{};
  unsigned int n = 0;
  if (EVP_Digest(text.data(), text.size(), out.data(), &n, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("sha256 failed");
  }
  return out;
}

std::string ServerSessionCipher::hmacHex(const std::string& key, const std::string& text) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), mac, &n);
  std::string hex;
  char b[3];
  for (unsigned i = 0; i < n; ++i) {
    std::snprintf(b, sizeof(b), "%02x", mac[i]);
    hex += b;
  }
  return hex;
}

void ServerSessionCipher::openSslChaCha20(const uint8_t key[32], const uint8_t nonce[12], uint32_t counter,
                                          uint8_t* data, size_t n) {
  // OpenSSL takes the block counter and the nonce as one 16-byte value, counter first in
  // little-endian order: counter 1 gives 01 00 00 00, then the 12 nonce bytes.
  uint8_t iv[16];
  iv[0] = static_cast<uint8_t>(counter);
  iv[1] = static_cast<uint8_t>(counter >> 8);
  iv[2] = static_cast<uint8_t>(counter >> 16);
  iv[3] = static_cast<uint8_t>(counter >> 24);
  for (int i = 0; i < 12; ++i) iv[4 + i] = nonce[i];
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int outLength = 0;
  bool ok = ctx != nullptr && EVP_EncryptInit_ex(ctx, EVP_chacha20(), nullptr, key, iv) == 1;
  size_t done = 0;
  while (ok && done < n) {
    // The update call takes an int length, so long data goes in pieces of at most 1 MiB; the
    // context carries the keystream across them.
    int chunk = static_cast<int>(n - done > (1u << 20) ? (1u << 20) : n - done);
    ok = EVP_EncryptUpdate(ctx, data + done, &outLength, data + done, chunk) == 1;
    done += static_cast<size_t>(chunk);
  }
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("chacha20 failed");
}

ServerSessionCipher::ServerSessionCipher(const ProtocolSecrets& secrets, const std::string& time,
                                         const std::string& nonce, const std::string& deviceId)
    : secrets_(secrets) {
  key_ = sha256(secrets.sessionConstant + secrets.sessionLabel + time + "|" + nonce + "|" + deviceId);
}

void ServerSessionCipher::apply(const std::string& label, uint64_t counter, std::vector<uint8_t>& bytes) const {
  if (bytes.empty()) return;
  // The counter is hashed as decimal text, and the first 12 bytes of the digest become the nonce.
  std::array<uint8_t, 32> nonce = sha256(label + secrets_.sessionLabel + std::to_string(counter));
  openSslChaCha20(key_.data(), nonce.data(), 0, bytes.data(), bytes.size());
}

}  // namespace velmar::test
