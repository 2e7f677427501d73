#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace velmar::test {

// A certificate and its key made for one test run (P-256).
struct TestCertificate {
  std::shared_ptr<X509> cert;
  std::shared_ptr<EVP_PKEY> key;

  std::string certPem() const;
  std::vector<uint8_t> der() const;
  // SHA-256 of the DER encoding, lower-case hex: the pin of this certificate.
  std::string sha256Hex() const;
  // Writes the certificate as PEM; returns the path.
  std::string writePem(const std::string& path) const;
};

class TestCertificates {
 public:
  // A self-signed server certificate for 127.0.0.1.
  static TestCertificate selfSigned(const std::string& commonName);
  // A certificate authority.
  static TestCertificate authority(const std::string& commonName);
  // A server certificate for 127.0.0.1 issued by the authority.
  static TestCertificate issuedBy(const TestCertificate& authority, const std::string& commonName);
  // A server certificate issued by the authority for other names only
  // (subjectAltName text, e.g. "DNS:relays.example").
  static TestCertificate issuedFor(const TestCertificate& authority, const std::string& altNames);
};

}  // namespace velmar::test
