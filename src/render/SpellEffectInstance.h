#pragma once

#include <cstdint>
#include <memory>

namespace velmar {

struct SpellEffectDef;

// A running spell effect on a map tile. It keeps the definition it was
// started with across a reload.
struct SpellEffectInstance {
  std::shared_ptr<SpellEffectDef> def;
  int tileX = 0;
  int tileY = 0;
  // Monotonic start time: a wall clock set back cannot run it backwards.
  int64_t startNanos = 0;
  // The one-time drawing line has been logged.
  bool logged = false;
};

}  // namespace velmar
