#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

// Trusts a server only when the SHA-256 digest of its own certificate (DER)
// equals the configured pin (64 hexadecimal digits, any case). The chain,
// the dates and the host name are not examined: the pin is the trust.
class PinnedTrustManager {
 public:
  explicit PinnedTrustManager(std::string certificatePin) : pin_(std::move(certificatePin)) {}

  // chain: DER certificates, the server's own first. Throws CertificateError.
  void checkServerTrusted(const std::vector<std::vector<uint8_t>>& chain, const std::string& authType) const;
  void checkClientTrusted(const std::vector<std::vector<uint8_t>>&, const std::string&) const {}
  std::vector<std::vector<uint8_t>> getAcceptedIssuers() const { return {}; }

 private:
  std::string pin_;
};

}  // namespace velmar
