/*
 * Fills all four bytes of each value from OpenSSL, turning to the random device when RAND_bytes
 * reports anything but success.
 */
#include "net/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <random>

namespace velmar {

uint32_t SecureRandom::next32() {
  uint32_t value = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof(value)) != 1) {
    std::random_device device;
    value = device();
  }
  return value;
}

}  // namespace velmar
