#pragma once

#include <cstdint>
#include <random>

namespace velmar {

// The random draws of the sound players: uniform integers and floats in
// [0, 1). Seeded from the clock in the game and with a fixed seed in tests.
class AudioRandom {
 public:
  explicit AudioRandom(uint64_t seed) : engine_(seed) {}
  static AudioRandom fromClock();

  // Uniform in [0, bound); bound must be positive.
  int nextInt(int bound);
  // Uniform in [0, 1), never 1.
  float nextFloat();

 private:
  std::mt19937_64 engine_;
};

}  // namespace velmar
