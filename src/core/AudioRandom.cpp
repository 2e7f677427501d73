#include "core/AudioRandom.h"

#include "framework/core/Clock.h"

namespace velmar {

AudioRandom AudioRandom::fromClock() {
  return AudioRandom(static_cast<uint64_t>(fw::Time::nanoTime()) ^ static_cast<uint64_t>(std::random_device{}()));
}

int AudioRandom::nextInt(int bound) {
  if (bound <= 1) return 0;
  return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

float AudioRandom::nextFloat() {
  // 24 random bits: every value is exactly representable and below 1.
  return static_cast<float>(engine_() >> 40) * 0x1p-24f;
}

}  // namespace velmar
