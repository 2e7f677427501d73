/*
 * Accepts or refuses a server by the fingerprint of its certificate. The first certificate of the
 * chain is hashed, written as hexadecimal and compared with the pin; returning normally means
 * accepted, and each refusal is a CertificateError.
 */
#include "net/socket/PinnedTrustManager.h"

#include <openssl/evp.h>

#include "framework/core/TextUtil.h"
#include "net/socket/CertificateError.h"
#include "net/socket/TlsSocketFactory.h"

namespace velmar {

void PinnedTrustManager::checkServerTrusted(const std::vector<std::vector<uint8_t>>& chain, const std::string&) const {
  if (chain.empty() || chain.front().empty()) throw CertificateError("No server certificate presented");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(chain.front().data(), chain.front().size(), digest, &length, EVP_sha256(), nullptr) != 1 ||
      length != 32) {
    throw CertificateError("Server certificate check failed: SHA-256 unavailable");
  }
  std::string hex = TlsSocketFactory::toHex(std::vector<uint8_t>(digest, digest + length));
  // The pin is lower-cased for the comparison. A 32-byte digest gives 64 digits, so a pin written
  // with separators has another length and is refused.
  if (pin_.size() != hex.size() || fw::TextUtil::toLowerAscii(pin_) != hex) {
    throw CertificateError("Server certificate pin mismatch");
  }
}

}  // namespace velmar
