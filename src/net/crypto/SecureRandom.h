#pragma once

#include <cstdint>

namespace velmar {

// Random values that go on the wire (nonces) come from OpenSSL's generator.
class SecureRandom {
 public:
  // Falls back to the system's random device should OpenSSL ever refuse.
  static uint32_t next32();
};

}  // namespace velmar
