/*
 * Joins the request fields into one text and returns its keyed digest in hex, from sign through
 * signedText to hmacSha256Hex. The static steps need no signer object; only sign uses the stored
 * constant.
 */
#include "net/crypto/RequestSigner.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "framework/core/TextUtil.h"

namespace velmar {

RequestSigner::RequestSigner(std::string sessionConstant) : constant_(std::move(sessionConstant)) {}

// Empty fields keep their bars: time 12, nonce "x" and no device give "12|x||38". Order and
// separators are part of what is signed, so changing either changes every signature.
std::string RequestSigner::signedText(int64_t timeMillis, const std::string& nonce,
                                      const std::optional<std::string>& deviceId) {
  return std::to_string(timeMillis) + "|" + nonce + "|" + deviceId.value_or("") + "|38";
}

std::string RequestSigner::sign(int64_t timeMillis, const std::string& nonce,
                                const std::optional<std::string>& deviceId) const {
  return hmacSha256Hex(constant_, signedText(timeMillis, nonce, deviceId));
}

std::string RequestSigner::toHex(const uint8_t* bytes, size_t n) { return fw::TextUtil::toHex(bytes, n); }

// Key and message are passed with their lengths, so zero bytes inside them count.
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
