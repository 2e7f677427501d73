/*
 * Produces a request signature in two steps: signedText joins the fields into one line, and
 * hmacSha256Hex keys a digest of it with the stored constant and spells it in hex. The constant is
 * set at construction and not changed by signing, so equal inputs give equal signatures.
 */
#include "net/RequestSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace velmar {

RequestSigner::RequestSigner(std::string sessionConstant) : constant_(std::move(sessionConstant)) {}

// Time 5, nonce "ab" and no device give "5|ab||38". A missing device and an empty one therefore
// sign alike.
std::string RequestSigner::signedText(int64_t timeMillis, const std::string& nonce,
                                      const std::optional<std::string>& deviceId) {
  return std::to_string(timeMillis) + "|" + nonce + "|" + deviceId.value_or("") + "|38";
}

std::string RequestSigner::sign(int64_t timeMillis, const std::string& nonce,
                                const std::optional<std::string>& deviceId) const {
  return hmacSha256Hex(constant_, signedText(timeMillis, nonce, deviceId));
}

// The high half of each byte comes first: 0xAF becomes "af". Leading zeros are kept, so the result
// has 2 * n digits.
std::string RequestSigner::toHex(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0xF]);
  }
  return out;
}

std::string RequestSigner::hmacSha256Hex(const std::string& key, const std::string& message) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLength = 0;
  const unsigned char* result =
      HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
           message.size(), mac, &macLength);
  if (result == nullptr || macLength != 32) return {};
  return toHex(mac, macLength);
}

}  // namespace velmar
