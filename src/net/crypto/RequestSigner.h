#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

// Signs the login and session requests: HMAC-SHA256 keyed by the session
// constant over "time|nonce|device|38", as 64 lower-case hex digits.
class RequestSigner {
 public:
  explicit RequestSigner(std::string sessionConstant);

  // The empty text when no HMAC is available.
  std::string sign(int64_t timeMillis, const std::string& nonce, const std::optional<std::string>& deviceId) const;

  static std::string signedText(int64_t timeMillis, const std::string& nonce,
                                const std::optional<std::string>& deviceId);
  // HMAC-SHA256 as lower-case hex; the empty text on failure.
  static std::string hmacSha256Hex(const std::string& key, const std::string& message);
  static std::string toHex(const uint8_t* bytes, size_t n);

 private:
  std::string constant_;
};

}  // namespace velmar
