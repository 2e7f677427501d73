#pragma once

#include "core/SoundValueRange.h"

namespace velmar {

// A music track's volume range: the same draw between two bounds as a
// sound's, made once per start.
using RandomRange = SoundValueRange;

}  // namespace velmar
