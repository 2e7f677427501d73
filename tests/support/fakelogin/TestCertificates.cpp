/*
 * Makes throwaway P-256 certificates in memory, so TLS tests need no stored key files. The public
 * factories differ only in the issuer, the authority flag and the names they hand to make(), which
 * fills in the fields, adds the extensions and signs last. The exports build on each other: the
 * pin is the hash of der(), and writePem writes the text from certPem().
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace velmar::test {

namespace {

const std::string kLoopbackNames = "IP:127.0.0.1,DNS:localhost";

std::shared_ptr<EVP_PKEY> newKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (key == nullptr) throw std::runtime_error("key generation failed");
  return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) throw std::runtime_error("extension failed");
  // X509_add_ext stores a copy, at the end because of -1, so the local extension still has to be
  // freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A null issuer makes the certificate self-signed: it is then its own issuer, by name and by key.
// altNames goes into server certificates only; an authority gets none.
TestCertificate make(const std::string& commonName, const TestCertificate* issuer, bool isAuthority,
                     const std::string& altNames = kLoopbackNames) {
  static long serial = 1000;
  TestCertificate out;
  out.key = newKey();
  X509* cert = X509_new();
  out.cert = std::shared_ptr<X509>(cert, X509_free);
  // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
  // Valid from one hour ago, which tolerates small clock differences, until 30 days from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 30);
  X509_set_pubkey(cert, out.key.get());
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  X509* issuerCert = issuer != nullptr ? issuer->cert.get() : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
  if (isAuthority) {
    addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(cert, issuerCert, NID_basic_constraints, "CA:FALSE");
    addExtension(cert, issuerCert, NID_subject_alt_name, altNames.c_str());
    addExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth");
  }
  EVP_PKEY* signingKey = issuer != nullptr ? issuer->key.get() : out.key.get();
  // The signature covers the fields and extensions set above, so anything changed after this point
  // would invalidate it.
  if (X509_sign(cert, signingKey, EVP_sha256()) == 0) throw std::runtime_error("signing failed");
  return out;
}

}  // namespace

std::string TestCertificate::certPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert.get());
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  // The data belongs to the BIO, so it is copied before BIO_free.
  std::string pem(data, static_cast<size_t>(n));
  BIO_free(bio);
  return pem;
}

std::vector<uint8_t> TestCertificate::der() const {
  int n = i2d_X509(cert.get(), nullptr);
  std::vector<uint8_t> out(static_cast<size_t>(n));
  // The first i2d_X509 call only measures. The second moves the pointer it is given past the
  // written bytes, hence a separate p.
  unsigned char* p = out.data();
  i2d_X509(cert.get(), &p);
  return out;
}

std::string TestCertificate::sha256Hex() const {
  auto bytes = der();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xAF becomes "af", and the 32-byte digest 64 characters.
    hex.push_back(digits[digest[i] >> 4]);
    hex.push_back(digits[digest[i] & 0xF]);
  }
  return hex;
}

std::string TestCertificate::writePem(const std::string& path) const {
  std::ofstream(path) << certPem();
  return path;
}

TestCertificate TestCertificates::selfSigned(const std::string& commonName) { return make(commonName, nullptr, false); }

TestCertificate TestCertificates::authority(const std::string& commonName) { return make(commonName, nullptr, true); }

TestCertificate TestCertificates::issuedBy(const TestCertificate& authority, const std::string& commonName) {
  return make(commonName, &authority, false);
}

TestCertificate TestCertificates::issuedFor(const TestCertificate& authority, const std::string& altNames) {
  return make(altNames, &authority, false, altNames);
}

}  // namespace velmar::test
