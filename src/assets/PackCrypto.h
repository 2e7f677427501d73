#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/ChaChaCipher.h"

namespace velmar {

// The key and the per-file keystream of enciphered pack files. No pack
// path is marked enciphered, so every pack is read as stored; the
// deciphering path stays for files that would be.
class PackCrypto {
 public:
  static constexpr const char* kEnvKeyMaterial = "VELMAR_PACK_KEY_MATERIAL";

  static bool isEnciphered(const std::string& packPath);
  // SHA-256 of the key material: a configuration value (environment
  // override, else the built-in default).
  static std::vector<uint8_t> buildPackKey();
  // Throws std::logic_error("SHA-256 unavailable") when no digest is available.
  static std::vector<uint8_t> sha256(const uint8_t* data, size_t size);
  static std::vector<uint8_t> sha256(const std::string& text) {
    return sha256(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // A new keystream at position 0 for the file at packPath ("\" as "/",
  // lower-cased): the pack key, and the digest of the path as nonce.
  static ChaChaCipher cipherFor(const std::string& packPath);

  // Throws std::out_of_range when the four bytes are not all in the array.
  static int32_t readIntLE(const std::vector<uint8_t>& bytes, size_t offset);
  static void writeIntLE(std::vector<uint8_t>& bytes, size_t offset, int32_t value);
};

}  // namespace velmar
