#pragma once

#include "assets/AuraFrameSet.h"

namespace velmar {

// One layer of a spell effect: per frame the rectangle in the texture, the
// drawn size and offset, and the regions cut once the texture loads. The
// same record as an aura layer, read and cut by the same rules.
using SpellEffectFrameSet = AuraFrameSet;

}  // namespace velmar
