#pragma once

#include <memory>

#include "core/SoundValueRange.h"
#include "framework/audio/Sound.h"

namespace velmar {

// One way an effect can sound: a loaded sound (shared with every variant
// naming the same file), its volume range, whether it loops, and its weight.
struct SoundVariant {
  std::shared_ptr<fw::Sound> sound;
  SoundValueRange volume;
  bool loop = false;
  int weight = 100;
};

}  // namespace velmar
