/*
 * Builds the ChaCha cipher of a pack file from two SHA-256 digests, one of the key material and
 * one of the path, and gives bounds-checked access to little-endian integers in byte arrays.
 */
#include "assets/PackCrypto.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <stdexcept>

#include "framework/core/TextUtil.h"

namespace velmar {

namespace {
const char* kDefaultKeyMaterial = "velmar/pack-key/38";
}

bool PackCrypto::isEnciphered(const std::string&) { return false; }

std::vector<uint8_t> PackCrypto::buildPackKey() {
  const char* env = std::getenv(kEnvKeyMaterial);
  // A variable that is set but empty counts as unset.
  std::string material = env != nullptr && *env != '\0' ? std::string(env) : std::string(kDefaultKeyMaterial);
  return sha256(material);
}

std::vector<uint8_t> PackCrypto::sha256(const uint8_t* data, size_t size) {
  // EVP_Digest writes without knowing the vector's size, so it starts at the library's maximum and
  // is cut to 32 bytes afterwards.
  std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr) != 1 || length != 32) {
    throw std::logic_error("SHA-256 unavailable");
  }
  digest.resize(length);
  return digest;
}

ChaChaCipher PackCrypto::cipherFor(const std::string& packPath) {
  std::string path = packPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Hashing comes last: a single differing byte would give another nonce.
  path = fw::TextUtil::toLowerAscii(path);
  return ChaChaCipher(buildPackKey(), sha256(path));
}

int32_t PackCrypto::readIntLE(const std::vector<uint8_t>& bytes, size_t offset) {
  // Subtracting after the first test avoids the wrap-around that offset + 4 could have near the
  // top of size_t.
  if (offset > bytes.size() || bytes.size() - offset < 4) throw std::out_of_range("readIntLE offset out of range");
  return static_cast<int32_t>(ChaChaCipher::readIntLE(bytes.data(), offset));
}

void PackCrypto::writeIntLE(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) throw std::out_of_range("writeIntLE offset out of range");
  ChaChaCipher::writeIntLE(bytes.data(), offset, static_cast<uint32_t>(value));
}

}  // namespace velmar
